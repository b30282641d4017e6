// RRULE lines over arbitrary text, as the server sends them with an event.
// Beyond not crashing: a rule that reads writes a line that reads again and
// writes itself unchanged, and its label can be written.

#include "phrase/RepeatRule.h"

#include "FuzzSupport.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::text(data, size);
    const std::optional<RepeatRule> rule = RepeatRule::fromLine(text);
    if (!rule)
        return 0;
    const QString line = rule->line();
    const std::optional<RepeatRule> again = RepeatRule::fromLine(line);
    if (!again) {
        std::fprintf(stderr, "line: %s\n", qPrintable(line));
        fuzz::broken("a written line does not read");
    }
    if (again->line() != line) {
        std::fprintf(stderr, "line: %s\nagain: %s\n", qPrintable(line), qPrintable(again->line()));
        fuzz::broken("a line read again writes another line");
    }
    const QDateTime day(QDate(2025, 6, 10), QTime(9, 0), Qt::UTC);
    rule->label(day);
    rule->label(day, true);
    return 0;
}
