#pragma once

// CalendarModel: the application's single state object, a core and the
// sections it owns.
//
// The core keeps state and marks. Its parts, in the order of this header (each
// names its file, CalendarModel.cpp or CalendarModel+<part>.cpp):
//   Observation: Changes, observe, deliverChanges               CalendarModel.cpp
//   Construction, the hosts, statics, timers                    CalendarModel.cpp
//   The sections' accessors (the list below)
//   Start-up in its fixed order, launch state, minute timer     CalendarModel+Launch.cpp
//   Session and connection: the server, switching, signing out  CalendarModel+Session.cpp
//   Navigation state and `go`, the title and the text keys      CalendarModel+Navigation.cpp
//   Width classes, the sidebar and editor docking               CalendarModel+Width.cpp
//   The sheet and full-screen pages shown, toasts, tips, the    CalendarModel+Sheets.cpp
//   error line, the addresses handed to the browser
//   Server data: the overview, events and layers                CalendarModel+Structures.cpp
//   The lookups of loaded events, the events by event id, the   CalendarModel+EventLookups.cpp
//   writes of the loaded lists in place
//   Visible events and the layers drawn                         CalendarModel+VisibleEvents.cpp
//   Loading and refresh:
//     load state                                                CalendarModel.cpp
//     the laid-out days and the load window                     CalendarModel+LoadWindow.cpp
//     the full load and the overview read                       CalendarModel+Loading.cpp
//     reloads: at once, debounced, forced, the user's refresh   CalendarModel+Reload.cpp
//     the view reload, merged into the loaded range (ViewMerge) CalendarModel+ViewReload.cpp
//     the reload after edits reached the server                 CalendarModel+EditReload.cpp
//
// The sections each hold one family's state and commands, are built on
// `ModelSection` and have a header of their own (`<Section>.h`, with
// `<Section>.cpp` and `<Section>+<part>.cpp`) in their family's folder under
// src/model/. In the order of the accessors:
//   accessor             family/         class                      holds
//   workspaces()         workspaces/     WorkspacesSection          workspaces and resources
//   rangePanel()         range/          RangePanelSection          the range panel and the range text
//   people()             people/         PeopleSection              people and sharing
//   workbench()          overlay/        WorkbenchSection           workbench previews
//   notifications()      notifications/  NotificationsSection       in-app notifications
//   preferences()        preferences/    PreferencesSection         display preferences
//   structures()         structures/     StructuresSection          structures, booking pages, their server data
//   structureCommands()  structures/     StructureCommandsSection   structure and page commands
//   structureSends()     structures/     StructureSendsSection      sending a structure's raw record
//   settingsDrafts()     settings/       SettingsDraftsSection      the settings editor's drafts, leaving an editor
//   reminders()          notifications/  RemindersSection           desktop reminders
//   links()              notifications/  LinksSection               links of the "tolva" scheme
//   monthView()          calendars/      MonthViewSection           the sidebar's mini month
//   editState()          grid/           EditStateSection           what the editor edits, the selection
//   pickedRanges()       grid/           PickedRangesSection        the picked items and ranges
//   editCursor()         grid/           EditCursorSection          the edit cursor, the event clipboard
//   gridDrafts()         grid/           GridDraftsSection          the new-event draft, quick entry
//   gridEdits()          grid/           GridEditsSection           events and grid edits
//   bookings()           bookings/       BookingsSection            bookings behind events, the own booking
//   polls()              polls/          PollsSection               polls and the poll draft
//   pollList()           polls/          PollListSection            the account's polls as the server lists them
//   accounts()           accounts/       AccountsSection            Google, iCloud, the video call, the account
//   serverAdmin()        accounts/       ServerAdminSection         the server's administration
//   reach()              reach/          ReachSection               the edits-off gate, the Google check
//   eventDetails()       details/        EventDetailsSection        event details outside the full load
//   offlineStart()       reach/          OfflineStartSection        working from the kept answers
//   avoidOverlap()       preferences/    AvoidOverlapSection        the account-wide avoid-overlap setting
//   overlay()            overlay/        OverlaySection             the availability overlay and picks
//   peeks()              overlay/        PeeksSection               peeks and page previews
//   calendars()          calendars/      CalendarsSection           the calendar list and choice
//   undoHistory()        undo/           UndoSection                undo and redo, the undo steps
//   editQueue()          queue/          EditQueueSection           sending, settling, the outbox
//   liveUpdates()        live/           LiveSection                the live stream and change feed
//   imports()            calendars/      ImportSection              calendar files, invitations, subscriptions
//   navigation()         navigation/     NavigationSection          commands over screens, modes and days
//
// docs/architecture.md lists every section with its subsystem in full, its
// floor, and how tracked properties, derived values and the type-wide values
// (first weekday, event text size, pure-black ground) work. The core builds
// the sections by floor, lowest first (the member list at the end of this
// class), and hands each the sections it calls; the commands that drive
// several sections are theirs.

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Defaults.h"
#include "model/core/CommandScope.h"
#include "model/core/EventIdIndex.h"
#include "model/core/ModelChanges.h"
#include "model/core/ModelHosts.h"
#include "model/core/ModelSections.h"
#include "model/core/ModelTask.h"
#include "model/core/RunningCommands.h"
#include "model/core/ServerScope.h"
#include "model/core/StructureLayer.h"
#include "model/core/Tip.h"
#include "model/core/ViewOptions.h"
#include "net/AdminAPI.h"
#include "net/Connection.h"
#include "records/CalendarEvent.h"
#include "records/EventRef.h"
#include "records/ManagedBooking.h"
#include "records/Overview.h"
#include "records/Poll.h"
#include "records/Structure.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <array>
#include <chrono>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class LoadFanout;
class CommandScope;
class ShownAgain;

