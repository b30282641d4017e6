// View-option enumerations: raw values, titles and metrics.
#include "model/ViewOptions.h"

#include "shared/AppProfile.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Finds the value whose text equals `raw` exactly, including case: "soft" gives Soft, "Soft" gives
// none. Unknown text is an ordinary result that the caller must handle, for instance with a
// default.
template <typename E, std::size_t N>
std::optional<E> fromRaw(const QString& raw, const std::array<std::pair<E, QString>, N>& table)
{
    for (const auto& [value, text] : table)
        if (text == raw)
            return value;
    return std::nullopt;
}

// Expects each value passed in to have a row in its table. One without a row stops a debug build
// at the assertion; with assertions off it gives an empty string, which fromRaw finds in none of
// the tables.
template <typename E, std::size_t N> QString toRaw(E value, const std::array<std::pair<E, QString>, N>& table)
{
    for (const auto& [candidate, text] : table)
        if (candidate == value)
            return text;
    Q_ASSERT(false);
    return {};
}

// Keeps the order of the rows, so rearranging a table also rearranges the list its `all...`
// function returns.
template <typename E, std::size_t N> QList<E> casesOf(const std::array<std::pair<E, QString>, N>& table)
{
    QList<E> cases;
    for (const auto& entry : table)
        cases.append(entry.first);
    return cases;
}

// Raises only the first character: "soft" becomes "Soft". Titles made this way follow the raw
// text, so changing a raw text changes the title too.
QString capitalised(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// One row serves conversion both ways, the list of styles and, through `capitalised`, the title. A
// new style needs a row here and a larger array size.
const std::array<std::pair<EventStyle, QString>, 4> kEventStyles { {
    { EventStyle::Classic, u"classic"_s },
    { EventStyle::Soft, u"soft"_s },
    { EventStyle::White, u"white"_s },
    { EventStyle::Filled, u"filled"_s },
} };

const std::array<std::pair<StyleContext, QString>, 3> kStyleContexts { {
    { StyleContext::Calendar, u"calendar"_s },
    { StyleContext::Overlay, u"overlay"_s },
    { StyleContext::Pinned, u"pinned"_s },
} };

const std::array<std::pair<StructureDisplay, QString>, 2> kStructureDisplays { {
    { StructureDisplay::Stripes, u"stripes"_s },
    { StructureDisplay::Marquee, u"marquee"_s },
} };

// These texts are also what `saved` compares the stored setting with; after a renaming, a setting
// stored under the old text would read as Automatic.
const std::array<std::pair<AppAppearance, QString>, 3> kAppearances { {
    { AppAppearance::Automatic, u"automatic"_s },
    { AppAppearance::Light, u"light"_s },
    { AppAppearance::Dark, u"dark"_s },
} };

const std::array<std::pair<Sheet, QString>, 4> kSheets { {
    { Sheet::Links, u"links"_s },
    { Sheet::Bookings, u"bookings"_s },
    { Sheet::Settings, u"settings"_s },
    { Sheet::Configure, u"configure"_s },
} };

// The titles of these views are not built from the raw texts: `structure` is titled
// "Availability".
const std::array<std::pair<EditView, QString>, 3> kEditViews { {
    { EditView::Structure, u"structure"_s },
    { EditView::Page, u"page"_s },
    { EditView::Poll, u"poll"_s },
} };

} // namespace

QString toString(EventStyle style)
{
    return toRaw(style, kEventStyles);
}
std::optional<EventStyle> eventStyleFromString(const QString& raw)
{
    return fromRaw(raw, kEventStyles);
}
QString title(EventStyle style)
{
    return capitalised(toString(style));
}
QList<EventStyle> allEventStyles()
{
    return casesOf(kEventStyles);
}

QString toString(StyleContext context)
{
    return toRaw(context, kStyleContexts);
}
std::optional<StyleContext> styleContextFromString(const QString& raw)
{
    return fromRaw(raw, kStyleContexts);
}
QList<StyleContext> allStyleContexts()
{
    return casesOf(kStyleContexts);
}

// These are phrases and not names, so they are written out instead of being built from the raw
// text.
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
    // Reached only by a value outside the cases above. The switch has no default label, which lets
    // compilers warn when a new enumerator is not handled.
    return {};
}

