// ISO instants as the server writes them, over arbitrary bytes. Beyond not
// crashing: the byte and the text readers agree, an instant is in UTC, and
// what `isoText` writes reads back as the same second.

#include "base/IsoDate.h"

#include "FuzzSupport.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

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
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QDateTime> fromBytes = parseIsoInstant(bytes);
    // The text reader sees the same characters only where the bytes are
    // ASCII; elsewhere both must still say no (an instant is all ASCII).
    const QString text = QString::fromUtf8(bytes);
    const std::optional<QDateTime> fromText = parseIsoInstant(QStringView(text));
    if (fromBytes != fromText)
        fuzz::broken("the byte and text readers disagree");
    if (!fromBytes)
        return 0;
    if (!fromBytes->isValid() || fromBytes->timeSpec() != Qt::UTC)
        fuzz::broken("an instant is not a valid UTC time");
    // Written without the fraction: the second it falls in (before 1970 too).
    const qint64 msecs = fromBytes->toMSecsSinceEpoch();
    const qint64 second = msecs - ((msecs % 1000) + 1000) % 1000;
    const std::optional<QDateTime> again = parseIsoInstant(isoText(*fromBytes));
    if (!again || again->toMSecsSinceEpoch() != second)
        fuzz::broken("a written instant does not read back");
    return 0;
}
