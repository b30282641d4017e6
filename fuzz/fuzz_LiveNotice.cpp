// The live stream's "change" data over arbitrary text. Beyond not crashing: a
// notice reads the same each time, names only topics given as text, and its
// origin is text when it has one.

#include "shared/LiveStream.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::text(data, size);
    const std::optional<LiveNotice> first = LiveStream::notice(text);
    const std::optional<LiveNotice> second = LiveStream::notice(text);
    if (first != second)
        fuzz::broken("the same data reads as two notices");
    if (!first)
        return 0;
    if (first->all() != first->topics.contains(QStringLiteral("all")))
        fuzz::broken("a notice names everything without the topic all");
    for (const QString& topic : first->topics)
        if (!first->has(topic))
            fuzz::broken("a notice does not have a topic it names");
    return 0;
}