class CalendarModel final : public QObject {
    Q_OBJECT
    friend class ModelSection;

public:
    // ===== Observation (CalendarModel.cpp) =====

    /// The tracked properties, one field each (`model/core/ModelChanges.h`).
    using Field = ModelField;
    /// A set of tracked fields that changed.
    using Changes = ModelChanges;

    /// Calls `action` after every event-loop turn in which a field of `mask`
    /// changed, while `receiver` lives.
    QMetaObject::Connection observe(QObject* receiver, Changes mask, std::function<void()> action);
    /// Delivers the changes gathered so far now rather than at the end of the turn.
    void deliverChanges();
    /// How many times the fields of `fields` were marked, summed: it moves on
    /// with every mark of one of them, so a section that keeps a value made
    /// from them sees when it reads the value whether it is still current.
    quint64 markStamp(const Changes& fields) const;

    // ===== Construction, the hosts, statics, timers (CalendarModel.cpp) =====

    /// Creates the model: see CalendarModel+Launch.cpp for the order of steps.
    /// `window` and `questions` may be installed later.
    explicit CalendarModel(QObject* parent = nullptr);
    ~CalendarModel() override;

    /// The identifier of a people-availability layer begins with this.
    static QString peopleLayerPrefix();
    /// Whether an error text only says that something was cancelled.
    static bool isCancellation(const QString& text);
    /// Calls `action` on the model after `delay`, unless the model is gone.
    void after(std::chrono::milliseconds delay, std::function<void()> action);
    /// Calls `action` on the model in the next event-loop turn.
    void nextTurn(std::function<void()> action);

    Defaults& defaults() { return m_defaults; }
    /// The settings key of `setting` for the current account
    /// (`SavedState::claim`: a value kept before accounts becomes its own).
    /// While signed out, the key of before accounts, which the next account
    /// to use it takes.
    QString savedKey(SavedState::Setting setting) const;

    void setWindow(WindowRequests* window) { m_window = window; }
    void setQuestions(Questions* questions) { m_questions = questions; }
    /// The questions installed, asked under the current server scope: a
    /// question up when the connection changes is taken down, and its answer
    /// never runs on against the next server (`ServerScope::questions`).
    Questions* questions() const { return m_scope.questions(); }
    /// The questions as installed, outside any scope.
    Questions* installedQuestions() const { return m_questions; }

    // ===== The sections (docs/architecture.md lists them) =====

