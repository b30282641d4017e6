// View-option enumerations: raw values, titles and metrics.
#include "model/core/ViewOptions.h"

#include "shared/AppProfile.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Supplies the words and measures for the presentation options, and reads the text size and the
// appearance from the profile's settings. Some titles are the raw text with its first letter
// raised, so changing such a raw text changes the title too; the rest are spelled out. The text
// size is read on first use and then held for the process, while the appearance is read afresh on
// each call.
QString capitalised(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

QString title(EventStyle style)
{
    return capitalised(toString(style));
}

QString title(StyleContext context)
{
    switch (context) {
    case StyleContext::Calendar:
        return u"on Calendar"_s;
    case StyleContext::Overlay:
        return u"in ⌘ Overlay"_s;
    case StyleContext::Pinned:
        return u"in Pinned Overlay"_s;
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new one is not handled.
    return {};
}

EventStyle defaultStyle(StyleContext context)
{
    return context == StyleContext::Calendar ? EventStyle::Soft : EventStyle::Filled;
}

std::optional<EventTextSize> eventTextSizeFromRaw(qint64 raw)
{
    // Checked on the full 64-bit value before the cast, since the size later indexes three-entry
    // arrays: 2 passes, 3 and -1 give none.
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return EventTextSize(raw);
}

int rawValue(EventTextSize size)
{
    return int(size);
}

QString title(EventTextSize size)
{
    static const std::array<QString, 3> titles { u"Default"_s, u"Large"_s, u"Larger"_s };
    // The entries must stay in raw value order.
    return titles[std::size_t(size)];
}

QList<EventTextSize> allEventTextSizes()
{
    return { EventTextSize::Standard, EventTextSize::Large, EventTextSize::Larger };
}

namespace eventTextSize {

double step(EventTextSize size)
{
    // Gives 0, 2 and 4 for the three sizes.
    return 2.0 * rawValue(size);
}

double titleLine(EventTextSize size)
{
    static constexpr std::array<double, 3> lines { 14, 17, 19 };
    return lines[std::size_t(size)];
}

double timeLine(EventTextSize size)
{
    static constexpr std::array<double, 3> lines { 12, 15, 17 };
    return lines[std::size_t(size)];
}

namespace {
    std::optional<EventTextSize>& held()
    {
        // No value means the settings have not been read yet, which differs from a held Standard.
        static std::optional<EventTextSize> value;
        return value;
    }
} // namespace

EventTextSize current()
{
    if (!held()) {
        // A missing setting counts as 0 and an out-of-range one, say 7, is refused; both end as
        // Standard.
        const qint64 stored = AppProfile::defaults().integer(u"eventTextSize"_s).value_or(0);
        held() = eventTextSizeFromRaw(stored).value_or(EventTextSize::Standard);
    }
    return *held();
}

void setCurrent(EventTextSize size)
{
    // Replaces only the held value; the stored setting is not written here.
    held() = size;
}
void resetForTesting()
{
    held().reset();
}

} // namespace eventTextSize

QString title(StructureDisplay display)
{
    return capitalised(toString(display));
}

QString title(AppAppearance appearance)
{
    return capitalised(toString(appearance));
}

namespace appAppearance {

AppAppearance saved()
{
    const QString stored = AppProfile::defaults().string(u"appearance"_s).value_or(QString());
    return fromString<AppAppearance>(stored).value_or(AppAppearance::Automatic);
}

AppAppearance effective(AppAppearance)
{
    return AppAppearance::Dark;
}

} // namespace appAppearance

QString title(EditView view)
{
    switch (view) {
    case EditView::Structure:
        return u"Availability"_s;
    case EditView::Page:
        return u"Bookable Slots"_s;
    case EditView::Poll:
        return u"Poll"_s;
    }
    return {};
}
