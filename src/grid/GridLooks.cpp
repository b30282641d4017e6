#include "grid/GridLooks.h"

#include "grid/GridInput.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace gridlooks {

namespace {

    const RGB& hexColour(const QString& hex)
    {
        // Only the fixed texts below come here; each is read once.
        static QHash<QString, RGB> read;
        auto found = read.find(hex);
        if (found == read.end())
            found = read.insert(hex, RGB::fromHex(QStringView(hex)).value_or(RGB::fallback()));
        return *found;
    }

    RGB rich(const RGB& c)
    {
        const RGB pushed = c.mixed(1.15, c.grey());
        return { std::clamp(pushed.r, 0.0, 1.0), std::clamp(pushed.g, 0.0, 1.0), std::clamp(pushed.b, 0.0, 1.0) };
    }

} // namespace

RGB darkSurface(bool blackDark)
{
    return blackDark ? RGB::black() : hexColour(u"#242424"_s);
}

RGB surface(bool dark, bool blackDark)
{
    return dark ? darkSurface(blackDark) : RGB::white();
}

EventLook eventLook(const RGB& color, const std::optional<RGB>& strip, bool dark, const RGB& surface)
{
    const RGB s = strip.value_or(color);
    // The text (the title and the times, drawn in it) keeps its shade
    // wherever it reads on its fill (3:1); it is deepened (lightened in the
    // dark) only as far as it takes to read.
    if (dark) {
        const RGB fill = color.mixed(0.24, surface);
        return { fill, color.mixed(0.4, RGB::white()).readableOn(fill, RGB::readableRatio), s };
    }
    const RGB richColor = rich(color);
    const RGB fill = richColor.mixed(0.24, surface);
    return { fill, richColor.mixed(0.55, RGB::black()).readableOn(fill, RGB::readableRatio),
        rich(s).mixed(0.68, surface) };
}

RGB selectedFill(const RGB& color)
{
    // A ground for white: deepened toward black, in hundredths, until white reads on it.
    return color.readableOn(RGB::white(), RGB::readableRatio);
}

std::pair<RGB, RGB> blockColours(const RGB& base, EventStyle style, bool dark, const RGB& darkSurface)
{
    const RGB& white = RGB::white();
    // A ground for white reads as the selected fill does; a coloured text keeps its shade where it reads.
    const auto coloured = [](const RGB& fill, const RGB& text) {
        return std::pair { fill, text.readableOn(fill, RGB::readableRatio) };
    };
    switch (style) {
    case EventStyle::Classic:
        return { selectedFill(dark ? base.mixed(0.78, darkSurface) : base), white };
    case EventStyle::Soft:
        return dark ? coloured(base.mixed(0.24, darkSurface), base.mixed(0.65, white))
                    : coloured(base.mixed(0.17, white), base);
    case EventStyle::White:
        return dark ? coloured(hexColour(u"#262626"_s), base.mixed(0.65, white)) : coloured(white, base);
    case EventStyle::Filled:
        return { selectedFill(dark ? base.mixed(0.82, darkSurface) : base), white };
    }
    return { selectedFill(base), white };
}

EventLook pastLook(const EventLook& look, bool dark, const RGB& surface, double weight)
{
    const RGB fill = look.fill.mixed(weight, dark ? RGB::black() : surface);
    const RGB text = look.text.mixed(weight, surface).readableOn(fill, RGB::dimmedRatio);
    return { fill, text, look.bar.mixed(std::max(0.0, weight - 0.05), surface) };
}

EventLook recededPastLook(const EventLook& present, bool dark, const RGB& surface, double others)
{
    // The recede as strong as the past's dimming or stronger: it alone fades the event.
    if (others <= pastWeight)
        return present;
    // Else the event keeps of its look what, faded with the others, leaves it at the past's weight.
    return pastLook(present, dark, surface, pastWeight / others);
}

double recededInkFloor(const RGB& text, const RGB& fill, double fillAlpha, const RGB& ground, double others)
{
    if (others >= 1)
        return 0;
    const auto eight = [](const RGB& c) {
        const auto channel = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 255) / 255; };
        return RGB { channel(c.r), channel(c.g), channel(c.b) };
    };
    // The fill as it shows, faded with the others; the texts over it, at the opacity tried.
    const RGB faded = eight(fill.mixed(fillAlpha * others, ground));
    for (int step = int(std::ceil(others * 100)); step <= 100; ++step) {
        const double opacity = step / 100.0;
        const RGB drawn = eight(text.mixed(eventTimeAlpha * opacity, faded));
        if (RGB::contrast(drawn, faded) >= RGB::dimmedRatio + 0.005)
            return opacity <= others ? 0 : opacity;
    }
    return 1;
}

RGB recededFill(const RGB& text, const RGB& fill, double fillAlpha, const RGB& ground, double others)
{
    const auto eight = [](const RGB& c) {
        const auto channel = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 255) / 255; };
        return RGB { channel(c.r), channel(c.g), channel(c.b) };
    };
    // Deepened (for a dark text, lightened) in hundredths, only as far as it
    // takes for the text at full strength to read on it as it shows faded.
    const RGB& toward = text.relativeLuminance() > 0.18 ? RGB::black() : RGB::white();
    for (int step = 0; step <= 100; ++step) {
        const RGB shade = fill.mixed(1 - step / 100.0, toward);
        const RGB faded = eight(shade.mixed(fillAlpha * others, ground));
        if (RGB::contrast(eight(text), faded) >= RGB::dimmedRatio + 0.005)
            return shade;
    }
    return toward;
}

