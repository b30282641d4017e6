/*
 * Parses, prints, blends and measures colours held as three doubles. The contrast searches and the
 * vivid variant are built on mixed, which can leave 0...1, so they clamp its results themselves.
 * Two brightnesses are in use: luma weighs the channels as stored and feeds grey, while relative
 * luminance makes them linear first and feeds contrast.
 */
#include "base/RGB.h"

#include "base/BlankText.h"

#include <algorithm>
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

int channelByte(double channel)
{
    return int(std::round(channel * 255.0)); // std::round rounds halves away from zero
}

} // namespace

std::optional<RGB> RGB::fromHex(QStringView text)
{
    // Tabs and the Unicode space separators; a line break stays, and fails
    // the length or digit check.
    text = trimmedBlanks(text, Blanks::Unicode);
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
    // Six digits fill 24 bits with red highest: "ff8000" gives red 1, green 128/255 and blue 0.
    return RGB { ((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0 };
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

RGB RGB::mixed(double weight, const RGB& other) const
{
    const double rest = 1.0 - weight;
    return RGB { r * weight + other.r * rest, g * weight + other.g * rest, b * weight + other.b * rest };
}

double RGB::luminance() const
{
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

double RGB::relativeLuminance() const
{
    const auto channel = [](double c) {
        c = std::clamp(c, 0.0, 1.0);
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double RGB::contrast(const RGB& a, const RGB& b)
{
    const double la = a.relativeLuminance();
    const double lb = b.relativeLuminance();
    // The lighter one goes on top, so argument order doesn't matter, and 0.05 keeps black from
    // dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RGB RGB::readableOn(const RGB& ground, double ratio, double alpha) const
{
    // Black and white meet at a luminance of about 0.18: a ground above it takes darker shades.
    const RGB& toward = ground.relativeLuminance() > 0.18 ? black() : white();
    // In hundredths of the way, kept to whole 8-bit channels as drawn: the first shade that reads.
    const auto eight = [](double c) { return std::round(std::clamp(c, 0.0, 1.0) * 255) / 255; };
    // Step 0 is this colour itself, so one that reads already comes back unchanged.
    for (int step = 0; step <= 100; ++step) {
        const RGB shade = mixed(1 - step / 100.0, toward);
        const RGB drawn = shade.mixed(alpha, ground);
        // The margin makes a ratio of 3 pass from 3.005 up. The blend is only measured: the shade
        // is returned without alpha applied.
        if (contrast({ eight(drawn.r), eight(drawn.g), eight(drawn.b) }, ground) >= ratio + 0.005)
            return shade;
    }
    // Reached when even pure black or white falls short, as a low alpha can cause, so the result
    // may read below the ratio.
    return toward;
}

double RGB::readableAlpha(const RGB& ground, double from, double ratio) const
{
    const auto eight = [](const RGB& c) {
        const auto channel = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 255) / 255; };
        return RGB { channel(c.r), channel(c.g), channel(c.b) };
    };
    // Rounded because 0.29 * 100 falls just under 29 in a double. With from at 1 the loop never
    // runs.
    for (int step = int(std::round(from * 100)); step < 100; ++step)
        if (contrast(eight(mixed(step / 100.0, ground)), eight(ground)) >= ratio + 0.005)
            return step / 100.0;
    return 1;
}

RGB RGB::grey() const
{
    const double l = luminance();
    return RGB { l, l, l };
}

RGB RGB::vivid() const
{
    // A weight above 1 pushes channels away from the grey: 0.8 over a grey of 0.5 becomes 1.12 -
    // 0.2 = 0.92, then 0.928 once a tenth of white is mixed in.
    const RGB pushed = mixed(1.4, grey());
    const RGB clamped { std::clamp(pushed.r, 0.0, 1.0), std::clamp(pushed.g, 0.0, 1.0),
        std::clamp(pushed.b, 0.0, 1.0) };
    return clamped.mixed(0.9, white());
}

const RGB& RGB::black()
{
    static const RGB colour { 0, 0, 0 };
    return colour;
}

const RGB& RGB::white()
{
    static const RGB colour { 1, 1, 1 };
    return colour;
}

const RGB& RGB::fallback()
{
    static const RGB colour { 0.55, 0.55, 0.58 };
    return colour;
}

const RGB& RGB::now()
{
    static const RGB colour { 0.92, 0.34, 0.34 };
    return colour;
}

size_t qHash(const RGB& colour, size_t seed) noexcept
{
    return qHashMulti(seed, colour.r, colour.g, colour.b);
}
