#include "base/SecondsText.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>

using namespace Qt::StringLiterals;

QString secondsText(double seconds)
{
    // Whole seconds, the usual case, are their integer and ".0": the same
    // text as below, without the general conversion of a double.
    if (seconds >= -1e15 && seconds <= 1e15 && seconds == double(qint64(seconds))
        && !(seconds == 0 && std::signbit(seconds))) {
        char16_t buffer[24];
        char16_t* end = buffer + std::size(buffer);
        char16_t* at = end;
        *--at = u'0';
        *--at = u'.';
        const qint64 whole = qint64(seconds);
        quint64 rest = whole < 0 ? quint64(-whole) : quint64(whole);
        do {
            *--at = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (whole < 0)
            *--at = u'-';
        return QString(reinterpret_cast<const QChar*>(at), qsizetype(end - at));
    }
    // std::to_chars without a format gives the shortest text that reads back
    // exactly, in plain notation for numbers of this size.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(seconds, 'f', 1);
    QString text = QString::fromLatin1(buffer, int(end - buffer));
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}
