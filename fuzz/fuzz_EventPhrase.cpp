// Typed event phrases over arbitrary text, read in the user's calendar (the
// runner sets TZ). Beyond not crashing: the draft span a phrase gives ends
// after it starts, and a repeat it names writes an RRULE line that the rule
// reader reads.

#include "phrase/EventPhrase.h"
#include "phrase/RepeatRule.h"

#include "FuzzSupport.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// A typed line is short; longer input only slows the search down.
constexpr size_t kMaxBytes = 400;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxBytes)
        return 0;
    const QString text = fuzz::text(data, size);
    // Tuesday 10 June 2025, 12:00 UTC.
    const QDateTime now(QDate(2025, 6, 10), QTime(12, 0), Qt::UTC);
    const EventPhrase phrase = EventPhrase::parse(text, now);
    phrase.settings();

    const QDateTime start(QDate(2025, 6, 12), QTime(9, 0), Qt::UTC);
    const EventPhrase::Span span = phrase.span(start, start.addSecs(3600), false);
    if (span.start.isValid() && span.end.isValid() && span.end < span.start)
        fuzz::broken("a phrase's span ends before it starts");
    if (phrase.repeating) {
        const QString line = phrase.repeating->line(span.start.isValid() ? span.start : start);
        if (!RepeatRule::fromLine(line)) {
            std::fprintf(stderr, "line: %s\n", qPrintable(line));
            fuzz::broken("a typed repeat writes a line the rule reader cannot read");
        }
    }
    return 0;
}