// Only the calendar itself gets Soft; both overlays, and any context added later, get Filled.
EventStyle defaultStyle(StyleContext context)
{
    return context == StyleContext::Calendar ? EventStyle::Soft : EventStyle::Filled;
}

// The range is checked on the 64-bit number before the cast, so a large stored value cannot be cut
// down to one that looks valid.
std::optional<EventTextSize> eventTextSizeFromRaw(qint64 raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return EventTextSize(raw);
}

int rawValue(EventTextSize size)
{
    return int(size);
}

// The numeric value is the index into three titles, with no check: the size must lie within 0 to
// 2, the range eventTextSizeFromRaw lets through. titleLine and timeLine rely on the same rule.
QString title(EventTextSize size)
{
    static const std::array<QString, 3> titles { u"Default"_s, u"Large"_s, u"Larger"_s };
    return titles[std::size_t(size)];
}

QList<EventTextSize> allEventTextSizes()
{
    return { EventTextSize::Standard, EventTextSize::Large, EventTextSize::Larger };
}

namespace eventTextSize {

// Grows evenly with the raw value: 0, 2 and 4.
double step(EventTextSize size)
{
    return 2.0 * rawValue(size);
}

double titleLine(EventTextSize size)
{
    // Not the base plus `step`: the lines grow by 3 and then by 2. The time lines below are 2
    // smaller at each size, so change the two tables together to keep that distance.
    static constexpr std::array<double, 3> lines { 14, 17, 19 };
    return lines[std::size_t(size)];
}

double timeLine(EventTextSize size)
{
    static constexpr std::array<double, 3> lines { 12, 15, 17 };
    return lines[std::size_t(size)];
}

namespace {
    // The one value shared by `current`, `setCurrent` and `resetForTesting`. Empty means that the
    // setting has not been read yet.
    std::optional<EventTextSize>& held()
    {
        static std::optional<EventTextSize> value;
        return value;
    }
} // namespace

// Reads the setting on the first call and then answers from memory, so a later change to the
// stored number goes unseen until `setCurrent` or a reset. A missing number counts as 0, and one
// out of range, such as 7, gives Standard.
EventTextSize current()
{
    if (!held()) {
        const qint64 stored = AppProfile::defaults().integer(u"eventTextSize"_s).value_or(0);
        held() = eventTextSizeFromRaw(stored).value_or(EventTextSize::Standard);
    }
    return *held();
}

// Replaces the value in memory only; the stored setting is not written here.
void setCurrent(EventTextSize size)
{
    held() = size;
}
// Makes the next `current` read the stored setting again.
void resetForTesting()
{
    held().reset();
}

} // namespace eventTextSize

QString toString(StructureDisplay display)
{
    return toRaw(display, kStructureDisplays);
}
std::optional<StructureDisplay> structureDisplayFromString(const QString& raw)
{
    return fromRaw(raw, kStructureDisplays);
}
QString title(StructureDisplay display)
{
    return capitalised(toString(display));
}
QList<StructureDisplay> allStructureDisplays()
{
    return casesOf(kStructureDisplays);
}

QString toString(AppAppearance appearance)
{
    return toRaw(appearance, kAppearances);
}
std::optional<AppAppearance> appAppearanceFromString(const QString& raw)
{
    return fromRaw(raw, kAppearances);
}
QString title(AppAppearance appearance)
{
    return capitalised(toString(appearance));
}
QList<AppAppearance> allAppAppearances()
{
    return casesOf(kAppearances);
}

namespace appAppearance {

// Reads the setting on every call, unlike the text size. Missing and unknown texts both end as
// Automatic.
AppAppearance saved()
{
    const QString stored = AppProfile::defaults().string(u"appearance"_s).value_or(QString());
    return appAppearanceFromString(stored).value_or(AppAppearance::Automatic);
}

AppAppearance effective(AppAppearance)
{
    return AppAppearance::Dark;
}

} // namespace appAppearance

QString toString(Sheet sheet)
{
    return toRaw(sheet, kSheets);
}
std::optional<Sheet> sheetFromString(const QString& raw)
{
    return fromRaw(raw, kSheets);
}

QString toString(EditView view)
{
    return toRaw(view, kEditViews);
}
std::optional<EditView> editViewFromString(const QString& raw)
{
    return fromRaw(raw, kEditViews);
}
QList<EditView> allEditViews()
{
    return casesOf(kEditViews);
}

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