    WorkspacesSection& workspaces() { return *m_workspaces; }
    const WorkspacesSection& workspaces() const { return *m_workspaces; }
    RangePanelSection& rangePanel() { return *m_rangePanel; }
    const RangePanelSection& rangePanel() const { return *m_rangePanel; }
    PeopleSection& people() { return *m_people; }
    const PeopleSection& people() const { return *m_people; }
    WorkbenchSection& workbench() { return *m_bench; }
    const WorkbenchSection& workbench() const { return *m_bench; }
    NotificationsSection& notifications() { return *m_notifications; }
    PreferencesSection& preferences() { return *m_preferences; }
    const PreferencesSection& preferences() const { return *m_preferences; }
    StructuresSection& structures() { return *m_structures; }
    const StructuresSection& structures() const { return *m_structures; }
    StructureCommandsSection& structureCommands() { return *m_structureCommands; }
    const StructureCommandsSection& structureCommands() const { return *m_structureCommands; }
    StructureSendsSection& structureSends() { return *m_structureSends; }
    const StructureSendsSection& structureSends() const { return *m_structureSends; }
    SettingsDraftsSection& settingsDrafts() { return *m_settingsDrafts; }
    const SettingsDraftsSection& settingsDrafts() const { return *m_settingsDrafts; }
    RemindersSection& reminders() { return *m_reminders; }
    LinksSection& links() { return *m_links; }
    MonthViewSection& monthView() { return *m_monthView; }
    const MonthViewSection& monthView() const { return *m_monthView; }
    EditStateSection& editState() { return *m_editState; }
    const EditStateSection& editState() const { return *m_editState; }
    PickedRangesSection& pickedRanges() { return *m_pickedRanges; }
    const PickedRangesSection& pickedRanges() const { return *m_pickedRanges; }
    EditCursorSection& editCursor() { return *m_editCursor; }
    const EditCursorSection& editCursor() const { return *m_editCursor; }
    GridDraftsSection& gridDrafts() { return *m_gridDrafts; }
    const GridDraftsSection& gridDrafts() const { return *m_gridDrafts; }
    GridEditsSection& gridEdits() { return *m_gridEdits; }
    const GridEditsSection& gridEdits() const { return *m_gridEdits; }
    BookingsSection& bookings() { return *m_bookings; }
    const BookingsSection& bookings() const { return *m_bookings; }
    PollsSection& polls() { return *m_polls; }
    const PollsSection& polls() const { return *m_polls; }
    PollListSection& pollList() { return *m_pollList; }
    const PollListSection& pollList() const { return *m_pollList; }
    AccountsSection& accounts() { return *m_accounts; }
    const AccountsSection& accounts() const { return *m_accounts; }
    ServerAdminSection& serverAdmin() { return *m_serverAdmin; }
    ReachSection& reach() { return *m_reach; }
    const ReachSection& reach() const { return *m_reach; }
    EventDetailsSection& eventDetails() { return *m_eventDetails; }
    OfflineStartSection& offlineStart() { return *m_offlineStart; }
    const OfflineStartSection& offlineStart() const { return *m_offlineStart; }
    AvoidOverlapSection& avoidOverlap() { return *m_avoidOverlap; }
    const AvoidOverlapSection& avoidOverlap() const { return *m_avoidOverlap; }
    OverlaySection& overlay() { return *m_overlay; }
    const OverlaySection& overlay() const { return *m_overlay; }
    PeeksSection& peeks() { return *m_peeks; }
    const PeeksSection& peeks() const { return *m_peeks; }
    CalendarsSection& calendars() { return *m_calendars; }
    const CalendarsSection& calendars() const { return *m_calendars; }
    UndoSection& undoHistory() { return *m_undo; }
    const UndoSection& undoHistory() const { return *m_undo; }
    /// The tracked version of the undo stacks.
    int undoVersion() const;
    EditQueueSection& editQueue() { return *m_editQueue; }
    const EditQueueSection& editQueue() const { return *m_editQueue; }
    LiveSection& liveUpdates() { return *m_liveUpdates; }
    const LiveSection& liveUpdates() const { return *m_liveUpdates; }
    ImportSection& imports() { return *m_imports; }
    NavigationSection& navigation() { return *m_navigation; }

    // ===== Start-up, launch state, minute timer (CalendarModel+Launch.cpp) =====

    /// Applies the items of a launch-state string ("OVState").
    void applyLaunchState(const QString& state);
    /// The launch-state string of this run: "-OVState <items>" on the command
    /// line, else "OVState" of the standard settings domain, else empty.
    static QString launchState(const QStringList& arguments);
    /// The minute timer's action: moves `pastBefore` to now when an event has
    /// ended since the last move.
    void passTime();

    // ===== Session and connection (CalendarModel+Session.cpp) =====

    std::optional<Connection> connection() const { return m_connection; }
    /// The scope of the current connection: a command takes it when it begins
    /// and reaches its server, questions and undo history only through it, so
    /// that nothing it does after a change of connection reaches the next server.
    const ServerScope& scope() const { return m_scope; }
    /// A command given now: it is finished on the current connection's server
    /// with its key whatever follows, and what it changes lands in this
    /// account only (`CommandScope`). Reads that only serve a view take
    /// `scope()` and end with it.
    CommandScope command() const;
    /// The commands running, in every account: the quit waits for them.
    RunningCommands& commands() const { return *m_commands; }
    /// What the commands of accounts left keep for them until they are shown again.
    ShownAgain& shownAgain() { return *m_shownAgain; }
    const ShownAgain& shownAgain() const { return *m_shownAgain; }
    /// Assigning a different connection drops everything held for the old
    /// server and ends its scope.
    void setConnection(const std::optional<Connection>& connection);
    bool connectShown() const { return m_connectShown; }
    void setConnectShown(bool shown);
    /// The known server origins.
    QList<QUrl> servers() const;
    /// Switches to a known server when a key is stored for it, once the key
    /// is read; true when the model is on that server then. A change asked
    /// for while the key is read wins: this one stops and gives false.
    QCoro::Task<bool> switchServer(QUrl server);
    /// `switchServer`, not awaited.
    void useServer(const QUrl& server);
    /// Ends the session and moves to the next known server, or to none. The
    /// signed-out account's offline copy goes with it.
    void signOut();
    /// A change of server or key asked for now: one asked for before that
    /// still waits for the key store stops instead of completing over it.
    quint64 askServerChange() { return ++m_serverAsks; }
    bool serverChangeAsked(quint64 asked) const { return asked == m_serverAsks; }
    /// Asks the server under `begun` whose its key is, when nothing is
    /// remembered for the key and it was not asked yet under this scope; its
    /// answer goes to `accountNamed`. Returns at once.
    void askWhoseKey(const ServerScope& begun);
    /// The server says the key of `begun` is user `userId`'s. While the key's
    /// identity stands for the account, the answer is remembered for the key,
    /// and it is the same account under the user's name, not another scope:
    /// its outbox, offline copy and settings move to the user's names, and
    /// what the user had saved under them before comes back. An account
    /// named already stays as it is.
    void accountNamed(const ServerScope& begun, qint64 userId);