CardLook card(const RGB& rgb, bool dark, bool on, bool dashed, const RGB& surface)
{
    const RGB& white = RGB::white();
    const RGB& black = RGB::black();
    // The end time is drawn fainter than the start on purpose: it needs 2:1
    // where the start needs 3:1. Each keeps its opacity wherever it reads so,
    // and is raised no further than it takes.
    if (dark && on) {
        // Laid at 70 %, so that what lies under it shows through; its times
        // are read on it as it shows on the surface.
        const RGB time = rgb.mixed(0.14, white);
        const RGB fill = rgb.mixed(0.66, black);
        const double end = time.readableAlpha(fill.mixed(0.7, surface), 0.5, RGB::dimmedRatio);
        return { fill, 0.7, CardStyle { rgb, 1, white, 0.48, dashed, time, 1, time, end } };
    }
    if (dark) {
        const RGB& fill = hexColour(u"#2a2a2a"_s);
        return { fill, 1,
            CardStyle { rgb, 0.17, white, 0.5, dashed, white, white.readableAlpha(fill, 0.38, RGB::dimmedRatio), white,
                white.readableAlpha(fill, 0.13, RGB::dimmedRatio) } };
    }
    if (on) {
        const RGB strip = eventLook(rgb, std::nullopt, false, surface).bar;
        // The vivid colour, deepened only where its white start would not read on it.
        const RGB fill = rgb.vivid().readableOn(white, RGB::readableRatio);
        return { fill, 1,
            CardStyle {
                strip, 1, black, 0.3, dashed, white, 1, white, white.readableAlpha(fill, 0.65, RGB::dimmedRatio) } };
    }
    const RGB& fill = hexColour(u"#f1f3f5"_s);
    return { fill, 1,
        CardStyle { rgb, 0.3, black, 0.35, dashed, black, black.readableAlpha(fill, 0.45, RGB::dimmedRatio), black,
            black.readableAlpha(fill, 0.25, RGB::dimmedRatio) } };
}

void styleBooking(GridItem& item, const EventBooking& booking, bool dark, const RGB& surface)
{
    const RGB c = booking.resource.rgb().value_or(Theme::structureDefault());
    item.title = booking.who ? *booking.who + u" · "_s + booking.resource.name : booking.resource.name;
    item.bar = c;
    const RGB ink = dark ? c.mixed(0.5, RGB::white()) : c.mixed(0.6, RGB::black());
    if (booking.held) {
        item.fill = surface;
        item.text = ink;
        item.dashed = true;
        return;
    }
    const RGB tint = dark ? c.mixed(0.24, surface) : c.mixed(0.15, surface);
    switch (booking.state) {
    case BookingState::Pencilled:
        item.stripes = true;
        item.fill = tint;
        item.text = ink;
        item.alpha = 0.85;
        break;
    case BookingState::Disputable:
        item.fill = tint;
        item.text = ink;
        item.dashed = true;
        break;
    case BookingState::Confirmed:
        // The resource's colour (selected, 22 % deeper), deepened further
        // where its white title and times would not read on it.
        item.fill = selectedFill(item.selected ? c.mixed(0.78, RGB::black()) : c);
        item.text = RGB::white();
        break;
    }
}

void styleUnconfirmed(GridItem& item, const CalendarEvent& event, bool dark, const GridInput& input)
{
    const QString held = u"Held: "_s;
    if (event.title.startsWith(held))
        item.title = event.title.mid(held.size());
    std::optional<QString> pollId;
    if (event.calendarId.startsWith(u"hold:"_s))
        pollId = event.calendarId.mid(5);
    item.fill = dark ? hexColour(u"#2a2a2a"_s) : hexColour(u"#ececec"_s);
    item.fillAlpha = 1;

    const Poll* poll = nullptr;
    if (pollId)
        for (const Poll& candidate : input.polls())
            if (candidate.id == *pollId) {
                poll = &candidate;
                break;
            }
    std::optional<RGB> c;
    if (pollId)
        if (const auto found = input.quickPollColors().constFind(*pollId); found != input.quickPollColors().cend())
            c = *found;
    if (!c && poll)
        if (const auto structure = input.structure(poll->bookingType.id))
            c = structure->rgb();
    if (!c)
        c = item.bar;
    const RGB colour = c.value_or(Theme::slotDefault());
    item.bar = colour.mixed(0.21, item.fill);
    item.text = dark ? RGB::white() : RGB::black();

    if (!poll)
        return;
    QList<const Poll::Option*> matching;
    for (const Poll::Option& option : poll->options)
        if (event.eventId && option.optionId == *event.eventId)
            matching.append(&option);
    if (matching.isEmpty())
        for (const Poll::Option& option : poll->options)
            if (!option.disabled.value_or(false) && option.start < event.end && option.end > event.start)
                matching.append(&option);
    std::optional<GridItem::Votes> best;
    for (const Poll::Option* option : matching) {
        const GridItem::Votes votes { int(option->yes.size()), int(option->maybe.value_or(QStringList()).size()) };
        if (!best || votes.yes + votes.maybe > best->yes + best->maybe)
            best = votes;
    }
    item.unconfirmed = best;
}

} // namespace gridlooks
