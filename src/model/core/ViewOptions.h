#pragma once

#include "base/EnumText.h"
#include "model/workspaces/WorkspaceStore.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <type_traits>

// The closed option types through which the model and the views name a choice
// of presentation. Raw values are what settings and keys store, one table per
// type next to it, read both ways by `toString`, `fromString<E>` and
// `allCases<E>` below; reading one back matches exactly (case-sensitive) and
// gives no value otherwise.

/// How an event's box is painted.
enum class EventStyle { Classic, Soft, White, Filled };
constexpr enumText::Table<EventStyle, 4> rawTexts(EventStyle)
{
    return { {
        { EventStyle::Classic, u"classic" },
        { EventStyle::Soft, u"soft" },
        { EventStyle::White, u"white" },
        { EventStyle::Filled, u"filled" },
    } };
}
QString title(EventStyle style);

/// Where events are drawn; each context has a style of its own.
enum class StyleContext { Calendar, Overlay, Pinned };
constexpr enumText::Table<StyleContext, 3> rawTexts(StyleContext)
{
    return { {
        { StyleContext::Calendar, u"calendar" },
        { StyleContext::Overlay, u"overlay" },
        { StyleContext::Pinned, u"pinned" },
    } };
}
QString title(StyleContext context);
/// The style used while the user has chosen none for the context.
EventStyle defaultStyle(StyleContext context);

/// The size of the text inside event boxes; ordered by raw value.
enum class EventTextSize { Standard = 0, Large = 1, Larger = 2 };
std::optional<EventTextSize> eventTextSizeFromRaw(qint64 raw);
int rawValue(EventTextSize size);
QString title(EventTextSize size);
QList<EventTextSize> allEventTextSizes();
namespace eventTextSize {
/// Points the canvas adds to event text and to an all-day lane.
double step(EventTextSize size);
double titleLine(EventTextSize size);
double timeLine(EventTextSize size);
/// The process-wide size, read once from the profile's "eventTextSize", for
/// drawing code that has no model at hand. The grid build is given the size
/// as an argument instead of reading it here.
EventTextSize current();
void setCurrent(EventTextSize size);
/// Forgets the value read, so the next read looks at the settings again. Tests only.
void resetForTesting();
} // namespace eventTextSize

/// How a structure's open times are drawn.
enum class StructureDisplay { Stripes, Marquee };
constexpr enumText::Table<StructureDisplay, 2> rawTexts(StructureDisplay)
{
    return { {
        { StructureDisplay::Stripes, u"stripes" },
        { StructureDisplay::Marquee, u"marquee" },
    } };
}
QString title(StructureDisplay display);

/// The application's appearance choice. Only the dark one is ever applied.
enum class AppAppearance { Automatic, Light, Dark };
constexpr enumText::Table<AppAppearance, 3> rawTexts(AppAppearance)
{
    return { {
        { AppAppearance::Automatic, u"automatic" },
        { AppAppearance::Light, u"light" },
        { AppAppearance::Dark, u"dark" },
    } };
}
QString title(AppAppearance appearance);
namespace appAppearance {
/// The choice kept under the profile's "appearance"; `Automatic` when unset or unknown.
AppAppearance saved();
constexpr bool darkOnly = true;
/// What is applied for a choice: always `Dark`.
AppAppearance effective(AppAppearance appearance);
} // namespace appAppearance

/// The open sheet of the main window.
enum class Sheet { Links, Bookings, Settings, Configure };
constexpr enumText::Table<Sheet, 4> rawTexts(Sheet)
{
    return { {
        { Sheet::Links, u"links" },
        { Sheet::Bookings, u"bookings" },
        { Sheet::Settings, u"settings" },
        { Sheet::Configure, u"configure" },
    } };
}

/// The editor that fills the window as a full-screen page.
struct FullScreenEditor {
    enum class Kind { Workspace, Links, Bookings, Settings };
    Kind kind = Kind::Links;
    /// Only for `Workspace`: what the workspace editor edits.
    std::optional<WorkspaceStore::Editing> editing;

    static FullScreenEditor workspace(const WorkspaceStore::Editing& editing) { return { Kind::Workspace, editing }; }
    static FullScreenEditor links() { return { Kind::Links, std::nullopt }; }
    static FullScreenEditor bookings() { return { Kind::Bookings, std::nullopt }; }
    static FullScreenEditor settings() { return { Kind::Settings, std::nullopt }; }

    friend bool operator==(const FullScreenEditor&, const FullScreenEditor&) = default;
};

/// The part of a structure the edit column shows.
enum class EditView { Structure, Page, Poll };
constexpr enumText::Table<EditView, 3> rawTexts(EditView)
{
    return { {
        { EditView::Structure, u"structure" },
        { EditView::Page, u"page" },
        { EditView::Poll, u"poll" },
    } };
}
QString title(EditView view);

/// An option type with a table of raw texts above.
template <typename E>
concept RawOption = std::is_enum_v<E> && requires(E option)
{
    rawTexts(option);
};

/// The raw text of `option`, as settings and keys store it.
template <RawOption E> QString toString(E option)
{
    return enumText::text(option, rawTexts(option));
}
/// The option whose raw text is exactly `raw`; none for any other text.
template <RawOption E> std::optional<E> fromString(QStringView raw)
{
    return enumText::value(raw, rawTexts(E {}));
}
/// Every option of `E`, in declaration order.
template <RawOption E> QList<E> allCases()
{
    return enumText::cases(rawTexts(E {}));
}

/// The view the day view replaced, to go back to (`CalendarModel::toggleDay`).
struct ViewBeforeDay {
    int days = 7;
    bool month = false;
};

/// The run of presses of a day-count key (`CalendarModel::pressDayKey`).
struct DayKeyState {
    int key = 0;
    bool up = false;
    int count = 0;
};