    // ===== Navigation (CalendarModel+Navigation.cpp) =====

    static constexpr int maxDays = 21;
    static constexpr int menuDays = 10;
    static constexpr double minHourHeight = 24;
    static constexpr double maxHourHeight = 160;

    int dayCount() const { return m_dayCount; }
    void setDayCount(int count);
    bool month() const { return m_month; }
    void setMonth(bool month);
    QDateTime anchor() const { return m_anchor; }
    void setAnchor(const QDateTime& anchor);
    std::optional<QDateTime> weekAnchor() const { return m_weekAnchor; }
    void setWeekAnchor(const std::optional<QDateTime>& anchor) { m_weekAnchor = anchor; }
    std::optional<QDateTime> viewingFirst() const { return m_viewingFirst; }
    void setViewingFirst(const std::optional<QDateTime>& first);
    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double height);
    int scrollKey() const { return m_scrollKey; }
    void setScrollKey(int key);
    /// 1 = Sunday ... 7 = Saturday.
    int firstWeekday() const { return m_firstWeekday; }
    void setFirstWeekday(int weekday);
    /// The calendar of every navigation computation: the system's zone and locale with weeks
    /// starting on `firstWeekday`, made anew on every read.
    Calendar calendar() const;
    std::optional<QDateTime> windowCenter() const { return m_windowCenter; }
    void setWindowCenter(const std::optional<QDateTime>& center) { m_windowCenter = center; }

    /// The first weekday of every calendar computation (1 = Sunday), read once
    /// from the profile's "firstWeekday", else Monday; held by `Calendar`.
    static int tolvaFirstWeekday();
    static void setTolvaFirstWeekday(int weekday);
    /// Forgets the value read. Tests only.
    static void resetFirstWeekdayForTesting();

    /// The start of the day of `instant` in the system's zone.
    static QDateTime startOfDay(const QDateTime& instant);
    /// `instant` moved by whole days in the system's zone, the wall-clock time kept.
    static QDateTime addDays(const QDateTime& instant, qint64 days);
    static QDateTime addMonths(const QDateTime& instant, qint64 months);
    /// The start of the week holding `instant`, counted from `firstWeekday`.
    QDateTime weekStart(const QDateTime& instant) const;
    QDateTime monthStart(const QDateTime& instant) const;
    /// The start of the selected item, else the cursor, else the picked range's start.
    std::optional<QDateTime> editFocusDay() const;

    QString title() const;
    QList<QDateTime> days() const;
    QList<QDateTime> monthDays() const;
    /// Goes to the view holding `date`'s day (stepping, shifting and going
    /// to today are `NavigationSection`'s).
    void go(const QDateTime& date);
    void showDays(int count);
    /// "yyyy-MM-dd" of the instant's day in the system's zone.
    static QString dayKey(const QDateTime& instant);
    /// The event's key, `CalendarEvent::key`: "e:" + calendar id + ":" + event id
    /// (or the local id without one).
    static QString eventKey(const CalendarEvent& event);

    // ===== Width classes, sidebar and docking (CalendarModel+Width.cpp) =====

    enum class WidthClass { Compact = 0, Small = 1, Medium = 2, Regular = 3 };
    static std::optional<WidthClass> widthClassFromRaw(int raw);
    /// The day count a class forces: 1 compact, 4 small, none otherwise.
    static std::optional<int> forcedDays(WidthClass widthClass);
    static QString caseName(WidthClass widthClass);
    static constexpr double dockedCalendarLeast = 330;
    /// The docked editor panel's width.
    static constexpr double editorWidth = 272;

    bool sidebarShown() const { return m_sidebarShown; }
    void setSidebarShown(bool shown);
    std::function<void(bool)> sidebarWillSlide;
    bool sidebarFollowsEdit() const { return m_sidebarFollowsEdit; }
    void setSidebarFollowsEdit(bool follows);
    std::optional<double> sidebarReveal() const { return m_sidebarReveal; }
    void setSidebarReveal(std::optional<double> reveal);
    std::optional<double> editReveal() const { return m_editReveal; }
    void setEditReveal(std::optional<double> reveal);
    bool sidebarInstant() const { return m_sidebarInstant; }
    bool sidebarAutoHidden() const { return m_sidebarAutoHidden; }
    WidthClass widthClass() const { return m_widthClass; }
    std::optional<int> daysBeforeSmall() const { return m_daysBeforeSmall; }
    double lastCalendarWidth() const { return m_lastCalendarWidth; }
    double wideWindowWidth() const { return m_wideWindowWidth; }
    bool dockEditors() const { return m_dockEditors; }
    bool dockReplacesSidebar() const { return m_dockReplacesSidebar; }
    bool editorDockRoom() const { return m_editorDockRoom; }
    QRectF calendarFrame() const { return m_calendarFrame; }
    void setCalendarFrame(const QRectF& frame);

    bool editorDocked() const;
    bool editColumnShown() const { return false; }
    bool sidebarReplaced() const;
    bool fullScreenHidesSidebar() const;
    bool sidebarAway() const;
    bool sidebarOut() const;

    void windowWidthChanged(double width, bool manual);
    void calendarWidthChanged(double width, bool manual);
    /// Makes the sidebar changes of this event-loop turn instant.
    void snapSidebar();

    // ===== The sheet and full-screen pages shown, toasts, tips (CalendarModel+Sheets.cpp) =====

    std::optional<Sheet> sheet() const { return m_sheet; }
    void setSheet(const std::optional<Sheet>& sheet);
    std::optional<ManagedBooking> bookingToShow() const { return m_bookingToShow; }
    void setBookingToShow(const std::optional<ManagedBooking>& booking);
    std::optional<QString> linkToShow() const { return m_linkToShow; }
    void setLinkToShow(const std::optional<QString>& link);
    bool structureListShown() const { return m_structureListShown; }
    void setStructureListShown(bool shown);
    std::optional<Tip> tip() const { return m_tip; }
    void setTip(const std::optional<Tip>& tip);
    std::optional<QString> toast() const { return m_toast; }
    void setToast(const std::optional<QString>& toast);
    std::optional<QString> error() const { return m_error; }
    /// A text that only says something was cancelled is dropped at once.
    void setError(const std::optional<QString>& error);

    std::optional<FullScreenEditor> fullScreen() const;
    bool calendarCovered() const;

    void showToast(const QString& text);
    void copy(const QString& text, const QString& toast = QStringLiteral("Link Copied"));
    /// Hands an address to the window, which opens it in the browser.
    void openAddress(const QUrl& address);
    /// Whether an address from the server may go to the desktop's URL handler.
    static bool openable(const QUrl& address);

    // ===== Server data: overview, events, layers (CalendarModel+Structures.cpp, +EventLookups.cpp) =====

    std::optional<Overview> overview() const { return m_overview; }
    void setOverview(const std::optional<Overview>& overview);
    QList<CalendarEvent> events() const { return m_events; }
    void setEvents(const QList<CalendarEvent>& events);
    QList<StructureLayer> layers() const { return m_layers; }
    void setLayers(const QList<StructureLayer>& layers);
    /// An event's start and end.
    using Times = std::pair<QDateTime, QDateTime>;
    /// The first loaded event with the reference's calendar and event id.
    std::optional<CalendarEvent> event(const EventRef& ref) const;
    /// The availability listing that stands for the event, in `layers`, then `resourceLayers`.
    std::optional<Listings::Listing> listing(const EventRef& ref) const;
    /// The positions in `events` of each event id, in list order; made on
    /// first use after a change of `events`, so looking up the events of a
    /// group move costs no scan per event.
    const EventIdIndex& eventIdIndex() const;
    /// Writes the loaded events in place, as one change of `events`: `write`
    /// changes the list and answers whether every event kept its event id in
    /// its place, in which case the id index stays.
    void writeEvents(const std::function<bool(QList<CalendarEvent>&)>& write);
    /// Writes the loaded layers in place, as one change of `layers`.
    void writeLayers(const std::function<void(QList<StructureLayer>&)>& write);

    // ===== Visible events and shown layers (CalendarModel+VisibleEvents.cpp) =====

    /// The events the snapshot and the month view draw, in the order of `events`.
    /// Kept until a field of `visibleEventsInputs` changes.
    QList<CalendarEvent> visibleEvents() const;
    /// The fields `visibleEvents` is made from: a change of any of them drops
    /// the kept answer, and a view that draws the events observes these.
    static const Changes visibleEventsInputs;
    /// The availability layers to draw, in drawing order, before the people
    /// overlay: the loaded layers and the resources' as the edit target, the
    /// peek, the overlay's picks and the hidden structures choose them, with
    /// the combined layer of picked resources and one marquee layer at most.
    QList<StructureLayer> calendarLayersShown() const;
    /// The layers the snapshot draws: those, with the people overlay on top.
    QList<StructureLayer> shownLayers() const;

    // ===== Loading and refresh =====
    // Every run takes the connection it began with and writes nothing once
    // the model's connection is another one.

    // ---- Load state (CalendarModel.cpp) ----

    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    int loadVersion() const { return m_loadVersion; }
    void setLoadVersion(int version);
    std::optional<QString> loadedRange() const { return m_loadedRange; }
    void setLoadedRange(const std::optional<QString>& range);
    int generation() const { return m_generation; }
    QDateTime pastBefore() const { return m_pastBefore; }
    bool refreshing() const { return m_refreshing; }
    void setRefreshing(bool refreshing);
    std::optional<std::pair<QDateTime, QDateTime>> pieceWindow() const { return m_pieceWindow; }
    void setPieceWindow(const std::optional<std::pair<QDateTime, QDateTime>>& window) { m_pieceWindow = window; }
    bool overviewStale() const { return m_overviewStale; }
    void setOverviewStale(bool stale) { m_overviewStale = stale; }

    /// Starts a load at once; every call starts its own.
    void reloadSoon();
    /// Starts one load 0.6 s after the last call; each call cancels the pending
    /// one, and with it the load that one may already be running.
    void reloadDebounced();

    // ---- Load window (CalendarModel+LoadWindow.cpp) ----

    /// Whole days from the anchor's day, lower bound included, upper excluded.
    struct DayOffsets {
        int lower = 0;
        int upper = 0;
        friend bool operator==(const DayOffsets&, const DayOffsets&) = default;
    };
    /// The days the calendar picture is laid out for: the shown days with a margin.
    DayOffsets loadedDays() const;
    /// `loadedDays` as the first day and the day after the last one.
    std::optional<std::pair<QDateTime, QDateTime>> viewDates() const;
    /// `viewDates` as day texts; the second is exclusive.
    std::optional<std::pair<QString, QString>> viewRange() const;
    /// The load window: three months on either side of a centre that moves
    /// only when the view comes within 21 days of an edge. May move the centre.
    std::optional<std::pair<QString, QString>> range();

    // ---- Full load (CalendarModel+Loading.cpp) ----

    /// Brings the model up to date for the load window; failures end in `error`.
    QCoro::Task<void> load();
    // Main window: the root view's load, called off when the server changes.
    /// `load()` that writes nothing more once `task` is cancelled.
    QCoro::Task<void> load(ModelTask task) { return runLoad(std::move(task)); }
    /// Reads the overview and the raw structures; throws, writing nothing, on failure.
    QCoro::Task<void> loadOverview(AdminAPI api);
    /// Sorts layers by the position of their structure in `structures`.
    QList<StructureLayer> inStructureOrder(QList<StructureLayer> layers) const;

    // ---- Reload and refresh (CalendarModel+Reload.cpp) ----

    /// A full load of the whole range and of the overview.
    QCoro::Task<void> reload();
    /// The user's refresh: the server forgets its calendar reads, then a full
    /// reload; the indicator stays at least 0.8 s.
    QCoro::Task<void> refresh();
    /// Re-reads the overview, orders and polls, then reloads the view or the range.
    QCoro::Task<void> refreshStructures(bool viewOnly = false);

    // ---- View reload and reload after edits (+ViewReload.cpp, +EditReload.cpp) ----

    /// Re-reads the laid-out days and merges them into the loaded range.
    QCoro::Task<void> reloadView();
    /// (Its merge of what was held with what was read is `viewMerge`, model/core/ViewMerge.h.)
    /// Reads the view back after edits reached the server: once 400 ms after
    /// a burst, and again 3 s later.
    QCoro::Task<void> reloadAfterEdit(bool structures);

