// View-option enumerations: raw values, titles and metrics.
#include "model/core/ViewOptions.h"

#include "base/EnumText.h"
#include "shared/AppProfile.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

QString capitalised(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

constexpr enumText::Table<EventStyle, 4> kEventStyles { {
    { EventStyle::Classic, u"classic" },
    { EventStyle::Soft, u"soft" },
    { EventStyle::White, u"white" },
    { EventStyle::Filled, u"filled" },
} };

constexpr enumText::Table<StyleContext, 3> kStyleContexts { {
    { StyleContext::Calendar, u"calendar" },
    { StyleContext::Overlay, u"overlay" },
    { StyleContext::Pinned, u"pinned" },
} };

constexpr enumText::Table<StructureDisplay, 2> kStructureDisplays { {
    { StructureDisplay::Stripes, u"stripes" },
    { StructureDisplay::Marquee, u"marquee" },
} };

constexpr enumText::Table<AppAppearance, 3> kAppearances { {
    { AppAppearance::Automatic, u"automatic" },
    { AppAppearance::Light, u"light" },
    { AppAppearance::Dark, u"dark" },
} };

constexpr enumText::Table<Sheet, 4> kSheets { {
    { Sheet::Links, u"links" },
    { Sheet::Bookings, u"bookings" },
    { Sheet::Settings, u"settings" },
    { Sheet::Configure, u"configure" },
} };

constexpr enumText::Table<EditView, 3> kEditViews { {
    { EditView::Structure, u"structure" },
    { EditView::Page, u"page" },
    { EditView::Poll, u"poll" },
} };

} // namespace

QString toString(EventStyle style)
{
    return enumText::text(style, kEventStyles);
}
std::optional<EventStyle> eventStyleFromString(const QString& raw)
{
    return enumText::value(raw, kEventStyles);
}
QString title(EventStyle style)
{
    return capitalised(toString(style));
}
QList<EventStyle> allEventStyles()
{
    return enumText::cases(kEventStyles);
}

QString toString(StyleContext context)
{
    return enumText::text(context, kStyleContexts);
}
std::optional<StyleContext> styleContextFromString(const QString& raw)
{
    return enumText::value(raw, kStyleContexts);
}
QList<StyleContext> allStyleContexts()
{
    return enumText::cases(kStyleContexts);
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
    return {};
}

EventStyle defaultStyle(StyleContext context)
{
    return context == StyleContext::Calendar ? EventStyle::Soft : EventStyle::Filled;
}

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

double step(EventTextSize size)
{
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
        static std::optional<EventTextSize> value;
        return value;
    }
} // namespace

EventTextSize current()
{
    if (!held()) {
        const qint64 stored = AppProfile::defaults().integer(u"eventTextSize"_s).value_or(0);
        held() = eventTextSizeFromRaw(stored).value_or(EventTextSize::Standard);
    }
    return *held();
}

void setCurrent(EventTextSize size)
{
    held() = size;
}
void resetForTesting()
{
    held().reset();
}

} // namespace eventTextSize

QString toString(StructureDisplay display)
{
    return enumText::text(display, kStructureDisplays);
}
std::optional<StructureDisplay> structureDisplayFromString(const QString& raw)
{
    return enumText::value(raw, kStructureDisplays);
}
QString title(StructureDisplay display)
{
    return capitalised(toString(display));
}
QList<StructureDisplay> allStructureDisplays()
{
    return enumText::cases(kStructureDisplays);
}

QString toString(AppAppearance appearance)
{
    return enumText::text(appearance, kAppearances);
}
std::optional<AppAppearance> appAppearanceFromString(const QString& raw)
{
    return enumText::value(raw, kAppearances);
}
QString title(AppAppearance appearance)
{
    return capitalised(toString(appearance));
}
QList<AppAppearance> allAppAppearances()
{
    return enumText::cases(kAppearances);
}

namespace appAppearance {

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
    return enumText::text(sheet, kSheets);
}
std::optional<Sheet> sheetFromString(const QString& raw)
{
    return enumText::value(raw, kSheets);
}

QString toString(EditView view)
{
    return enumText::text(view, kEditViews);
}
std::optional<EditView> editViewFromString(const QString& raw)
{
    return enumText::value(raw, kEditViews);
}
QList<EditView> allEditViews()
{
    return enumText::cases(kEditViews);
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
