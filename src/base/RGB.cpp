#include "base/RGB.h"

#include <cmath>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

int channelByte(double channel)
{
    return int(std::round(channel * 255.0)); // std::round rounds halves away from zero
}

} // namespace

std::optional<RGB> RGB::fromHex(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    text = text.sliced(begin, end - begin);
    if (text.startsWith(u'#'))
        text = text.sliced(1);
    if (text.size() != 6)
        return std::nullopt;

    int value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return RGB{((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

std::optional<RGB> RGB::fromHex(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return fromHex(QStringView(*text));
}

QString RGB::hex() const
{
    return QString::asprintf("#%02x%02x%02x", channelByte(r), channelByte(g), channelByte(b));
}

size_t qHash(const RGB& colour, size_t seed) noexcept
{
    return qHashMulti(seed, colour.r, colour.g, colour.b);
}
