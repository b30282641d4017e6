#include "base/SecondsText.h"

#include <charconv>
#include <system_error>

using namespace Qt::StringLiterals;

QString secondsText(double seconds)
{
    // std::to_chars without a precision gives the shortest text that reads
    // back exactly, in plain notation for numbers of this size.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(seconds, 'f', 1);
    QString text = QString::fromLatin1(buffer, int(end - buffer));
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}
