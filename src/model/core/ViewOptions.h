#pragma once

#include "model/workspaces/WorkspaceStore.h"

#include <QList>
#include <QString>

#include <optional>

// The closed option types through which the model and the views name a choice
// of presentation. Raw values are what settings and keys store; reading one
// back matches exactly (case-sensitive) and gives no value otherwise.

/// How an event's box is painted.
enum class EventStyle { Classic, Soft, White, Filled };
QString toString(EventStyle style);
std::optional<EventStyle> eventStyleFromString(const QString& raw);
QString title(EventStyle style);
QList<EventStyle> allEventStyles();

/// Where events are drawn; each context has a style of its own.
enum class StyleContext { Calendar, Overlay, Pinned };
QString toString(StyleContext context);
std::optional<StyleContext> styleContextFromString(const QString& raw);
QString title(StyleContext context);
QList<StyleContext> allStyleContexts();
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
QString toString(StructureDisplay display);
std::optional<StructureDisplay> structureDisplayFromString(const QString& raw);
QString title(StructureDisplay display);
QList<StructureDisplay> allStructureDisplays();

/// The application's appearance choice. Only the dark one is ever applied.
enum class AppAppearance { Automatic, Light, Dark };
QString toString(AppAppearance appearance);
std::optional<AppAppearance> appAppearanceFromString(const QString& raw);
QString title(AppAppearance appearance);
QList<AppAppearance> allAppAppearances();
namespace appAppearance {
/// The choice kept under the profile's "appearance"; `Automatic` when unset or unknown.
AppAppearance saved();
constexpr bool darkOnly = true;
/// What is applied for a choice: always `Dark`.
AppAppearance effective(AppAppearance appearance);
} // namespace appAppearance

/// The open sheet of the main window.
enum class Sheet { Links, Bookings, Settings, Configure };
QString toString(Sheet sheet);
std::optional<Sheet> sheetFromString(const QString& raw);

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
QString toString(EditView view);
std::optional<EditView> editViewFromString(const QString& raw);
QString title(EditView view);
QList<EditView> allEditViews();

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