Q_SIGNALS:
    /// The tracked fields that changed in the last event-loop turn; at most
    /// once per turn.
    void changed(CalendarModel::Changes changes);

private:
    // Observation
    void markChanged(Changes changes);
    /// Runs the sections' followers of `changes` (`ModelSection::followMarks`).
    void runFollowers(Changes changes);
    /// Stores `value`, marks `field` when it differs (always, for types
    /// without equality) and returns the old value.
    template <typename T> T store(T& member, const T& value, Field field);

    void startLoad();
    QCoro::Task<void> runLoad(std::optional<ModelTask> task);
    /// A load window or a view, as its first day and the day after its last.
    using LoadRange = std::pair<QString, QString>;
    /// What a fetch run reads of the load window: events, layers, the edited page's slots.
    struct WindowRead;
    /// The load's fetch run (the key changed): reads, applies its answers or
    /// its failure while it is the run started last, and cleans up.
    QCoro::Task<void> fetchRun(
        ServerScope begun, std::optional<ModelTask> task, QString key, LoadRange window, LoadRange view);
    /// A full run's server lists, then the window; none when the run was
    /// stopped (`live` turned false). Throws the run's failure.
    QCoro::Task<std::optional<WindowRead>> fetchReads(AdminAPI api, std::shared_ptr<LoadFanout> run, bool fullRun,
        LoadRange window, LoadRange view, std::function<bool()> live);
    /// The overview with the server's lists, each written as it comes;
    /// false once the run may write no more.
    QCoro::Task<bool> readServerLists(AdminAPI api, std::shared_ptr<LoadFanout> run, std::function<bool()> live);
    /// The window's events and listings together, then the edited page's slots.
    QCoro::Task<std::optional<WindowRead>> readWindow(
        AdminAPI api, std::shared_ptr<LoadFanout> run, LoadRange window, LoadRange view, std::function<bool()> live);
    /// Shows what the run read and starts what follows a load.
    void applyFetched(const ServerScope& begun, const WindowRead& read, const QString& key, const LoadRange& window,
        const LoadRange& view);
    /// The load key of the current connection, window and edit.
    QString loadKey(const Connection& connection, const std::pair<QString, QString>& window) const;
    /// The structures a load lists: the live ones and the edited one.
    QList<Structure> chosenStructures() const;

    /// Ends on the current server, while it is still current, what a change
    /// of connection would otherwise carry to the next one.
    void leaveServer();
    /// Reads the picks kept for the current account (the active calendar,
    /// the last structure), with change notices.
    void readAccountPicks();
    // Change effects (each sees the old value)
    void connectionChanged(const std::optional<Connection>& old);
    void dayCountChanged(int old);
    void monthChanged(bool old);
    void anchorChanged(const QDateTime& old);
    void hourHeightChanged(double old);
    void firstWeekdayChanged(int old);
    void sidebarShownChanged(bool old);
    void sheetChanged(const std::optional<Sheet>& old);
    void errorChanged(const std::optional<QString>& old);

    // Launch
    void startUp();
    void applyLaunchItem(const QStringList& parts);
    void scheduleMinuteTimer();
    void snapFirstDay();

    // Width
    void judgeDockRoom();
    WidthClass widthClassFor(double width) const;

    // ---- Hosts ----
    Defaults m_defaults;
    WindowRequests* m_window = nullptr;
    Questions* m_questions = nullptr;

    // ---- Loading ----
    struct EditBurst {
        int count = 0;
        bool structures = false;
    } m_editBurst;
    bool m_loading = false;
    int m_loadVersion = 0;
    std::optional<QString> m_loadedRange;
    int m_generation = 0;
    /// The generation of the last fetch run begun; view reloads take
    /// generations too, but only a newer fetch run overtakes one.
    int m_fetchRun = 0;
    QDateTime m_pastBefore;
    std::optional<std::pair<QDateTime, QDateTime>> m_pieceWindow;
    std::optional<ModelTask> m_debouncedLoad;
    bool m_overviewStale = false;
    bool m_refreshing = false;

    // ---- Connection ----
    std::optional<Connection> m_connection;
    ServerScope m_scope;
    std::unique_ptr<ShownAgain> m_shownAgain;
    std::unique_ptr<RunningCommands> m_commands;
    bool m_connectShown = false;
    quint64 m_serverAsks = 0;

    // ---- Navigation ----
    int m_dayCount = 7;
    bool m_month = false;
    std::optional<QDateTime> m_weekAnchor;
    std::optional<QDateTime> m_viewingFirst;
    QDateTime m_anchor;
    double m_hourHeight = 48;
    int m_scrollKey = 0;
    int m_firstWeekday = Calendar::defaultFirstWeekday;
    std::optional<QDateTime> m_windowCenter;

    // ---- Width classes, sidebar, docking ----
    bool m_sidebarShown = true;
    bool m_sidebarFollowsEdit = false;
    std::optional<double> m_sidebarReveal;
    std::optional<double> m_editReveal;
    bool m_dockEditors = true;
    bool m_dockReplacesSidebar = true;
    bool m_editorDockRoom = true;
    std::optional<ModelTask> m_dockRoomWait;
    QRectF m_calendarFrame;
    WidthClass m_widthClass = WidthClass::Regular;
    std::optional<int> m_daysBeforeSmall;
    double m_wideWindowWidth = 1400;
    bool m_sidebarAutoHidden = false;
    bool m_sidebarInstant = false;
    double m_lastCalendarWidth = 0;

    // ---- Sheets, messages ----
    std::optional<Sheet> m_sheet;
    std::optional<ManagedBooking> m_bookingToShow;
    std::optional<QString> m_linkToShow;
    bool m_structureListShown = false;
    std::optional<Tip> m_tip;
    std::optional<QString> m_toast;
    std::optional<QString> m_error;

    // ---- Visible events ----
    // What `visibleEvents` last answered; `markChanged` drops it when a field
    // of `visibleEventsInputs` changes.
    mutable std::optional<QList<CalendarEvent>> m_visibleEvents;
    // The spans of every listing and of the events outside "bookings", as
    // milliseconds since 1970, each kept until a field of its inputs changes.
    using SpanIds = QSet<std::pair<qint64, qint64>>;
    mutable std::optional<SpanIds> m_listedSpans;
    static const Changes listedSpansInputs;
    mutable std::optional<SpanIds> m_ownSpans;
    static const Changes ownSpansInputs;

    // ---- Server data ----
    std::optional<Overview> m_overview;
    QList<CalendarEvent> m_events;
    QList<StructureLayer> m_layers;

    // ---- Bookkeeping of observation and timers ----
    Changes m_pending;
    bool m_deliveryQueued = false;
    // How many times each field was marked (`markStamp`).
    std::array<quint64, std::size_t(Field::FieldCount)> m_markCounts {};
    // What the sections follow of each other (`ModelSection::followMarks`).
    struct Follower {
        Changes fields;
        std::function<void(Changes)> action;
    };
    std::vector<Follower> m_followers;
    // What the sections do on a refresh of the structures (`ModelSection::followRefresh`).
    struct RefreshPart {
        std::function<void()> forget;
        std::function<QCoro::Task<void>(ServerScope, AdminAPI)> read;
    };
    std::vector<RefreshPart> m_refreshParts;
    QHash<quint64, std::shared_ptr<ClockTimer>> m_timers;
    quint64 m_nextTimer = 0;
    // Made on first use after a change of `events` (`eventIdIndex`).
    mutable std::optional<EventIdIndex> m_eventIdIndex;

    // ---- The sections, built in this order once the core's own fields are
    // in place, and gone before them: by floor, lowest first, so each is
    // handed the sections below it that it calls (and goes before them) ----
    // Floor 1
    std::unique_ptr<PreferencesSection> m_preferences;
    std::unique_ptr<PickedRangesSection> m_pickedRanges;
    std::unique_ptr<EditCursorSection> m_editCursor;
    std::unique_ptr<ServerAdminSection> m_serverAdmin;
    std::unique_ptr<ReachSection> m_reach;
    std::unique_ptr<UndoSection> m_undo;
    // Floor 2
    std::unique_ptr<CalendarsSection> m_calendars;
    std::unique_ptr<EventDetailsSection> m_eventDetails;
    // Floor 3
    std::unique_ptr<StructuresSection> m_structures;
    std::unique_ptr<AccountsSection> m_accounts;
    std::unique_ptr<ImportSection> m_imports;
    // Built after the structures (it calls no section): a refresh reads their
    // orders first, then the polls.
    std::unique_ptr<PollListSection> m_pollList;
    // Floor 4
    std::unique_ptr<EditStateSection> m_editState;
    std::unique_ptr<PeeksSection> m_peeks;
    // Floor 5
    std::unique_ptr<WorkbenchSection> m_bench;
    std::unique_ptr<OverlaySection> m_overlay;
    // Floor 6
    std::unique_ptr<EditQueueSection> m_editQueue;
    std::unique_ptr<WorkspacesSection> m_workspaces;
    std::unique_ptr<StructureSendsSection> m_structureSends;
    std::unique_ptr<MonthViewSection> m_monthView;
    std::unique_ptr<GridDraftsSection> m_gridDrafts;
    // Floor 7
    std::unique_ptr<PeopleSection> m_people;
    std::unique_ptr<PollsSection> m_polls;
    // Floor 8
    std::unique_ptr<NotificationsSection> m_notifications;
    std::unique_ptr<SettingsDraftsSection> m_settingsDrafts;
    // Floor 9
    std::unique_ptr<StructureCommandsSection> m_structureCommands;
    std::unique_ptr<RemindersSection> m_reminders;
    std::unique_ptr<BookingsSection> m_bookings;
    // Floor 10
    std::unique_ptr<GridEditsSection> m_gridEdits;
    std::unique_ptr<AvoidOverlapSection> m_avoidOverlap;
    std::unique_ptr<NavigationSection> m_navigation;
    // Floor 11
    std::unique_ptr<OfflineStartSection> m_offlineStart;
    std::unique_ptr<RangePanelSection> m_rangePanel;
    // Floor 12
    std::unique_ptr<LiveSection> m_liveUpdates;
    // Floor 13 (a join from a link moves to the link's server)
    std::unique_ptr<LinksSection> m_links;
};

template <typename T> T CalendarModel::store(T& member, const T& value, Field field)
{
    T old = std::exchange(member, value);
    if constexpr (std::equality_comparable<T>) {
        if (old == member)
            return old;
    }
    markChanged(field);
    return old;
}

// The inputs of the derived values: constants, so a view's mask and the
// model's cache rule are one list.
inline constexpr CalendarModel::Changes CalendarModel::visibleEventsInputs { Field::Events, Field::Layers,
    Field::Workspaces, Field::HiddenCalendars, Field::OverlayHeld, Field::ShiftHeld, Field::OverlayLatched,
    Field::ShownStructures, Field::HoverStructures, Field::Edit, Field::StyleVersion };
inline constexpr CalendarModel::Changes CalendarModel::listedSpansInputs { Field::Layers, Field::Workspaces };
inline constexpr CalendarModel::Changes CalendarModel::ownSpansInputs { Field::Events };
