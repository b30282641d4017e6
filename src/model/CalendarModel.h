#pragma once

// CalendarModel: the application's single state object.
//
// Table of contents (each section names the file that implements it):
//   Observation: Changes, changed(), the setter helpers   CalendarModel.cpp
//   Core: stores, load state, caches, reloads, statics     CalendarModel.cpp
//   Start-up, launch state, minute timer                   CalendarModel+Launch.cpp
//   Sections: edit queue, undo history, live updates       EditQueue.cpp, UndoHistory.cpp,
//                                                          LiveUpdates.cpp
//   Sections with their commands, each reached through one accessor and
//   built on ModelSection: people and sharing (people())   PeopleSection.h
//   in-app notifications (notifications())                 NotificationsSection.h
//   Session and connection                                 CalendarModel+Session.cpp
//   Navigation state, commands and titles                  CalendarModel+Navigation.cpp
//   Width classes, sidebar and editor docking              CalendarModel+Width.cpp
//   Sheets, full-screen pages, Escape, toasts and tips     CalendarModel+Sheets.cpp
//   Edits-off gate, its notes and the Google check         CalendarModel+EditsOff.cpp, EditsGate.h
//   Availability overlay and picks (overlay())             OverlaySection.h, AvailabilityOverlay.cpp
//   Shown layers and peeks (peeks())                       PeeksSection.h
//   Visible events                                         CalendarModel+VisibleEvents.cpp
//   Local display preferences                              CalendarModel+Preferences.cpp
//   Server-synced display preferences                      CalendarModel+SyncedPrefs.cpp
//   Avoid-overlap setting                                  CalendarModel+AvoidOverlap.cpp
//   Calendar list and calendar choice (calendars())        CalendarsSection.h
//   Server data and structures                             CalendarModel+Structures.cpp
//   Edit state                                             CalendarModel+Editing.cpp
//   Edit target                                            CalendarModel+EditTarget.cpp
//   Settings drafts: keys, builders, saving                CalendarModel+SettingsDrafts.cpp,
//                                                          +SettingsSave.cpp, SettingsDraft.cpp
//   Grid draft and range state                             CalendarModel+GridDraft.cpp
//   Poll draft state                                       CalendarModel+PollDraft.cpp
//   Loading and refresh: load window, full load, reloads,  CalendarModel+LoadWindow.cpp,
//   view reload, reload after edits, change feed, account  +Loading.cpp, +Reload.cpp,
//   links, read-ahead and small loaders                    +ViewReload.cpp, +EditReload.cpp,
//                                                          +Feed.cpp, +Accounts.cpp,
//                                                          +ReadAhead.cpp
//   Edit queue: queue, wait, local edits, placeholders     CalendarModel+EditQueue.cpp, EditQueue.cpp
//   Sending the queue, refused edits, quitting             CalendarModel+Sending.cpp
//   Settling and layering                                  CalendarModel+Layering.cpp
//   Outbox file                                            CalendarModel+Outbox.cpp
//   Pending repeat changes, kept times                     CalendarModel+PendingRepeat.cpp,
//                                                          CalendarModel+KeptTimes.cpp, Occurrences.cpp
//   Members of later subsystems the core calls (minimal)   CalendarModel+Later.cpp
//   Drawing and edit rights, event references             CalendarModel+EditRights.cpp
//   Selection observer and the new-event draft             CalendarModel+Drafts.cpp
//   Drawing, moving and dropping drafts, picked ranges     CalendarModel+Drawing.cpp
//   Structure and booking-page commands, slot counts,      CalendarModel+StructureCommands.cpp,
//   page previews, the owner's own booking                 +PageCommands.cpp, +OwnBooking.cpp,
//                                                          StructureSaves.cpp
//   Workspace sections of the sidebar: group entries       CalendarModel+WorkspaceSidebar.cpp
//   Workspace and resource deletion questions              CalendarModel+WorkspaceQuestions.cpp
//   Undo engine, event and server undo steps, event        CalendarModel+Undo.cpp, +UndoSteps.cpp,
//   clipboard, multiple selection, poll undo steps         +ServerSteps.cpp, +Clipboard.cpp,
//                                                          +MultiSelect.cpp, +PollSteps.cpp
//
// Every stored property is declared here, grouped by feature. A tracked
// property has a getter, a setter and a field in `Changes`; setters store,
// mark the field when the value really changed, and then run the property's
// change effect with the old value. Plain properties notify no view.
//
// A derived value the model keeps (`visibleEvents`) names the fields it is
// made from in a constant beside it (`visibleEventsInputs`): a change of one
// drops the kept value, and a view that shows it observes that same mask. The
// stores the model owns (workspaces, people, the workbench, the notification
// feed) mark a field of their own when they change.
//
// Three values are type-wide rather than fields: the first weekday
// (`tolvaFirstWeekday`), the event text size (`eventTextSize::current`) and
// the pure-black dark ground (`Theme::blackDark`, set through `DisplayHost`).
// Code with no model at hand reads them where it is; the grid build takes them
// as arguments, so one build depends only on what it is given.

#include "base/Appearance.h"
#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Defaults.h"
#include "model/Ask.h"
#include "model/AvailabilityDialogs.h"
#include "model/CalendarEntry.h"
#include "model/DraftPreview.h"
#include "model/DraftReading.h"
#include "model/EditQueue.h"
#include "model/EditState.h"
#include "model/EditsGate.h"
#include "model/EventIdIndex.h"
#include "model/GridPick.h"
#include "model/IntersectionStatus.h"
#include "model/LaterTypes.h"
#include "model/LinkedBooking.h"
#include "model/LiveUpdates.h"
#include "model/ModelChanges.h"
#include "model/ModelHosts.h"
#include "model/ModelTask.h"
#include "model/NewPollQuestion.h"
#include "model/PendingRepeat.h"
#include "model/PollDraftRuns.h"
#include "model/RangeMessage.h"
#include "model/RangePanelState.h"
#include "model/RangeRow.h"
#include "model/ResourcePicksKept.h"
#include "model/Selection.h"
#include "model/ServerScope.h"
#include "model/SettingsDraft.h"
#include "model/SlotCount.h"
#include "model/StructureLayer.h"
#include "model/StructureSaves.h"
#include "model/TimeChoice.h"
#include "model/Tip.h"
#include "model/UndoHistory.h"
#include "model/ViewOptions.h"
#include "model/WorkbenchHolder.h"
#include "model/WorkspaceStore.h"
#include "net/AdminAPI.h"
#include "net/Connection.h"
#include "records/CalendarEvent.h"
#include "records/CalendarInfo.h"
#include "records/DisplayPrefs.h"
#include "records/EventDetail.h"
#include "records/EventRef.h"
#include "records/Length.h"
#include "records/Overview.h"
#include "records/Poll.h"
#include "records/PrivateLink.h"
#include "records/RepeatScope.h"
#include "records/Span.h"
#include "records/StructureSettings.h"
#include "shared/LiveStream.h"
#include "shared/TolvaNotify.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include <QCoroTask>

#include <coroutine>

#include <array>
#include <bit>
#include <chrono>
#include <concepts>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

class CalendarsSection;
class NotificationsSection;
class OverlaySection;
class PeeksSection;
class PeopleSection;
struct OverlayWeekReturn;

class CalendarModel final : public QObject {
    Q_OBJECT
    friend class ModelSection;

public:
    // ===== Observation (CalendarModel.cpp) =====

    /// The tracked properties, one field each (`model/ModelChanges.h`).
    using Field = ModelField;
    /// A set of tracked fields that changed.
    using Changes = ModelChanges;

    /// Calls `action` after every event-loop turn in which a field of `mask`
    /// changed, while `receiver` lives.
    QMetaObject::Connection observe(QObject* receiver, Changes mask, std::function<void()> action);
    /// Delivers the changes gathered so far now rather than at the end of the turn.
    void deliverChanges();

    // ===== Core (CalendarModel.cpp) =====

    /// Creates the model: see CalendarModel+Launch.cpp for the order of steps.
    /// `window` and `questions` may be installed later.
    explicit CalendarModel(QObject* parent = nullptr);
    ~CalendarModel() override;

    /// The identifier of a people-availability layer begins with this.
    static QString peopleLayerPrefix();
    /// Whether an error text only says that something was cancelled.
    static bool isCancellation(const QString& text);
    /// The text shown for a failure thrown by a server call.
    static QString failureText(std::exception_ptr failure);

    WorkspaceStore& workspaces() { return m_workspaces; }
    /// People and sharing: the store and its commands.
    PeopleSection& people() { return *m_people; }
    const PeopleSection& people() const { return *m_people; }
    WorkbenchHolder& bench() { return m_bench; }
    /// In-app notifications: the feed and its commands.
    NotificationsSection& notifications() { return *m_notifications; }
    Defaults& defaults() { return m_defaults; }

    void setWindow(WindowRequests* window) { m_window = window; }
    void setQuestions(Questions* questions) { m_questions = questions; }
    /// The questions installed, asked under the current server scope: a
    /// question up when the connection changes is taken down, and its answer
    /// never runs on against the next server (`ServerScope::questions`).
    Questions* questions() const { return m_scope.questions(); }
    /// The questions as installed, outside any scope.
    Questions* installedQuestions() const { return m_questions; }

    QHash<EventRef, EventDetail>& detailCache() { return m_detailCache; }
    QSet<EventRef>& detailAhead() { return m_detailAhead; }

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

    // ===== Start-up, launch state, minute timer (CalendarModel+Launch.cpp) =====

    /// Applies the items of a launch-state string ("OVState").
    void applyLaunchState(const QString& state);
    /// The launch-state string of this run: "-OVState <items>" on the command
    /// line, else "OVState" of the standard settings domain, else empty.
    static QString launchState(const QStringList& arguments);
    /// The minute timer's action: moves `pastBefore` to now when an event has
    /// ended since the last move.
    void passTime();

    // ===== Sections with state of their own (EditQueue, UndoHistory, LiveUpdates) =====
    // Each is owned by the model and reset by it when the connection changes;
    // the commands that work on them are the model's.

    /// The undo and redo stacks; their `version` is the tracked `undoVersion`.
    UndoHistory& undoHistory() { return m_undoHistory; }
    const UndoHistory& undoHistory() const { return m_undoHistory; }
    int undoVersion() const { return m_undoHistory.version(); }
    /// The edits on their way to the server, with the outbox lists and the held repeat change.
    EditQueue& editQueue() { return m_editQueue; }
    const EditQueue& editQueue() const { return m_editQueue; }
    /// The live stream, the change feed and the offline watch.
    LiveUpdates& liveUpdates() { return m_liveUpdates; }
    const LiveUpdates& liveUpdates() const { return m_liveUpdates; }
    /// The lines of structure saves and the age of page preview answers.
    StructureSaves& structureSaves() { return m_structureSaves; }
    /// The copied events; kept across connections, so copies may be pasted anywhere.
    QList<EventCopy> clipboard() const { return m_clipboard; }
    void setClipboard(const QList<EventCopy>& copies) { m_clipboard = copies; }

    // ===== Session and connection (CalendarModel+Session.cpp) =====

    std::optional<Connection> connection() const { return m_connection; }
    /// The scope of the current connection: a command takes it when it begins
    /// and reaches its server, questions and undo history only through it, so
    /// that nothing it does after a change of connection reaches the next server.
    const ServerScope& scope() const { return m_scope; }
    /// Assigning a different connection drops everything held for the old
    /// server and ends its scope.
    void setConnection(const std::optional<Connection>& connection);
    bool connectShown() const { return m_connectShown; }
    void setConnectShown(bool shown);
    /// The known server origins.
    QList<QUrl> servers() const;
    /// Switches to a known server when a key is stored for it.
    void useServer(const QUrl& server);
    /// Ends the session and moves to the next known server, or to none.
    void signOut();

    // ===== Navigation (CalendarModel+Navigation.cpp) =====

    static constexpr int maxDays = 21;
    static constexpr int menuDays = 10;
    static constexpr double minHourHeight = 24;
    static constexpr double maxHourHeight = 160;

    struct ViewBeforeDay {
        int days = 7;
        bool month = false;
    };
    struct DayKeyState {
        int key = 0;
        bool up = false;
        int count = 0;
    };
    using OverlayWeekReturn = ::OverlayWeekReturn;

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
    std::optional<QDateTime> miniMonth() const { return m_miniMonth; }
    void setMiniMonth(const std::optional<QDateTime>& month);
    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double height);
    int scrollKey() const { return m_scrollKey; }
    void setScrollKey(int key);
    /// The account's video-call (Zoom) connection; not the hour zoom, `zoom(factor)`.
    std::optional<AdminAPI::ZoomStatus> videoCallStatus() const { return m_videoCallStatus; }
    void setVideoCallStatus(const std::optional<AdminAPI::ZoomStatus>& status);
    /// 1 = Sunday ... 7 = Saturday.
    int firstWeekday() const { return m_firstWeekday; }
    void setFirstWeekday(int weekday);
    /// The calendar of every navigation computation: the system's zone and locale with weeks
    /// starting on `firstWeekday`, made anew on every read.
    Calendar calendar() const;
    std::optional<ViewBeforeDay> viewBeforeDay() const { return m_viewBeforeDay; }
    std::optional<DayKeyState> dayKeyState() const { return m_dayKey; }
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

    /// Scales `hourHeight` by `factor` within bounds, or back to the default.
    void zoom(std::optional<double> factor);

    QString title() const;
    QList<QDateTime> days() const;
    QList<QDateTime> monthDays() const;
    void step(int pages);
    void shift(int days);
    void go(const QDateTime& date);
    void goToToday();
    void showWeek();
    void showDays(int count);
    void toggleDay();
    void pressDayKey(int count);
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

    // ===== Sheets, full-screen pages, Escape, toasts, tips (CalendarModel+Sheets.cpp) =====

    std::optional<Sheet> sheet() const { return m_sheet; }
    void setSheet(const std::optional<Sheet>& sheet);
    std::optional<ManagedBooking> bookingToShow() const { return m_bookingToShow; }
    void setBookingToShow(const std::optional<ManagedBooking>& booking);
    std::optional<QString> linkToShow() const { return m_linkToShow; }
    void setLinkToShow(const std::optional<QString>& link);
    bool structureListShown() const { return m_structureListShown; }
    void setStructureListShown(bool shown);
    bool leaving() const { return m_leaving; }
    bool hasLeavingAction() const { return bool(m_leavingAction); }
    std::optional<Tip> tip() const { return m_tip; }
    void setTip(const std::optional<Tip>& tip);
    std::optional<QString> toast() const { return m_toast; }
    void setToast(const std::optional<QString>& toast);
    std::optional<QString> error() const { return m_error; }
    /// A text that only says something was cancelled is dropped at once.
    void setError(const std::optional<QString>& error);

    std::optional<FullScreenEditor> fullScreen() const;
    bool calendarCovered() const;

    void toggle(Sheet sheet);
    void closeFullScreen();
    /// Runs `action` now, or once the user has answered the question about an
    /// unsaved settings draft. `key` is the editor key of the destination.
    void leaveEditor(const std::optional<QString>& key, std::function<void()> action);
    void openStructure(const QString& id);
    void openPage(const QString& page, const QString& structure);
    void openPollEditor(const Poll& poll);
    void escape();
    void stayInEditor();
    bool leaveModes();
    void showToast(const QString& text);
    void copy(const QString& text, const QString& toast = QStringLiteral("Link Copied"));

    // ===== Edits-off gate, its notes and the Google check (CalendarModel+EditsOff.cpp) =====
    // Nothing changes on the server while it cannot be reached or while it
    // reports its Google link out of step. The state is the shared
    // `ServerReach`'s; the model passes its real changes on as `Offline` and
    // `GoogleLapse`.

    /// Whether the server is known to be unreachable: work that needs the
    /// server but changes nothing is skipped while it is.
    bool offline() const;
    /// Whether edits are off: while offline, or while Google is out of step.
    bool editsOff() const;
    /// The fields `editsOff` is made from; a view that reads it observes these.
    static const Changes editsOffInputs;
    /// The gate every editing command passes first, before any effect: while
    /// edits are off it shows why and answers true, and the command returns at
    /// once (no local change, undo step, modal, queued edit, request or callback).
    bool editsRefused();
    /// Shows "Offline — changes are off until you’re back" as the toast.
    void offlineNote();
    /// Shows why edits are off: the offline note while offline, else the Google note.
    void editsOffNote();
    /// Asks the server whether its link with Google is out of step and keeps
    /// the answer in `ServerReach`; no request without a connection or while
    /// offline. Never fails: a failed request changes nothing.
    QCoro::Task<void> checkGoogle();

    // ===== Later subsystems (CalendarModel+Later.cpp): minimal members the core calls =====

    /// Ends the selection.
    void closeSelection();
    void openPoll(const Poll& poll);
    static QString draftPoll() { return QStringLiteral("draft"); }

    // ===== Live stream and its reloads (CalendarModel+Live.cpp) =====
    // One stream per connection; notices of other clients reload what their
    // topics name, gathered 0.4 s into one read.

    /// Makes the stream of the current connection (once) and starts it;
    /// nothing without a connection or while offline.
    void startLive();
    /// Stops the live stream; with `forget`, drops it with its last event id.
    void stopLive(bool forget = false);
    /// Takes one notice: own changes reload at most the notifications.
    void heard(const LiveNotice& notice);
    /// The topics of `notice` to read: all of them, but only "notifications"
    /// of a notice this client caused (`clientId`) unless it names "all".
    static QSet<QString> liveTopicsTaken(const LiveNotice& notice, const QString& clientId);
    /// How long notices are gathered before they are read.
    static constexpr std::chrono::milliseconds liveGather { 400 };

private:
    void liveChanged(bool connected);
    QCoro::Task<void> gatherLive(ModelTask task);
    QCoro::Task<void> readLive();
    QCoro::Task<void> dropFreeResourcesLive();

public:
    // ===== Desktop reminders (CalendarModel+Reminders.cpp) =====

    /// Rebuilds the desktop reminders 5 s after the last call (a newer call
    /// replaces a waiting one) from the next 15 days of events; while the
    /// notifier helper is on, removes them instead. Returns at once.
    void scheduleReminders();
    static constexpr std::chrono::milliseconds remindersWait { 5000 };
    static constexpr int remindersDays = 15;
    /// What the reminders need of an event.
    static TolvaNotify::ReminderEvent forReminders(const CalendarEvent& event);

private:
    QCoro::Task<void> rebuildReminders(ModelTask task, AdminAPI api);
    QCoro::Task<void> applyReminders(ModelTask task, std::optional<QList<TolvaNotify::ReminderEvent>> wanted);
    struct RemindersChange {
        ModelTask task;
        /// None: remove them all.
        std::optional<QList<TolvaNotify::ReminderEvent>> wanted;
    };
    std::optional<RemindersChange> m_remindersNext;
    bool m_remindersApplying = false;

public:
    // ===== Offline start-up and the watch for the server (CalendarModel+Offline.cpp) =====

    /// Fills an empty model from the kept answers for `range`, before the
    /// first load asks the server. Never fails; nothing without kept overview.
    QCoro::Task<void> showKept(std::pair<QString, QString> range);
    /// Starts reading the kept copy's events of the load window on the
    /// thread pool (at start-up, while the window is built); `showKept`
    /// takes them when neither the window nor the kept copy has changed.
    void readKeptAhead();
    /// Lets a `showKept` that waits for that read go on now, waiting for the
    /// read if need be: the window calls it before its first showing, so
    /// the kept events are in place for its first frame. Otherwise the wait
    /// ends when the read does.
    void settleKeptAhead();
    /// While offline, asks the server itself every 15 s; its first answer
    /// reloads and sends the queued edits. At most one watch.
    void watchForServer();
    /// Reads a year of events and live listings from the server into the
    /// kept answers, at most every 20 hours per server. Returns at once.
    void readYearAhead();
    static constexpr std::chrono::seconds watchEvery { 15 };
    static constexpr std::chrono::seconds yearReadSpacing { 72000 };

private:
    QCoro::Task<void> watchLoop(ModelTask task);
    struct KeptAhead {
        QUrl origin;
        std::pair<QString, QString> range;
        quint64 generation = 0;
        QFuture<QList<CalendarEvent>> events;
    };
    std::optional<KeptAhead> m_keptAhead;
    struct KeptAheadWait;
    // The `showKept` waiting for the read begun at start-up, and that read.
    std::coroutine_handle<> m_keptWaiter;
    QFuture<QList<CalendarEvent>> m_keptWaitFor;
    void resumeKeptWaiter();

public:
    // ===== Links of the "tolva" scheme (CalendarModel+Links.cpp) =====

    /// Opens a day, a notification, an invitation or a join; anything else
    /// is ignored. Returns when the link's work is done.
    QCoro::Task<void> open(QUrl link);

private:
    /// The code or group of the join under way: the same link twice starts it once.
    static std::optional<QString> s_joining;

public:
    // ===== Edit target (CalendarModel+EditTarget.cpp) =====
    // What the editor column edits changes only through these, so unsaved
    // settings are asked about first.

    /// Sets the edit target, once an unsaved settings draft of the open editor is answered for.
    void setEdit(const std::optional<EditState>& edit);
    /// The structure the editor names; none when closed or when no structure has that id.
    std::optional<Structure> editStructure() const;
    /// Closes the editor, or opens the last edited structure (else the first one) in it.
    void toggleEdit();

    // ===== Settings drafts (CalendarModel+SettingsDrafts.cpp, +SettingsSave.cpp) =====
    // The settings editors gather their changes in the one `settingsDraft`,
    // tied by its key to the editor that made it; the editors show the drafted
    // values until the draft is saved or discarded.

    /// The key of the editor open now: a full-screen workspace or resource
    /// page, else the edit column's target; none when nothing is open.
    std::optional<QString> editorKey() const;
    /// The key the edit column has for `edit`.
    static std::optional<QString> editorKey(const std::optional<EditState>& edit);
    /// Whether the open editor has a draft.
    bool settingsDirty() const;
    /// The name of what the draft edits, for the unsaved-changes prompt; empty without one.
    QString settingsDraftName() const;
    /// Drops the draft and draws a drafted structure as saved again.
    void discardSettingsDraft();

    /// The value as the draft shows it, while the draft applies to it (its
    /// target, made in the editor open now); else the value unchanged.
    Structure drafted(const Structure& structure) const;
    Poll drafted(const Poll& poll) const;
    Workspace drafted(const Workspace& workspace) const;
    Resource drafted(const Resource& resource) const;

    /// An in-place edit of a JSON record.
    using JsonChange = std::function<void(QJsonObject&)>;
    /// Changes the structure's record in the draft of its open editor.
    void draftStructure(const QString& id, const JsonChange& change);
    /// Changes every page of the structure's record whose page id is `pageId`.
    void draftPage(const QString& structureId, const QString& pageId, const JsonChange& change);
    /// Sets (or, with none, removes) a field that is sent to the page itself.
    void draftPagePatch(const QString& structureId, const QString& pageId, const QString& field,
        const std::optional<QJsonValue>& value);
    /// Drafts changed settings of a created poll; values equal to the poll's own
    /// are dropped. False when the change was not taken (edits off, another
    /// editor open, a poll the model no longer has).
    bool draftPoll(const Poll& poll, const QJsonObject& changes);
    /// The poll with the settings applied, as the server would store them.
    static Poll applyingPollSettings(const QJsonObject& settings, const Poll& poll);
    /// Drafts a workspace field: `body` as sent, `change` the same edit of the workspace.
    void draftWorkspace(const QString& id, const QJsonObject& body, const SettingsDraft::WorkspaceChange& change);
    /// Drafts a resource field: `body` as sent, `change` the same edit of the resource.
    void draftResource(const QString& id, const QJsonObject& body, const SettingsDraft::ResourceChange& change);

    /// Sends the draft and shows its values as saved. Without a connection the
    /// draft stays and nothing is sent; what the server refuses comes back as a
    /// draft (unless a newer one exists) and leaves no undo step.
    void saveSettingsDraft();
    /// Answers the unsaved-changes prompt: saves or discards, then goes where the user was going.
    void confirmLeave(bool save);

private:
    /// The draft a structure change goes into: the open editor's, or a new
    /// one of the structure (not stored yet); none when the change is ignored.
    std::optional<SettingsDraft> structureDraft(const QString& id);
    /// Stores the draft, or none once it equals the saved record, and redraws
    /// when the drawn body changed.
    void settleStructureDraft(SettingsDraft draft, const QString& id, const std::optional<QJsonObject>& drawnBefore);
    /// The structure's layer drawn from `raw`, when the view has days to draw.
    void redrawStructure(const QString& id, const QJsonObject& raw);
    void saveStructureDraft(const SettingsDraft& draft);
    void savePollDraft(const SettingsDraft& draft);
    /// Puts a draft back after its save failed, unless a newer draft exists.
    void restoreDraft(const SettingsDraft& draft);

public:
    // ===== Workspaces: the store's reloads (CalendarModel+Workspaces.cpp; the state is WorkspaceStore's) =====

    /// Runs a workspace operation with the current connection's client in a
    /// task of its own and returns at once; a failure becomes `error`. The
    /// store is then reloaded over the load window, unless the connection
    /// changed meanwhile. Does nothing without a connection.
    void performWorkspaces(std::function<QCoro::Task<void>(AdminAPI)> operation);
    /// The same, awaited: answers whether the operation went through.
    QCoro::Task<bool> runWorkspaces(std::function<QCoro::Task<void>(AdminAPI)> operation);
    /// Reloads the store over the load window; nothing without a connection.
    QCoro::Task<void> reloadWorkspaces();
    /// Refreshes the structures of the view, then reloads the store, unless
    /// the connection changed meanwhile.
    QCoro::Task<void> reloadResources();

    // ===== Undo engine (CalendarModel+Undo.cpp; the state is UndoHistory's) =====
    // A command records the step that reverses the change it has just made;
    // undo and redo replay one step at a time in a task and stack what it gives back.

    /// Records the step that reverses a change just made (see `UndoHistory::record`).
    /// Only repeated saves of one thing pass a merging key.
    void record(const UndoStep& step, const std::optional<QString>& merging = std::nullopt);
    bool canUndo() const { return m_undoHistory.canUndo(); }
    bool canRedo() const { return m_undoHistory.canRedo(); }
    /// Shows "Undo <title>" and replays the newest undo step; its reverse goes on the redo stack.
    void undo();
    /// Shows "Redo <title>" and replays the newest redo step; its reverse goes on the undo stack.
    void redo();
    /// One step that runs `steps` one after another, last first.
    UndoStep group(const QList<UndoStep>& steps, const QString& name) const;
    /// One step that runs `steps` all at once; their reverses keep the list's order.
    UndoStep together(const QList<UndoStep>& steps, const QString& name) const;
    /// Runs `body` and records the steps recorded meanwhile as one: nothing for
    /// none, the step itself for one, `together` under `name` for more.
    QCoro::Task<void> asOneStep(QString name, std::function<QCoro::Task<void>()> body);
    /// The reference under which the event now lives (at most 50 aliases followed).
    EventRef current(const EventRef& ref) const;
    /// The first loaded event with the reference's calendar and event id.
    std::optional<CalendarEvent> event(const EventRef& ref) const;
    /// The availability listing that stands for the event, in `layers`, then `resourceLayers`.
    std::optional<Listings::Listing> listing(const EventRef& ref) const;

    // ===== Event undo steps (CalendarModel+UndoSteps.cpp) =====
    // Each step finds its event through `current` when it runs.

    using Times = std::pair<QDateTime, QDateTime>;
    /// Moves the event, now at `from`, to `to`.
    UndoStep moveStep(const EventRef& ref, const Times& from, const Times& to, const QString& name);
    /// Applies `apply`; nothing comes back when the change is refused.
    UndoStep changeStep(const EventRef& ref, const QString& name, const EventChange& apply, const EventChange& inverse);
    /// Deletes the event; its reverse makes it again from `snapshot`.
    UndoStep deleteStep(const EventRef& ref, const EventSnapshot& snapshot, const QString& name);
    /// Makes the event again on the server; the old reference becomes an alias of the new one.
    UndoStep createStep(const EventSnapshot& snapshot, const EventRef& replacing, const QString& name);
    /// "All-Day": makes the event all-day from day `first` up to day `after`.
    UndoStep allDayStep(const EventRef& ref, const QDateTime& first, const QDateTime& after);
    /// "All-Day": makes an all-day event timed.
    UndoStep timedStep(const EventRef& ref, const QDateTime& start, const QDateTime& end);
    /// "Calendar Change": moves the event to another calendar.
    UndoStep calendarStep(const EventRef& ref, const QString& calendarId);
    /// "Repeat": gives the event this title, these times and these repeat lines (none: no repetition).
    UndoStep repeatStep(const EventRef& ref, const QString& title, const QDateTime& start, const QDateTime& end,
        const QStringList& lines, const RepeatBack& back);
    /// The earlier values of `props` read from the event's detail, in the form
    /// the change takes; none without a detail or for a key it cannot read.
    static std::optional<QJsonObject> undoProps(const QJsonObject& props, const std::optional<EventDetail>& detail);

    // ===== Event clipboard (CalendarModel+Clipboard.cpp) =====

    /// The copy of one selected item; none for a draft, an item without a
    /// server event or one in a calendar that cannot be written.
    std::optional<EventCopy> copyOf(const Selection& selection) const;
    /// Copies the copyable selected items into the clipboard; false when none was.
    bool copySelection();
    /// Starts pasting the clipboard at the cursor, the last cursor or the pointer;
    /// false only when the clipboard is empty.
    bool paste();
    /// Starts making the copyable selected items again where they stand.
    void duplicateSelection();
    /// Makes one event per copy on the server, in order, and records one step.
    QCoro::Task<void> make(QList<EventCopy> copies, QString name = QStringLiteral("Paste"));

    // ===== Multiple selection and the edit cursor (CalendarModel+MultiSelect.cpp) =====

    /// Whether an item with this selection key is selected; a hashed lookup.
    bool isSelected(const QString& key) const { return m_selectedKeys.contains(key); }
    /// The picked items in order, then the primary selection.
    QList<Selection> allSelected() const;
    /// A grid item's selection key: its key up to the first "#".
    static QString selectionKey(const QString& itemKey);
    /// Adds a grid item to the selection, or takes it out. `item` is what the
    /// grid item shows; none for a mark, which is not selectable.
    void toggleSelect(const QString& itemKey, const std::optional<Selection::Item>& item, const QRectF& rect);
    /// Clears the selection and the picked range and puts the cursor on the
    /// nearest half hour of the date's day (23:30 at the latest).
    void placeCursor(const QDateTime& date);

    // ===== Poll and availability undo steps (CalendarModel+PollSteps.cpp) =====

    /// "Availability Change": puts the structure's raw settings back.
    UndoStep structureStep(const QString& id, const QJsonObject& raw);
    /// "Poll Change": saves `set` as the poll's settings.
    UndoStep pollStep(const QString& pollId, const QJsonObject& set, const QJsonObject& back);
    UndoStep pollTimeMoveStep(const QString& pollId, const QString& option, const Times& to, const Times& back,
        const QString& name = QStringLiteral("Move Time"));
    /// "Enable Times" or "Disable Times" (after `redo`): sends `key` with `ids`.
    UndoStep pollSwitchStep(const QString& pollId, const QString& key, const QStringList& ids, const QString& redo);
    /// "Add Time": removes the time the server made.
    UndoStep pollTimeRemoveStep(
        const QString& pollId, const QString& option, const QDateTime& start, const QDateTime& end);
    /// "Add Time": adds the time again; its reverse removes the option the server made.
    UndoStep pollTimeAddStep(const QString& pollId, const QDateTime& start, const QDateTime& end);
    /// "Fill Times": removes the times a fill made; its reverse fills again.
    UndoStep pollFillStep(const QString& pollId, const QStringList& ids);
    /// Puts the poll draft back, while the draft session (`mark`, `quick`) is the current one.
    UndoStep pollDraftStep(
        const Poll& poll, const QVariantMap& changes, bool quick, const QUuid& mark, const QString& name);
    /// The poll's current values of the settings keys, in the form the server takes.
    static QJsonObject pollValues(const Poll& poll, const QStringList& keys);
    /// Saves poll settings and, once saved, records their undo step. Throws the failure.
    QCoro::Task<void> savePollSettings(Poll poll, QJsonObject changes);
    /// Records the step that puts the poll draft back as it is now.
    void recordDraft(const QString& name, const std::optional<QString>& merging = std::nullopt);
    /// Puts a poll into `polls`: replaces the one with its id, or appends it.
    void replacePoll(const Poll& poll);

    // ===== Server undo steps (CalendarModel+ServerSteps.cpp) =====

    /// One server call made with the current connection's client.
    using ServerCall = std::function<QCoro::Task<void>(AdminAPI)>;
    /// A step that makes `undo` and gives back the step making `redo`.
    UndoStep serverStep(const QString& name, const ServerCall& undo, const ServerCall& redo);
    /// Runs `action`, and once it has succeeded records the step that runs `back`.
    void perform(const QString& name, const ServerCall& action, const ServerCall& back);
    /// Runs `operation` in a task with the current connection; a success
    /// refreshes the structures, a failure becomes the error text and then
    /// refreshes them too, so the views show the server's state again.
    void perform(const ServerCall& operation);

    // ===== Structure commands (CalendarModel+StructureCommands.cpp, the lines of saves in StructureSaves) =====
    // Each command that changes server data passes the edits-off gate and
    // needs a connection: without one it changes, records and sends nothing.
    // Its local change is made at once; its undo step is recorded once the
    // server has taken the change, so a refused change leaves nothing to undo.
    // After a success or a failure the structures are read again, so the
    // views show the server's state; a failure also becomes the error text.

    /// An edit of a structure's raw record, in place.
    using RawEdit = std::function<void(QJsonObject&)>;
    /// Edits the structure's raw record and saves it, with an "Availability
    /// Change" step; saves of one structure less than 1.5 s apart make one
    /// step. An edit that changes nothing records and sends nothing.
    void saveStructure(const QString& id, const RawEdit& change);
    /// `saveStructure`, answering once the server has taken the body (true) or not.
    QCoro::Task<bool> savingStructure(QString id, RawEdit change);
    /// Stores a structure's raw record and sends it; records no step. With
    /// `renameEvents` the server renames the events made from the structure
    /// too, and the whole range is loaded again.
    void putStructure(const QString& id, const QJsonObject& body, bool renameEvents = false);
    /// `putStructure`, answering whether the server took the body. Saves of
    /// one structure go out one at a time, in the order they were asked for.
    QCoro::Task<bool> sendStructure(QString id, QJsonObject body, bool renameEvents = false);
    /// Saves the full structure order as one undoable step named "Reorder".
    /// (The plain `setOrder` setter keeps its name.) No edits-off gate.
    void setOrderCommand(const QStringList& order);
    /// `setOrderCommand`, answering once the server has taken the order.
    QCoro::Task<bool> settingOrder(QStringList order);
    /// Moves a structure to the manual or automatic calendar: its order and
    /// mode saved as one step, "Make Whole" or "Make Divided".
    void switchMode(const QString& id, bool manual, const QStringList& order);
    /// Records the "New Availability" step of a structure just made: undone
    /// it is archived, redone restored. Sends nothing itself; no gate.
    void recordMade(const QString& id);
    /// Saves the name trimmed of spaces and tabs; a blank name does nothing.
    void renameStructure(const QString& id, const QString& name);
    /// Archives the structure ("Archive", undoable) or deletes it for good;
    /// its open editor closes at once.
    void removeStructure(const QString& id, bool permanently);
    /// Restores an archived structure ("Restore", undoable).
    void restoreStructure(const QString& id);
    /// `perform(name, action, back)`, answering whether the action succeeded.
    QCoro::Task<bool> performing(QString name, ServerCall action, ServerCall back);
    /// Applies a saved edit of structure `id` to the settings draft of that
    /// structure too, so the editor's unsaved values carry it.
    void carryIntoSettingsDraft(const QString& id, const RawEdit& change);
    /// Shows a failed server step: its text as the error, the structures
    /// read again, and the text again once they are.
    QCoro::Task<void> stepFailed(QString text);

    // ===== Booking-page commands, slot counts and page previews (CalendarModel+PageCommands.cpp) =====

    /// Sends one page change {key: value} as an undoable step named `name`. No gate.
    void setPage(
        const QString& structureId, const QString& pageId, const QString& key, bool value, const QString& name);
    /// Copies a page of the structure's record right after it, with a free
    /// slug and the title followed by " copy", and saves the record.
    void duplicatePage(const QString& structureId, const QString& pageId);
    /// Shows a drawing of a structure's availability in its layer over the
    /// laid-out days: its listings (when given) and open spans, and the
    /// edited page's slots (when given).
    void showDrawing(const QString& structureId, const std::optional<QList<Listings::Listing>>& listings,
        const QList<Span>& open, const std::optional<QList<Span>>& slots);
    /// Counts the bookable times of the live pages of one structure, or of
    /// all, for the coming year into `slotCounts`; six requests at a time.
    QCoro::Task<void> countSlots(std::optional<Structure> structure = std::nullopt);
    /// At most this many slot counts are asked for at once.
    static constexpr int slotCountsAtOnce = 6;
    /// Shows the page's bookable slots over the laid-out days as the page
    /// preview; an answer kept for the same first day and length is shown at once.
    void previewPage(const AdminPage& page, const QString& structureId, const std::optional<Length>& length);
    /// The key of a page preview's kept answer.
    static QString previewKey(
        const QString& structureId, const QString& slug, const QString& from, const std::optional<Length>& length);
    /// Forgets the kept answers of page previews: after a refresh of the
    /// structures, a change of connection, and a live notice about bookings
    /// or structures. Answers asked before are not kept.
    void forgetPagePreviews();

    // ===== The owner's own booking (CalendarModel+OwnBooking.cpp) =====
    // No edits-off gate: nothing of the model's data changes before the
    // server has taken the booking.

    /// Starts booking one of the owner's own pages from the calendar: closes
    /// the sheet, the editor, the selection and the poll draft and loads the
    /// page's slots for its default length. Leaves an editor with a settings draft first.
    void startBooking(const AdminPage& page, const QString& structureId);
    /// The form's length choice: a different length drops the chosen slot and loads the slots again.
    void setBookingLength(const Length& length);
    /// Chooses the slot starting less than 30 s from `start`; none when no slot does.
    void chooseBookingSlot(const QDateTime& start);
    /// Books the chosen slot; true once booked (the own booking ends, "Booked"
    /// shows, queued edits go out and the view is read again). A failure
    /// becomes the error text and keeps the booking as it was.
    QCoro::Task<bool> confirmBooking(QString name, QString email, QString phone, QString notes);
    /// Ends the own booking and turns its chosen slot into a selected new-event draft.
    void bookAsEvent();

    // ===== Bookings behind calendar events (CalendarModel+BookingEvents.cpp) =====
    // The actions return at once; their requests run in tasks nobody awaits,
    // and failures show as a toast.

    /// An event of a bookings calendar with an event id that holds no poll time.
    bool isBookingEvent(const CalendarEvent& event) const;
    /// A page booking the event listing carries: calendar "bookings" and a booking id.
    bool isListedBooking(const CalendarEvent& event) const;
    /// Deletes that page booking on the server without telling its client;
    /// once accepted every listed event of the booking goes and the model
    /// reloads. Returns once the request has ended.
    QCoro::Task<void> deleteListedBooking(CalendarEvent event);
    /// Finds the booking behind the event and opens it in the bookings
    /// manager: the listed page booking, the resource booking (by the event's
    /// reference, else by the workspace store), else a page booking of the
    /// event's day; "Booking not found" when none matches.
    void showBooking(const CalendarEvent& event);

    // ===== Resource bookings behind events (CalendarModel+LinkedBookings.cpp) =====

    /// The resource booking an own event links to by its "resourceLink"; none
    /// when the event is not loaded, the link is malformed or names no loaded resource.
    std::optional<LinkedBooking> linkedBooking(const EventRef& ref) const;
    /// Whether booking `resource` from `start` to `end` goes through at once:
    /// the user may book it and its free spans (with `keeping`, the span the
    /// changed booking holds now) cover the span without a gap. No connection,
    /// a visitor and a failed availability check all answer false: only a
    /// change known to go through is worded as one.
    QCoro::Task<bool> booksDirectly(Resource resource, QDateTime start, QDateTime end, std::optional<Span> keeping);
    /// The workspace resource whose location text is `location`.
    std::optional<Resource> resourceFor(const QString& location) const;

    // ===== Questions before resource-booking changes (CalendarModel+BookingQuestions.cpp) =====
    // Each answers true when the change may go ahead: the action was pressed,
    // or there was nothing to ask. A dismissed question answers false.

    /// Shows a question through the window's questions.
    QCoro::Task<bool> confirm(Ask ask);
    /// "Tue, Dec 15, 09:00–10:00": the start's day and the two times of day.
    QString askWhen(const QDateTime& start, const QDateTime& end) const;
    /// The member who made the booking ("The booker" when unnamed); none without a member.
    std::optional<QString> bookerName(const EventBooking& booking) const;
    /// The one who approves bookings of the resource: its workspace, else the resource itself.
    QString approver(const Resource& resource) const;
    QCoro::Task<bool> askToBook(Resource resource, QDateTime start, QDateTime end);
    QCoro::Task<bool> askToMoveBooking(EventRef ref, QDateTime start, QDateTime end);
    QCoro::Task<bool> askToRemove(EventRef ref);
    QCoro::Task<bool> askToUnbook(EventRef ref);
    QCoro::Task<bool> askToRestate(EventBooking booking, CalendarEvent of, BookingState to);
    /// Always asks, whether or not bookings are involved.
    QCoro::Task<bool> askToMoveCalendar(QList<EventRef> refs, QString calendarId);

    // ===== Own booking from an event (CalendarModel+BookFromEvent.cpp) =====

    /// A timed event of a writable, non-availability calendar that holds no
    /// poll time, while some structure has a live page.
    bool canBook(const CalendarEvent& event) const;
    /// The default page for a span: a layer listing overlapping it, the last
    /// page booked from an event, the last edited structure, the first bookable one.
    std::optional<std::pair<QString, AdminPage>> bookingPage(const QDateTime& start, const QDateTime& end) const;
    /// Starts an own booking of the event's span on the default page and fills
    /// in the guest from the event's detail. An unsaved settings draft is
    /// asked about first; the booking started after the answer is this one.
    void startBooking(const CalendarEvent& from);
    /// Starts an own booking of the edited page's slot with the key
    /// ("slot-" + its start's whole seconds since 1970).
    void startBooking(const QString& slotKey);
    /// Every live page as ("<structure id>/<page stable id>", label).
    QList<std::pair<QString, QString>> bookingPages() const;
    /// Moves the own booking to another live page, keeping its span and guest.
    void setBookingPage(const QString& id);
    /// Books the own booking made from an event for its guest; on success the
    /// page is remembered, the own booking ends, the event is deleted and the
    /// view reloads. A failure becomes the error text and keeps the booking.
    QCoro::Task<bool> confirmEventBooking(QString name, QString email, QString phone, QString notes, QString location);

    // ===== Loading and refresh =====
    // Every run takes the connection it began with and writes nothing once
    // the model's connection is another one.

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
    /// The view reload's merge: what lies wholly outside [first, after) stays
    /// in its order (touching an edge counts as outside), the fetched copies follow.
    static QList<CalendarEvent> viewMerge(const QList<CalendarEvent>& held, const QList<CalendarEvent>& fetched,
        const QDateTime& first, const QDateTime& after);
    /// The same for layers: a held layer whose structure was not fetched goes,
    /// the others keep their listings and open spans outside the view; new
    /// layers are appended. Not yet ordered.
    static QList<StructureLayer> viewMerge(const QList<StructureLayer>& held, const QList<StructureLayer>& fetched,
        const QDateTime& first, const QDateTime& after);
    /// Reads the view back after edits reached the server: once 400 ms after
    /// a burst, and again 3 s later.
    QCoro::Task<void> reloadAfterEdit(bool structures);

    // ---- Change feed (CalendarModel+Feed.cpp, on the state in LiveUpdates) ----

    /// Starts the feed's loop unless it runs.
    void followChanges();
    /// One pass of the feed over the laid-out days.
    QCoro::Task<void> syncFeed();

    // ---- Account links (CalendarModel+Accounts.cpp) ----

    /// Google is linked but lacks one of the server's own calendars.
    bool lacksOwnCalendars() const;
    QCoro::Task<void> reloadGoogle();
    QCoro::Task<void> reloadICloud();
    /// Reads the video-call (Zoom) link into `videoCallStatus`.
    QCoro::Task<void> readZoom();
    /// Throws the failure; the password goes only into the request.
    QCoro::Task<void> connectICloud(QString username, QString password);
    QCoro::Task<void> disconnectICloud();
    QCoro::Task<void> createOwnCalendars();
    /// Opens the server's Zoom connection page in the browser.
    void connectZoom();
    /// Hands an address to the window, which opens it in the browser.
    void openAddress(const QUrl& address);
    /// Whether an address from the server may go to the desktop's URL handler.
    static bool openable(const QUrl& address);

    // ---- Read-ahead, private links, booking slots (CalendarModel+ReadAhead.cpp) ----

    /// Fetches an event's detail in the background, once.
    void readAhead(const EventRef& ref);
    QCoro::Task<void> loadPrivateLinks();
    QCoro::Task<void> loadBookingSlots();
    // ===== Edit queue: queue, wait, local edits, placeholders (CalendarModel+EditQueue.cpp) =====

    /// The queue is sent this long after the last edit.
    static constexpr std::chrono::milliseconds editWait { 1000 };
    /// Queues a change of an event: merged into the last queued edit when both
    /// are plain changes of the event with the same scope; restarts the edit wait.
    void queueChange(const EventRef& ref, const std::optional<QString>& title, const std::optional<QDateTime>& start,
        const std::optional<QDateTime>& end, const std::optional<QStringList>& recurrence,
        const QJsonObject& props = {}, std::optional<RepeatScope> scope = std::nullopt, bool notify = false);
    /// Queues a deletion, dropping the event's queued plain changes; restarts the edit wait.
    void queueDelete(const EventRef& ref, std::optional<RepeatScope> scope = std::nullopt);
    /// Whether the server's copy of the event is about to change: an edit of it
    /// (by event id) is queued or being sent, or the held repeat change covers it.
    bool editsWaiting(const EventRef& ref) const;
    /// Changes (or with `remove`, removes) the loaded copies of the event and
    /// the listings that show it.
    void applyLocally(const EventRef& ref, bool remove = false, const std::function<void(CalendarEvent&)>& change = {},
        const std::function<void(Listings::Listing&)>& listing = {});
    /// Changes the other loaded occurrences of the edited occurrence's series
    /// that `scope` covers (`following`: from its current start on).
    void applyToSeries(
        const EventRef& ref, std::optional<RepeatScope> scope, const std::function<void(CalendarEvent&)>& change);
    /// How long a placeholder of a new event is kept at most.
    static constexpr std::chrono::seconds madeFor { 30 };
    /// Shows a new event at once as a placeholder; its local id.
    QUuid showMade(const QString& calendarId, const QString& title, const QDateTime& start, const QDateTime& end,
        const std::optional<QString>& colorId, bool allDay = false);
    /// Keeps the placeholder `id` for `madeFor` from now.
    void holdMade(const QUuid& id);
    /// Shows a placeholder listing on the first layer whose structure makes
    /// events named `title` in the availability calendar `calendar`.
    void showListing(const QString& calendar, const QString& title, const QDateTime& start, const QDateTime& end);
    /// The server made the placeholder's event: its mark goes, and a single
    /// event takes the server's ids and settles.
    void madeAs(const QUuid& id, const std::optional<EventRef>& ref, bool repeating = false);

    // ===== Sending the queue, refused edits, quitting (CalendarModel+Sending.cpp) =====

    /// A passing failure is tried again this long after it.
    static constexpr std::chrono::milliseconds retryWait { 10'000 };
    /// Sends the queued edits, one request each, in queue order (after a send
    /// already under way); true when the server accepted at least one.
    QCoro::Task<bool> sendQueued();
    /// Sends the queue and reloads after accepted edits.
    QCoro::Task<void> flushEdits();
    /// Whether a failed send is worth trying again (the transport's own
    /// failures, an unreachable server, a refused sign-in, a Google lapse).
    static bool worthRetrying(const std::exception_ptr& failure);
    /// The edits the server refused, kept aside (tracked: `StuckEdits`).
    const QList<QueuedEdit>& stuckEdits() const { return m_editQueue.stuckEdits(); }
    /// Puts the refused edits at the front of the queue and sends it.
    void retryStuckEdits();
    /// Drops the refused edits for good.
    void discardStuckEdits();
    /// Queues a held repeat change and sends the queue now (quit, deactivation).
    QCoro::Task<void> flushForQuit();
    /// Whether edits are queued or a repeat change is held.
    bool hasUnsentEdits() const;

    // ===== Settling and layering (CalendarModel+Layering.cpp) =====

    /// How long an accepted edit's copy is shown at most.
    static constexpr std::chrono::seconds settleFor { 20 };
    /// The server accepted an edit of the event: its current copy (none when
    /// gone) is shown until the server agrees, at most `settleFor`.
    void settle(const EventRef& ref);
    /// The server's events with the queued, sending and settling edits and the
    /// placeholders laid over them; prunes settling copies and placeholders.
    QList<CalendarEvent> layered(const QList<CalendarEvent>& server);
    /// One event's detail with its queued and sending changes laid over it.
    EventDetail layered(const EventDetail& detail, const EventRef& ref) const;
    /// Fresh layers with the model's own listings of edited events kept.
    QList<StructureLayer> keepingQueued(const QList<StructureLayer>& fresh) const;
    /// Lays one edit over a copy of a server event.
    static void apply(const QueuedEdit& edit, CalendarEvent& event, const QList<CalendarInfo>& calendars);
    /// The series an event id belongs to: its first non-empty part before "_".
    static QString seriesId(const QString& eventId);

    // ===== Outbox file (CalendarModel+Outbox.cpp) =====

    /// Writes the three edit lists to the current server's outbox, or removes
    /// it when all are empty; only once the outbox has been read back.
    void saveOutbox();
    /// Reads the outbox back once per connection: stuck edits replace the
    /// stuck list, waiting ones go before the queue and are sent.
    void restoreOutbox();
    /// The current server's outbox file (creating the support folder); none
    /// without a connection.
    std::optional<QString> outboxFile() const;
    /// "outbox-<server>.json": the host, with scheme and port unless https on its default port.
    static QString outboxName(const QUrl& origin);

    // ===== Pending repeat changes, kept times (CalendarModel+PendingRepeat.cpp, +KeptTimes.cpp) =====

    /// A held repeat change is queued this long after the last related edit.
    static constexpr std::chrono::milliseconds repeatHold { 3500 };
    /// Replaces the occurrences the held change covers by its shown copies.
    void layOutPending();
    /// Starts the hold anew: the held change is sent `repeatHold` from now.
    void holdPending();
    /// Takes the held change out and queues it as one edit on the current
    /// server; without a connection it is dropped (there is no server to send
    /// it to). A change of connection queues it on the old server first.
    void sendPending();
    /// The kept times of an event made all-day, placed on `day`.
    std::optional<std::pair<QDateTime, QDateTime>> keptTimes(
        const std::optional<QString>& eventId, const QDateTime& day) const;
    /// The kept lengths in seconds by event id.
    QHash<QString, double> keptLengths() const;

    // ===== Availability overlay and picks (OverlaySection.h) =====

    /// The overlay, its keys and picks, and their commands.
    OverlaySection& overlay() { return *m_overlay; }
    const OverlaySection& overlay() const { return *m_overlay; }

    // ===== Shown layers and peeks (PeeksSection.h); visible events (CalendarModel+VisibleEvents.cpp) =====

    /// The layers the calendar shows and the peeks over it.
    PeeksSection& peeks() { return *m_peeks; }
    const PeeksSection& peeks() const { return *m_peeks; }

    /// The events the snapshot and the month view draw, in the order of `events`.
    /// Kept until a field of `visibleEventsInputs` changes.
    QList<CalendarEvent> visibleEvents() const;
    /// The fields `visibleEvents` is made from: a change of any of them drops
    /// the kept answer, and a view that draws the events observes these.
    static const Changes visibleEventsInputs;

    // ===== Local display preferences (CalendarModel+Preferences.cpp) =====

    void setDisplayHost(DisplayHost* host) { m_displayHost = host; }
    qint64 styleVersion() const { return m_styleVersion; }
    ::EventTextSize eventTextSize() const { return m_eventTextSize; }
    void setEventTextSize(::EventTextSize size);
    bool blackDark() const { return m_blackDark; }
    void setBlackDark(bool on);
    /// The window's light ground, as the theme paints it.
    static constexpr bool lightGround = ::appearance::lightGround;
    bool translucentSidebar() const { return m_translucentSidebar; }
    void setTranslucentSidebar(bool on);
    bool extraRoundedCorners() const { return m_extraRoundedCorners; }
    void setExtraRoundedCorners(bool on);
    AppAppearance appearance() const { return m_appearance; }
    void setAppearance(AppAppearance appearance);
    bool gridOverEvents() const;
    void setGridOverEvents(bool on);

    EventStyle style(StyleContext context) const;
    void setStyle(EventStyle style, StyleContext context);
    /// How the layer `id` is drawn; people layers always as a marquee.
    StructureDisplay display(const QString& id) const;
    static StructureDisplay defaultDisplay(const std::optional<Structure>& structure);
    void setDisplay(StructureDisplay display, const QString& id);
    bool bookingsAsMarquee(const QString& resourceId) const;
    void setBookingsAsMarquee(bool on, const QString& resourceId);

    // ===== Server-synced display preferences (CalendarModel+SyncedPrefs.cpp) =====

    QSet<QString> hiddenCalendars() const { return m_hiddenCalendars; }
    void setHiddenCalendars(const QSet<QString>& ids);
    QSet<QString> sidebarHidden() const { return m_sidebarHidden; }
    void setSidebarHidden(const QSet<QString>& ids);
    QSet<QString> hiddenStructures() const { return m_hiddenStructures; }
    void setHiddenStructures(const QSet<QString>& ids);
    QStringList calendarOrder() const { return m_calendarOrder; }
    void setCalendarOrder(const QStringList& ids);
    bool hiddenFolded() const { return m_hiddenFolded; }
    void setHiddenFolded(bool folded);

    void hideInSidebar(const QString& id, bool hidden);
    /// Shows or hides one availability layer; showing a marquee layer hides the other marquee layers.
    void setShown(bool shown, const QString& id);
    /// Schedules sending the record to the current server, 1 s after the last change.
    void displayPrefsChanged();
    /// The record as it would be sent now.
    DisplayPrefs displayPrefs() const;
    /// Settles the local values with the server's record. Never throws.
    QCoro::Task<void> readDisplayPrefs(AdminAPI api);
    /// Whether a send is waiting or under way.
    bool displayPrefsSending() const { return m_displayPrefsSend.has_value(); }
    /// Sends a waiting record now rather than after its wait (at quit, and
    /// before the connection changes); finishes when it has been answered.
    QCoro::Task<void> flushDisplayPrefs();
    /// Whether the last send of the record to `origin` failed.
    bool displayPrefsUnsent(const QUrl& origin) const;

    // ===== Avoid-overlap setting (CalendarModel+AvoidOverlap.cpp) =====

    StructureSettings::CalendarIds avoidOverlap() const { return m_avoidOverlap; }
    /// Stores the shown value only; the user's choice goes through `setAvoidOverlap`.
    void assignAvoidOverlap(const StructureSettings::CalendarIds& ids);
    /// The user's choice: shown at once and saved; saves run one after another.
    void setAvoidOverlap(const StructureSettings::CalendarIds& ids);
    QCoro::Task<void> readAvoidOverlap(AdminAPI api);
    bool dodgeable(const CalendarInfo& calendar) const;
    void dropUndodgeable();
    /// Whether a save of the setting is waiting or under way.
    bool avoidOverlapSaving() const { return m_avoidSaving; }

    // ===== Calendar list and calendar choice (CalendarsSection.h) =====

    /// The account's calendars, the calendar choice and the calendar commands.
    CalendarsSection& calendars() { return *m_calendars; }
    const CalendarsSection& calendars() const { return *m_calendars; }

    // ===== Server data and structures (CalendarModel+Structures.cpp) =====

    std::optional<Overview> overview() const { return m_overview; }
    void setOverview(const std::optional<Overview>& overview);
    QHash<QString, QJsonObject> rawStructures() const { return m_rawStructures; }
    void setRawStructures(const QHash<QString, QJsonObject>& raw);
    QStringList order() const { return m_order; }
    void setOrder(const QStringList& order);
    QStringList linksOrder() const { return m_linksOrder; }
    void setLinksOrder(const QStringList& order);
    QList<CalendarEvent> events() const { return m_events; }
    void setEvents(const QList<CalendarEvent>& events);
    QList<StructureLayer> layers() const { return m_layers; }
    void setLayers(const QList<StructureLayer>& layers);
    QList<Poll> polls() const { return m_polls; }
    void setPolls(const QList<Poll>& polls);
    QList<PrivateLink> privateLinks() const { return m_privateLinks; }
    void setPrivateLinks(const QList<PrivateLink>& links);
    QList<Span> pageSlots() const { return m_pageSlots; }
    void setPageSlots(const QList<Span>& slots);
    QHash<QString, SlotCount> slotCounts() const { return m_slotCounts; }
    void setSlotCounts(const QHash<QString, SlotCount>& counts);
    std::optional<QString> newSlotsFor() const { return m_newSlotsFor; }
    void setNewSlotsFor(const std::optional<QString>& id);
    std::optional<QString> hoveredStructureId() const { return m_hoveredStructureId; }
    void setHoveredStructureId(const std::optional<QString>& id);
    std::optional<QString> draftStructure() const { return m_draftStructure; }
    void setDraftStructure(const std::optional<QString>& id);

    /// The structures that are not deleted, in display order.
    QList<Structure> structures() const;
    std::optional<Structure> structure(const std::optional<QString>& id) const;
    /// The account's own, not archived structures whose availability lives in `calendarId`.
    QList<Structure> structuresUnder(const QString& calendarId) const;
    QList<Poll> polls(const Structure& structure) const;
    void touchedStructureEvent(const EventRef& ref);

    // ===== Edit state (CalendarModel+Editing.cpp) =====

    std::optional<EditState> edit() const { return m_edit; }
    /// Assigns the edit target directly (its change effect runs); commands go through `setEdit`.
    void assignEdit(const std::optional<EditState>& edit);
    std::optional<QString> lastStructureId() const { return m_lastStructureId; }
    void setLastStructureId(const std::optional<QString>& id);
    std::optional<SettingsDraft> settingsDraft() const { return m_settingsDraft; }
    void setSettingsDraft(const std::optional<SettingsDraft>& draft);
    std::optional<QRectF> markToolbar() const { return m_markToolbar; }
    void setMarkToolbar(const std::optional<QRectF>& rect);
    void placeMarkToolbar(const std::optional<QRectF>& rect);
    QSet<QString> selectedOptions() const { return m_selectedOptions; }
    void setSelectedOptions(const QSet<QString>& options);
    std::optional<QString> activeStructure() const { return m_activeStructure; }
    void setActiveStructure(const std::optional<QString>& id);
    std::optional<OwnBooking> ownBooking() const { return m_ownBooking; }
    void setOwnBooking(const std::optional<OwnBooking>& booking);
    std::optional<Length> editLength() const { return m_editLength; }
    void setEditLength(const std::optional<Length>& length);
    RGB editColor() const;
    bool drafting() const;

    // ===== Grid draft and range state (CalendarModel+GridDraft.cpp) =====

    std::optional<Selection> selection() const { return m_selection; }
    void setSelection(const std::optional<Selection>& selection);
    QList<Selection> picked() const { return m_picked; }
    void setPicked(const QList<Selection>& picked);
    std::optional<DraftPreview> draftPreview() const { return m_draftPreview; }
    void setDraftPreview(const std::optional<DraftPreview>& preview);
    bool draftStartsAllDay() const { return m_draftStartsAllDay; }
    void setDraftStartsAllDay(bool allDay);
    bool draftUnplaced() const { return m_draftUnplaced; }
    void setDraftUnplaced(bool unplaced);
    std::optional<DraftMove> draftMove() const { return m_draftMove; }
    void setDraftMove(const std::optional<DraftMove>& move);
    std::optional<QString> draftInEditor() const { return m_draftInEditor; }
    void setDraftInEditor(const std::optional<QString>& id) { m_draftInEditor = id; }
    std::optional<QString> draftFallbackTitle() const { return m_draftFallbackTitle; }
    void setDraftFallbackTitle(const std::optional<QString>& title) { m_draftFallbackTitle = title; }
    std::optional<QString> draftTyped() const { return m_draftTyped; }
    void setDraftTyped(const std::optional<QString>& text) { m_draftTyped = text; }
    /// The typed text when there is some; always clears it.
    std::optional<QString> takeDraftTyped();
    QStringList placeNames() const { return m_placeNames; }
    QHash<QString, QString> peopleByName() const { return m_peopleByName; }
    std::optional<GridReveal> reveal() const { return m_reveal; }
    void setReveal(const std::optional<GridReveal>& reveal);
    QHash<QString, Span> dropped() const { return m_dropped; }
    void setDropped(const QHash<QString, Span>& dropped);
    std::optional<QDateTime> editCursor() const { return m_editCursor; }
    void setEditCursor(const std::optional<QDateTime>& cursor);
    std::optional<QDateTime> pasteAt() const { return m_pasteAt; }
    void setPasteAt(const std::optional<QDateTime>& at) { m_pasteAt = at; }
    std::optional<QDateTime> pointerTime() const { return m_pointerTime; }
    void setPointerTime(const std::optional<QDateTime>& at) { m_pointerTime = at; }
    /// Where a paste lands: the cursor, else the last cursor, else the pointer.
    std::optional<QDateTime> pasteTarget() const;
    QList<PickedRange> editRanges() const { return m_editRanges; }
    /// Picking ranges clears the cursor and the selection.
    void setEditRanges(const QList<PickedRange>& ranges);
    /// The current picked range: the last of `editRanges`.
    std::optional<PickedRange> editRange() const;
    /// Replaces every picked range by one timed range, or none.
    void setEditRange(const std::optional<PickedRange>& range);
    bool editRangeAllDay() const;
    void setEditRangeAllDay(bool allDay);
    std::optional<QRectF> editRangeRect() const { return m_editRangeRect; }
    void setEditRangeRect(const std::optional<QRectF>& rect) { m_editRangeRect = rect; }
    std::optional<QString> rangeDraftKey() const { return m_rangeDraftKey; }
    void setRangeDraftKey(const std::optional<QString>& key) { m_rangeDraftKey = key; }

    // ===== Poll draft state (CalendarModel+PollDraft.cpp) =====

    std::optional<Poll> pollDraft() const { return m_pollDraft; }
    /// Options that have started are disabled as the draft is stored.
    void setPollDraft(const std::optional<Poll>& draft);
    std::optional<QUuid> pollDraftMark() const { return m_pollDraftMark; }
    void setPollDraftMark(const std::optional<QUuid>& mark) { m_pollDraftMark = mark; }
    bool pollDraftQuick() const { return m_pollDraftQuick; }
    void setPollDraftQuick(bool quick) { m_pollDraftQuick = quick; }
    QList<EventRef> pollDraftSources() const { return m_pollDraftSources; }
    void setPollDraftSources(const QList<EventRef>& sources) { m_pollDraftSources = sources; }
    QHash<QString, RGB> quickPollColors() const { return m_quickPollColors; }
    void setQuickPollColors(const QHash<QString, RGB>& colors);
    QVariantMap pollDraftChanges() const { return m_pollDraftChanges; }
    void setPollDraftChanges(const QVariantMap& changes) { m_pollDraftChanges = changes; }
    std::optional<Span> pollDraftWithin() const { return m_pollDraftWithin; }
    /// Stores the window without reloading the slots (see `setPollDraftWithin`).
    void storePollDraftWithin(const std::optional<Span>& within);
    QList<Span> pollDraftWindows() const { return m_pollDraftWindows; }
    void setPollDraftWindows(const QList<Span>& windows) { m_pollDraftWindows = windows; }
    QSet<QString> pollDraftOutside() const { return m_pollDraftOutside; }
    void setPollDraftOutside(const QSet<QString>& ids) { m_pollDraftOutside = ids; }
    bool pollDraftFromSlots() const { return m_pollDraftFromSlots; }
    void setPollDraftFromSlots(bool fromSlots) { m_pollDraftFromSlots = fromSlots; }
    std::optional<qint64> pollDraftAskedMinutes() const { return m_pollDraftAskedMinutes; }
    void setPollDraftAskedMinutes(std::optional<qint64> minutes) { m_pollDraftAskedMinutes = minutes; }

    // ===== Drawing and edit rights (CalendarModel+EditRights.cpp) =====
    // Pure reads that the grid's picture asks for every item: no allocation
    // beyond what a result owns.

    /// Whether drawing on empty grid time is allowed now.
    bool canDraw() const;
    /// Whether a click on empty grid time picks a time range.
    bool clickPicksTime() const;
    /// The drawing permission the grid picture carries beside `canDraw`.
    bool canDrawUnheld() const;
    /// The server event a listing of an availability layer stands for.
    std::optional<EventRef> ref(const Listings::Listing& listing) const;
    /// Whether the event may be moved or resized on the grid; all-day events
    /// only when asked for the all-day lane.
    bool editable(const CalendarEvent& event, bool allDay = false) const;
    /// Whether the blocks of a structure's (or layer's) availability may be moved on the grid.
    bool editable(const QString& structureId) const;

    // ===== Selection observer and the new-event draft (CalendarModel+Drafts.cpp) =====

    /// Makes `draftPreview` into an event: a creation through `commit`, after
    /// the question about booking a resource named by its location.
    void makeDraft();
    /// Leaves a draft drawn while the editor of availability `structureId` was
    /// open: asks "Save new event?" and makes, drops or reselects it.
    void leaveEditorDraft(const Selection& left, const QString& structureId);

    // ===== Drawing, moving and dropping drafts, picked ranges (CalendarModel+Drawing.cpp) =====

    /// The user drew a span on empty timed grid: a draft, or an availability
    /// block at once while an availability with a calendar is picked.
    void draw(const QDateTime& start, const QDateTime& end, const QRectF& rect);
    /// The user drew across the days of the all-day row, `through` the last one
    /// (none for a single day).
    void drawAllDay(const QDateTime& first, const std::optional<QDateTime>& through, const QRectF& rect);
    /// The user dragged the selected draft to other times.
    void moveDraft(const QDateTime& start, const QDateTime& end);
    /// A title dragged in from outside was dropped on the grid: created at once
    /// in the default calendar.
    void drop(const QString& title, const QDateTime& start, const QDateTime& end, bool allDay = false);
    /// Picks the whole days from the day of `first` up to the day of `after`.
    void pickDays(const QDateTime& first, const QDateTime& after, bool adding = false);
    /// Picks a span; with `adding` it joins the ranges already picked.
    void pickRange(const Span& range, bool allDay = false, bool adding = false);

    // ===== Grid edits and event changes =====
    // (CalendarModel+Commit.cpp, +Deletion.cpp, +EventChanges.cpp, +RepeatChange.cpp, +SelectedMoves.cpp)
    // Every change of an existing event passes the gates in its own order:
    // edits off, the held repeat change, the repeat scope, the booking
    // questions; then it changes the local copies, records its undo step and
    // queues the change.

    /// A finished gesture on the grid: an event moved or resized, or a new
    /// event made from a drawn range, a dropped text or a saved draft.
    struct GridEdit {
        /// The event `ref` is to span from `start` to `end`.
        struct Move {
            EventRef ref;
            QDateTime start;
            QDateTime end;
        };
        /// A new event with this span and title in `calendarId` (none: the
        /// default calendar). "colorId" and "allDay" in `props` dress the
        /// placeholder; everything goes to the server as it is.
        struct Create {
            QDateTime start;
            QDateTime end;
            QString title;
            std::optional<QString> calendarId;
            std::optional<QStringList> recurrence;
            QJsonObject props;
            /// The draft the creation was made from, given back when it fails
            /// (else one is made from the fields above).
            std::optional<DraftPreview> draft;
        };
        std::variant<Move, Create> kind;

        GridEdit(Move move)
            : kind(std::move(move))
        {
        }
        GridEdit(Create create)
            : kind(std::move(create))
        {
        }
        static GridEdit move(const EventRef& ref, const QDateTime& start, const QDateTime& end)
        {
            return GridEdit { Move { ref, start, end } };
        }
        static GridEdit create(const QDateTime& start, const QDateTime& end, const QString& title,
            const std::optional<QString>& calendarId, const std::optional<QStringList>& recurrence = std::nullopt,
            const QJsonObject& props = {})
        {
            return GridEdit { Create { start, end, title, calendarId, recurrence, props, std::nullopt } };
        }
        const Move* asMove() const { return std::get_if<Move>(&kind); }
        const Create* asCreate() const { return std::get_if<Create>(&kind); }
    };

    /// Applies a grid edit: a move goes through the edit queue, a creation
    /// straight to the server behind a placeholder. `recording`: a move
    /// records its undo step; `asking`: a move of a resource booking asks first.
    QCoro::Task<void> commit(GridEdit edit, bool recording = true, bool asking = true);
    /// Moves several events at once: every booking question first, one undo
    /// step for the group, ordinary moves side by side, repeating ones in turn.
    QCoro::Task<void> commitGroup(QList<GridEdit::Move> moves);
    /// Retitles an event (not one of an availability calendar); returns at once.
    void rename(const EventRef& ref, const QString& title);
    /// Deletes one event after its questions; returns at once.
    void deleteEvent(const EventRef& ref);
    /// Deletes the events one after another as one undo step; returns at once.
    void deleteEvents(const QList<EventRef>& refs);
    /// Holds a change of the event's repeat rule (none: stop repeating);
    /// true when held.
    QCoro::Task<bool> setRepeat(EventRef ref, std::optional<RepeatRule> rule, QStringList kept);
    /// Makes a timed copy of the event at its own times; returns at once.
    void duplicate(const CalendarEvent& event);
    /// Moves the selected events of writable calendars into `calendarId`
    /// after a confirmation; true when the click is taken as such a move.
    bool moveSelectedToCalendar(const QString& calendarId);
    /// Moves the selected availability block into a structure; true when the
    /// click is taken as such a move.
    bool moveSelectedToStructure(const QString& structureId);
    /// The one way an existing event's fields change; true when queued or
    /// folded into the held repeat change.
    QCoro::Task<bool> changeEvent(EventRef ref, std::optional<QString> title = std::nullopt,
        std::optional<QDateTime> start = std::nullopt, std::optional<QDateTime> end = std::nullopt,
        QJsonObject props = {}, bool notify = false, std::optional<QJsonObject> undoProps = std::nullopt);
    /// Remembers a timed event's times under "keptTimes" before it becomes all-day.
    void keepTimes(const CalendarEvent& event);
    /// Makes the event all-day from day `first` up to day `after`.
    QCoro::Task<void> setAllDay(EventRef ref, QDateTime first, QDateTime after);
    /// Makes the event a timed one from `start` to `end`.
    QCoro::Task<void> setTimed(EventRef ref, QDateTime start, QDateTime end);
    /// The first and the day after the last day of an all-day event in the
    /// model's calendar; at least one day.
    std::pair<QDateTime, QDateTime> allDayDays(const CalendarEvent& event) const;

    // ===== Quick entry and the repeat scope (CalendarModel+NewEvent.cpp, CalendarModel+RepeatScope.cpp) =====

    /// Opens a new-event draft at a span chosen by rule (a picked range, the
    /// cursor, the selected item, else the next whole hour), its card beside
    /// `rect` (screen coordinates). While edits are off only says why.
    void newEvent(const QRectF& rect);
    /// The place the place search finds for `query`, as one line; none when
    /// the search fails or finds nothing.
    QCoro::Task<std::optional<QString>> lookUpPlace(QString query);
    /// Reads the draft's typed title into `reading`, `location` and `rule`;
    /// the new times when the phrase's settings changed.
    std::optional<DraftReading::Times> readDraftTitle(
        const QString& text, DraftReading& reading, QString& location, std::optional<RepeatRule>& rule);
    /// The draft's times changed (by a reading, by hand or by a drag).
    void draftTimesChanged(const DraftReading::Times& times, DraftReading& reading);
    /// Shows the draft's day and asks the grid to reveal its minutes.
    void followDraft(const QDateTime& start, const QDateTime& end, bool allDay);
    /// Whether a loaded event with this identity is an occurrence of a series.
    bool isRepeating(const EventRef& ref) const;
    /// Asks which occurrences a change covers; none when cancelled or when the
    /// question goes away unanswered.
    QCoro::Task<std::optional<RepeatScope>> chooseScope(bool deleting = false, bool repeatChange = false);

    // ===== Event card: reported moves and held poll times (CalendarModel+CardSaves.cpp) =====

    /// `commit` of a move that answers whether it went ahead or was taken
    /// into the held repeat change (false when edits are off, there is no
    /// connection, a question was declined, or the connection changed on the
    /// way). `from`: the span the event had before its caller showed the new
    /// one, which the undo step returns to and the series and a held repeat
    /// change shift from (else the loaded event's span).
    QCoro::Task<bool> commitMoveReporting(
        GridEdit::Move move, bool recording = true, bool asking = true, std::optional<Times> from = std::nullopt);
    /// The poll and option that a hold event stands for: a hold in the
    /// calendar "hold:<poll id>" whose event id is one of that poll's options.
    std::optional<std::pair<Poll, Poll::Option>> heldTime(const CalendarEvent& event) const;
    /// Settles the poll on the option on the server; a failure shows as the error.
    void pickWinner(const Poll& poll, const QString& optionId);

    // ===== Calendar pane: selection references and deletion (CalendarModel+Selecting.cpp) =====

    /// Selects the clicked item alone (its key up to the first "#"); none
    /// clears the selection. The draft's own box changes nothing; a mark clears
    /// the picks and keeps the selection.
    void select(const std::optional<GridPick>& item, const QRectF& rect);
    /// The one selected event when it may be edited.
    std::optional<EventRef> selectionRef() const;
    /// Every selected event that may be changed, in the order of `allSelected`.
    QList<EventRef> selectedRefs() const;
    /// Discards a lone draft, else deletes the selected events.
    void deleteSelection();

    // ===== Calendar pane: edited page and poll, poll-time commands (CalendarModel+PollTimes.cpp) =====

    /// The live booking page of the edited structure that the editor names.
    std::optional<AdminPage> editPage() const;
    /// The poll draft when the editor edits it, else the first poll with the edited id.
    std::optional<Poll> editPoll() const;
    /// Whether the selected times are all switched off, so "Enable" applies.
    bool selectionEnables() const;
    /// "enable", "disable" or "remove" on the selected times of the edited poll.
    void changeSelected(const QString& action);
    /// Asks the server to add the template's times to the edited poll.
    void populatePoll();

    // ===== Stand-ins of the booking, poll and link commands the pane calls (CalendarModel+Later.cpp) =====

    // ===== Workbench previews (CalendarModel+Workbench.cpp) =====
    // The server's availability script, run locally, redraws edited
    // structures and drags before the server has them; its state is the
    // section `bench()`.

    /// Brings the workbench and its availability snapshot for the days
    /// [from, to) up to date: builds the server's workbench once (one build
    /// per server at a time), and asks for the snapshot at most once a minute
    /// per range. Never fails.
    QCoro::Task<void> refreshWorkbench(QString from, QString to);
    /// Redraws a structure's layer from a settings body over the days [from, to)
    /// in the local workbench, before the server has the body.
    void drawLocally(const QString& id, const QJsonObject& body, const QString& from, const QString& to);
    /// Redraws the shown structures as if the drag had happened; none ends
    /// the preview (drawn again without changes).
    void preview(const std::optional<WorkbenchHolder::LiveDrag>& drag);
    /// A workbench and a snapshot asked for: previews can be drawn.
    bool benchReady() const;
    /// The change records (zero or one) that a drag hands the script.
    QList<QJsonObject> workbenchChanges(const WorkbenchHolder::LiveDrag& drag) const;
    /// Milliseconds rounded to the nearest whole, halves away from zero.
    static qint64 benchMilliseconds(double milliseconds);
    // ===== Poll commands: grid times, poll state, drafts and their creation =====
    // (CalendarModel+PollTimes.cpp, +PollState.cpp, +PollDraft.cpp, +PollCreate.cpp; PollDraftRuns.h)

    /// Adds a time to the edited poll: to the draft at once, to a created poll
    /// on the server. Without `end` the poll's length decides.
    void addPollTime(const QDateTime& start, const std::optional<QDateTime>& end);
    /// Moves or resizes a time of the edited poll.
    void movePollTime(const QString& id, const QDateTime& start, const QDateTime& end);
    /// Moves the created poll's time behind a hold event; the caller has passed the edits gate.
    void moveHeldTime(const EventRef& ref, const QDateTime& start, const QDateTime& end);
    /// The quick polls not yet booked, in the model's order.
    QList<Poll> activeQuickPolls() const;
    /// Throws the poll draft away; its settings changes stay for the next start to clear.
    void cancelPollDraft();
    /// Closes (`open` false) or reopens a created poll, as an undoable step.
    void setPollOpen(const QString& id, bool open);
    /// Starts a new draft: a page poll when `page` and `of` are given, else a
    /// quick poll over `times` (or over `within`, else the picked ranges).
    void startPoll(const std::optional<QString>& title, const QList<Span>& times, const QList<EventRef>& from,
        const std::optional<AdminPage>& page, const std::optional<QString>& of, const std::optional<Length>& length,
        std::optional<int> minutes, const std::optional<QList<Span>>& within);
    /// Asks for the new poll's name and length, then starts a quick draft.
    void askPoll(const std::optional<QString>& title = std::nullopt, const QList<Span>& times = {},
        const QList<EventRef>& from = {}, std::optional<int> minutes = std::nullopt,
        std::function<void()> confirmed = {});
    /// "Poll <n>": the smallest n from 1 that no open poll's title uses.
    QString nextPollName() const;
    /// Makes the draft a poll of `page` of structure `structureId` and loads its slots.
    void populatePollDraft(const AdminPage& page, const QString& structureId,
        const std::optional<Length>& length = std::nullopt, const std::optional<QString>& title = std::nullopt);
    /// Whether populating would drop times of the draft's own (a quick draft's times).
    bool pollDraftHasOwnTimes() const;
    /// Reads the page's slots over the shown days into the draft. Only the
    /// newest load's answer is applied; a failure changes nothing.
    QCoro::Task<void> loadDraftSlots();
    /// Makes the draft's slot times from a slot answer: those outside the
    /// window are off and listed outside; hand-added times stay; sorted by start.
    void applyDraftSlots(const QList<Span>& slots);
    /// Sets the draft's window (none clears it) and reloads the slots.
    void setPollDraftWithin(const std::optional<Span>& within);
    /// Sets the window to the ranges' bounds (each range a window of its own
    /// when there are two or more) and reloads the slots.
    void setPollDraftWithinRanges(const QList<Span>& ranges);
    /// Changes the draft's settings by server key, as one undoable "Poll
    /// Change". False when not taken (edits off, no draft).
    bool changePollDraft(const QJsonObject& change);
    /// Creates the draft on the server and brings the new poll into line with
    /// it; a failure after the poll exists files it and a new run resumes there.
    QCoro::Task<void> createPollDraft();
    /// The new-poll question the window installs.
    void setNewPollQuestion(NewPollQuestion* question) { m_newPollQuestion = question; }
    const PollDraftRuns& pollDraftRuns() const { return m_pollDraftRuns; }

private:
    /// Clears what a new draft must not inherit.
    void clearForPollDraft();

public:
    // ===== Sidebar mini month (CalendarModel+MiniMonth.cpp) =====

    /// The month the mini month shows: the browsed one, else the calendar's.
    QDateTime miniMonthShown() const;
    /// Browses the mini month by whole months; landing on the calendar's month follows it again.
    void shiftMiniMonth(int months);
    /// The browsed month's name and year while the sidebar is out; none while following.
    std::optional<QString> miniMonthTitle() const;

    // ===== Workspace sections of the sidebar (CalendarModel+WorkspaceSidebar.cpp) =====

    /// The calendar entry a workspace group heading stands for: the calendar
    /// `calendarId` (absent: "<workspace id>:<kind>"), named `name` (absent:
    /// the kind), in that calendar's colour, else the workspace's, else the
    /// fallback colour. Changes nothing.
    CalendarEntry workspaceEntry(const std::optional<QString>& calendarId, const QString& kind,
        const Workspace& workspace, const std::optional<QString>& name) const;

    // ===== Resource layers, picks and the combined availability (CalendarModel+ResourcePicks.cpp) =====
    // Every answer is kept until a field of its inputs changes, as
    // `visibleEvents` is: the grid reads them for every snapshot.

    /// The id of the layer that combines the picked resources with the user's time.
    static QString combinedLayerId() { return QStringLiteral("combined"); }
    /// The availability that stands for a resource: an own structure behind
    /// it (only when its bookings are shown), its store layer, else the
    /// structure the store makes for it.
    Structure structure(const Resource& resource) const;
    /// The structure ids of every loaded resource.
    const QSet<QString>& resourceStructureIds() const;
    /// The store's resource layers, less those of unknown resources and
    /// those the user's own structures already draw.
    const QList<StructureLayer>& resourceLayers() const;
    bool isShown(const Resource& resource) const;
    void toggleShownResource(const QString& resourceId);
    /// Hides every resource of the workspace, or shows them all when all are hidden; one change.
    void toggleShownWorkspace(const QString& workspaceId);
    /// The loaded resources whose structures are picked, in the store's order.
    const QList<Resource>& pickedResources() const;
    /// The picked own availability (not a resource's).
    const std::optional<Structure>& pickedAvailability() const;
    /// Picks resource structures: without `adding` replaces the resource
    /// picks (the same ones again clear them); with it toggles them and keeps
    /// the bookings overlays. The picked own availability stays, and the one
    /// a structure editor shows takes its place; that editor closes.
    void showResources(const QStringList& ids, bool adding);
    /// Picks one own availability beside the resource picks, or takes it away again.
    void showAvailability(const QString& id);
    void unpick(const QString& id);
    /// The times when one of the picked resources and the user are both
    /// free; none while no resource is picked.
    const std::optional<StructureLayer>& combinedLayer() const;
    /// No editor open and a resource picked.
    bool showsCombination() const;
    /// Tells the store which resources' free spans are wanted and loads them.
    void syncPickedResources();
    /// Bookings drawn over the calendar for the picked "bookings:" overlays.
    const QList<BookedEvent>& overlayBookings() const;
    /// Timed bookings, not held, of resources drawn as a marquee whose bookings are shown or picked.
    const QList<BookedEvent>& marqueeBookings() const;
    static const Changes resourceIdsInputs;
    static const Changes resourcePicksInputs;
    static const Changes resourceBookingsInputs;

    // ===== Resource booking actions (CalendarModel+ResourceBookings.cpp) =====
    // No optimistic change, undo or retry: each write ends in a reload of the
    // resource's bookings and the store's layers; a failure is the error text.

    /// The resource's bookings over the load window, stored in the workspace
    /// store; without a connection or window, or on a failure, the cached ones.
    QCoro::Task<QList<ResourceBooking>> loadBookings(QString resourceId);
    /// Books the resource; the server's record once the reloads are done, none on a failure.
    QCoro::Task<std::optional<ResourceBooking>> book(QString resourceId, QDateTime start, QDateTime end,
        std::optional<QString> who, std::optional<BookingState> state, std::optional<QString> notes);
    /// Sends `change` (booking keys to new values) for the booking; returns at once.
    void changeBooking(const ResourceBooking& booking, const QString& resourceId, const QJsonObject& change);
    void cancelBooking(const ResourceBooking& booking, const QString& resourceId);
    /// Sets the state of the resource booking behind the event, asking first
    /// when a member booked it and the state changes; returns at once.
    void setState(BookingState state, const CalendarEvent& event);

    // ===== Workspace and resource commands (CalendarModel+WorkspaceCommands.cpp) =====

    /// Shows the workspace's (resource's) settings page once the open editor lets go.
    void openWorkspace(const QString& id);
    void openResource(const QString& id);
    /// The new workspace once the store is reloaded; none without a connection or on a failure.
    QCoro::Task<std::optional<Workspace>> createWorkspace(QString name, std::optional<QString> address,
        std::optional<QString> color, bool makeCalendars, std::optional<QString> availabilityCalendarId,
        std::optional<QString> bookingsCalendarId);
    /// Changes the store's workspace at once, sends `patch`, then reloads the
    /// store whatever the answer; answers whether the server took it.
    QCoro::Task<bool> updateWorkspace(QString id, QJsonObject patch, std::function<void(Workspace&)> change);
    /// A name trimmed of spaces and tabs; an empty one changes nothing.
    void renameWorkspace(const QString& id, const QString& name);
    /// With `calendars`, the workspace's calendars go too.
    void deleteWorkspace(const QString& id, bool calendars);
    QCoro::Task<std::optional<Resource>> createResource(
        QString workspaceId, QString name, std::optional<QString> eventName, std::optional<QString> color);
    /// Changes the store's resource at once and sends `patch`; the answer
    /// replaces it. A refused change is taken back and the store reloaded.
    /// Answers whether the server took it.
    QCoro::Task<bool> updateResource(QString id, QJsonObject patch, std::function<void(Resource&)> change);
    void renameResource(const QString& id, const QString& name);
    /// Drops a workspace resource from the store and deletes it on the server.
    void deleteResource(const QString& id);
    /// Sends the whole order of the workspace's resources.
    void setResourceOrder(const QStringList& ids, const QString& workspaceId);
    /// The resource's sharing code, made (for visitors) when it has none.
    QCoro::Task<std::optional<QString>> sharingCode(QString resourceId);
    void setShareCode(
        const QString& resourceId, bool on, MemberRole role = MemberRole::Visitor, bool regenerate = false);

    // ===== Questions before deleting a workspace or a resource (CalendarModel+WorkspaceQuestions.cpp) =====
    // Asked from the settings pages; not behind the edits-off gate, so they
    // are asked offline too. Each returns at once and deletes, once answered,
    // what it was asked about (the id and name it had then).

    /// "Delete Workspace?": "Cancel", "Delete, Keep Calendars", "Delete with Calendars".
    void askDeleteWorkspace(const Workspace& workspace);
    /// "Delete Resource?": "Cancel", "Delete".
    void askDeleteResource(const Resource& resource);

private:
    QCoro::Task<void> runAskDeleteWorkspace(Workspace workspace);
    QCoro::Task<void> runAskDeleteResource(Resource resource);

public:
    // ===== Members, invites and joining a workspace (CalendarModel+Members.cpp) =====
    // A membership is the pair of a workspace id and a resource id (none: the
    // workspace itself); every change ends in a reload of that pair. After a
    // change of connection a command applies and reloads nothing.

    QCoro::Task<void> loadMembers(QString workspaceId, std::optional<QString> resourceId);
    /// Invites by e-mail, or without one by link; the members reload afterwards, unawaited.
    QCoro::Task<std::optional<Invite>> invite(
        QString workspaceId, std::optional<QString> resourceId, std::optional<QString> email, MemberRole role);
    QCoro::Task<void> addMember(QString workspaceId, std::optional<QString> resourceId, QString login, MemberRole role);
    /// The one reusable visitor link of the pair, made when there is none.
    QCoro::Task<std::optional<QString>> inviteLink(QString workspaceId, std::optional<QString> resourceId);
    void setRole(
        MemberRole role, const Member& member, const QString& workspaceId, const std::optional<QString>& resourceId);
    /// Sends the member's whole permission list with `permission` on or off.
    void setPermission(MemberPermission permission, bool on, const Member& member, const QString& workspaceId,
        const std::optional<QString>& resourceId);
    void removeMember(const Member& member, const QString& workspaceId, const std::optional<QString>& resourceId);
    void cancelInvite(const Invite& invite, const QString& workspaceId, const std::optional<QString>& resourceId);
    /// Joins a workspace with the code of an invite link, on `server` when
    /// the link names one (the group's invitations go through `join`). Asks
    /// first, naming the server and the code; only "Join" switches to that
    /// server's saved account and sends the code.
    QCoro::Task<void> joinWorkspace(QString invite, std::optional<QUrl> server);

    // ===== Availability dialogs: configuration, catchphrase, new and deleted availabilities, new bookable slots =====
    // (CalendarModel+Configure.cpp, +NewStructure.cpp, +DeleteStructure.cpp, +NewSlots.cpp)
    // Each command passes the edits-off gate first; the dialogs are the
    // window's (`AvailabilityDialogs`), and what they answer ends in the
    // structure commands, which send, record the undo step and re-read.

    void setAvailabilityDialogs(AvailabilityDialogs* dialogs) { m_availabilityDialogs = dialogs; }
    AvailabilityDialogs* availabilityDialogs() const { return m_availabilityDialogs; }
    /// Opens "Configuration" for the structure, from `draft` or, without one, from the structure.
    void askConfigure(const QString& structureId, const std::optional<ConfigureDraft>& draft);
    /// Saves the catchphrase (and the edit, when given) of a structure; with
    /// `renameEvents` the server renames its existing events too ("Rename Events").
    void saveEventName(
        const QString& structureId, const QString& name, bool renameEvents, const RawEdit& edit = RawEdit());
    /// Offers to create the availability calendars when the account lacks them, then "Create Availability".
    void askNewStructure(bool manual, std::function<void(const Structure&)> made);
    /// Creates a structure on the server, re-reads the structures and records
    /// "New Availability"; the model's copy of it. Throws what the server call throws.
    QCoro::Task<Structure> newStructure(QString name, QString eventName, bool manual);
    /// Asks whether to delete or archive the structure (a resource's: delete its resource).
    void askDeleteStructure(const Structure& structure);
    /// Opens "Create Bookable Slots" for the structure.
    void askNewSlots(const QString& structureId);
    /// Appends a booking page with default settings, named `name`, to the structure and saves it.
    void createPage(const QString& structureId, const QString& name);
    /// The record of a new booking page titled `title` (trimmed), its lengths
    /// those of `firstAuto` (the first page's "auto"), its address free among `taken`.
    static QJsonObject newPageRecord(const QString& title, const QJsonObject& firstAuto, const QSet<QString>& taken);
    /// Whether the account lacks its availability calendars: Google connected,
    /// no reconnection needed, no availability calendar.
    bool lacksAvailabilityCalendars() const;

    /// "Rename Events": puts `raw` back with renaming, and gives the step that puts back what it replaced.
    UndoStep renamingStep(const QString& structureId, const QJsonObject& raw);

private:
    void saveConfigure(const QString& structureId, const ConfigureDraft& draft);
    void showNewStructure(bool manual, std::function<void(const Structure&)> made);
    QCoro::Task<void> offerAvailabilityCalendars(bool manual, std::function<void(const Structure&)> made);
    void hideDialogs();
    AvailabilityDialogs* m_availabilityDialogs = nullptr;

public:
    // ---- Range text (CalendarModel+RangeText.cpp) ----

    /// A picked range as one line: "09:00→10:30, Mar 5" for times, "Mar 30→Apr 2"
    /// for whole days (`days`). `end` is excluded, so an end at midnight ends
    /// on the day before. In a 12-hour locale each clock carries its AM/PM marker.
    QString rangeText(const QDateTime& start, const QDateTime& end, bool days = false) const;

    // ===== Range panel (CalendarModel+RangePanel.cpp, +RangeActions.cpp; the state is RangePanelState's) =====

    RangePanelState& rangePanel() { return m_rangePanel; }
    const RangePanelState& rangePanel() const { return m_rangePanel; }
    /// Whether the range panel is shown: nothing edited, no own booking, and
    /// either a picked range with nothing selected while a click picks a
    /// time, or the selection is the draft the panel turned into.
    bool rangePanelShown() const;
    /// What the panel stands beside: the selection's rectangle, else the
    /// picked range's, else the zero rectangle (screen coordinates).
    QRectF rangePanelRect() const;
    /// Turns the picked range into a new-event draft whose title starts with `text`.
    void typeOverRange(const QString& text);
    /// The menu for a picked time: new event, polls, paste.
    QList<TimeChoice> timeChoices(const QDateTime& start, const std::optional<PickedRange>& inRange, bool wholeDays,
        std::function<QRectF()> rect);
    /// The key the panel files what it learns of a picked range under.
    static QString rangeKey(const Span& range);
    /// The picked ranges, in the order picked, as spans.
    QList<Span> pickedSpans() const;
    /// The picked ranges that are not whole days, earliest first.
    QList<Span> timedPickedSpans() const;
    /// The panel's actions for the picked ranges; none when none is picked.
    std::optional<RangeRows> rangeRows();
    /// Lights the row `step` places down (negative: up) among the actionable rows.
    void stepRangeRow(int step);
    /// Runs the lit row; false when none ran.
    bool runRangeRow();

    /// A structure offered on the panel with its live pages.
    struct StructurePages {
        Structure structure;
        QList<AdminPage> pages;
    };
    /// The structures (not resources) with live pages, each with those pages.
    QList<StructurePages> slotsByAvailability() const;
    /// The saved pick's structure and live page, when it still names one.
    std::optional<std::pair<Structure, AdminPage>> rangeSlotsPage() const;
    /// The saved pick while it names a live page.
    std::optional<RangeSlotsPick> rangeSlotsPick() const;
    void setRangeSlotsPick(const std::optional<RangeSlotsPick>& pick);
    /// Shows (or removes) the picked page's slots as the preview over the calendar.
    void previewRangeSlots(bool on);

    /// Copies the open times of the offered structures inside the ranges.
    void copyAvailabilityMessage(const QList<Span>& ranges);
    /// Copies the picked page's slots inside the ranges, with its link.
    void copySlotsMessage(const QList<Span>& ranges);
    /// The day keys that cover a range: its first day and the day after its last.
    static std::pair<QString, QString> rangeDays(const Span& range, const Calendar& calendar);
    /// The parts of the slots inside the ranges at least `minutes` (at least one) long, by start.
    static QList<Span> parts(const QList<Span>& slots, const QList<Span>& within, qint64 minutes);

    /// Creates a private booking link of the picked page for the ranges and copies it.
    void createPrivateLink(const QList<Span>& ranges);
    /// One item of the menu of private links: its title and the token it shows.
    struct PrivateLinkItem {
        QString title;
        QString token;
    };
    /// The items for the loaded links among `tokens`, in their order; none when none is loaded.
    std::optional<QList<PrivateLinkItem>> privateLinkMenu(const QStringList& tokens) const;
    /// Reveals a loaded link in the links sheet.
    void showPrivateLink(const QString& token);
    /// Asks, then deletes a private link.
    void askDeletePrivateLink(const PrivateLink& link);

    /// Learns which resources are free over the whole range, at most
    /// `freeResourceRequests` requests at a time. A cancelled search writes
    /// nothing; a resource whose request failed stays unknown.
    QCoro::Task<void> findFreeResources(Span range, std::optional<ModelTask> task = std::nullopt);
    static constexpr int freeResourceRequests = 6;
    /// Whether free spans, chained from the range's start, cover it without a gap.
    static bool coversRange(QList<Span> free, const Span& range);

private:
    /// How the move part of a commit ended: queued, taken into a held change
    /// (of a repeating event, or a poll's held time), or dropped.
    enum class MoveOutcome { Queued, Held, Dropped };
    QCoro::Task<MoveOutcome> commitMove(GridEdit::Move move, bool recording, bool asking, std::optional<Times> from);
    /// How the creation part of a commit ended.
    enum class CreateOutcome { Made, Failed, NoCalendar, Gone };
    struct CreateResult {
        CreateOutcome outcome = CreateOutcome::Gone;
        /// The message of a failed creation.
        std::optional<QString> failure;
    };
    QCoro::Task<CreateResult> commitCreate(GridEdit::Create create, AdminAPI api);
    QCoro::Task<void> deleteNow(EventRef ref);
    QCoro::Task<void> deleteInTurn(QList<EventRef> refs);
    /// `changeEvent`, calling `goingAhead` once every gate is passed, before
    /// anything is recorded or changed (told whether a scope was chosen).
    QCoro::Task<bool> changeEventGoingAhead(EventRef ref, std::optional<QString> title, std::optional<QDateTime> start,
        std::optional<QDateTime> end, QJsonObject props, bool notify, std::optional<QJsonObject> undoProps,
        std::function<void(bool scoped)> goingAhead);
    /// Gives a failed creation's draft back: selected at its times now, or,
    /// while another draft is selected, once that one is left.
    void giveDraftBack(const DraftPreview& draft);
    /// The colour an event takes for a "colorId" value.
    std::optional<QString> colorFor(const QJsonValue& colorId, const QString& calendarId) const;

    std::optional<DraftPreview> m_draftToGiveBack;
    QMetaObject::Connection m_draftBackWatch;

Q_SIGNALS:
    /// The tracked fields that changed in the last event-loop turn; at most
    /// once per turn.
    void changed(CalendarModel::Changes changes);

private:
    // Observation
    void markChanged(Changes changes);
    /// Stores `value`, marks `field` when it differs (always, for types
    /// without equality) and returns the old value.
    template <typename T> T store(T& member, const T& value, Field field);

    /// Calls `action` on the model after `delay`, unless the model is gone.
    void after(std::chrono::milliseconds delay, std::function<void()> action);
    /// Calls `action` on the model in the next event-loop turn.
    void nextTurn(std::function<void()> action);
    void startLoad();
    QCoro::Task<void> runLoad(std::optional<ModelTask> task);
    /// The load key of the current connection, window and edit.
    QString loadKey(const Connection& connection, const std::pair<QString, QString>& window) const;
    /// The structures a load lists: the live ones and the edited one.
    QList<Structure> chosenStructures() const;
    /// Sorts layers by the position of their structure in `structures`.
    QList<StructureLayer> inStructureOrder(QList<StructureLayer> layers) const;
    QCoro::Task<void> feedLoop(ModelTask task);

    /// Renews `m_selectedKeys` from `selection` and `picked`.
    void keepSelectedKeys();

    /// Ends on the current server, while it is still current, what a change
    /// of connection would otherwise carry to the next one.
    void leaveServer();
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
    void editChanged(const std::optional<EditState>& old);
    void selectionChanged(const std::optional<Selection>& old);
    void editRangesChanged();
    void pollDraftChanged();

    // Preferences and their server copy
    void readDisplayPreferences();
    void syncedSetChanged(const QString& key, const QSet<QString>& ids);
    QCoro::Task<void> sendDisplayPrefs(ModelTask task, AdminAPI api);
    void setDisplayPrefsUnsent(const QUrl& origin, bool unsent);
    QCoro::Task<void> saveAvoidOverlaps(AdminAPI api);

    // Launch
    void startUp();
    void applyLaunchItem(const QStringList& parts);
    void scheduleMinuteTimer();
    void snapFirstDay();

    // Edit queue
    void restartEditWait();
    void armRetry();

    // Edits-off gate
    /// Passes the real changes of the shared reachability state on as fields.
    void watchReach();

    // Width
    void judgeDockRoom();
    WidthClass widthClassFor(double width) const;

    // ---- Core ----
    Defaults m_defaults;
    WindowRequests* m_window = nullptr;
    Questions* m_questions = nullptr;
    WorkspaceStore m_workspaces;
    // The range panel's tasks (CalendarModel+RangeActions.cpp).
    QCoro::Task<void> runAvailabilityCopy(
        ServerScope begun, QStringList structures, QString from, QString to, QList<Span> ranges, quint64 copy);
    QCoro::Task<void> runSlotsCopy(ServerScope begun, RangeSlotsPick pick, QString from, QString to, QList<Span> ranges,
        std::optional<qint64> partMinutes, std::optional<QString> link, quint64 copy);
    /// Copies a message unless a later copy began meanwhile; an empty one copies nothing.
    void finishRangeCopy(const QString& text, quint64 copy);
    QCoro::Task<void> runCreatePrivateLink(ServerScope begun, RangeSlotsPick pick, QList<Span> ranges);
    QCoro::Task<void> runDeletePrivateLink(PrivateLink link);
    RangePanelState m_rangePanel;
    /// Counts the message copies begun: a later one supersedes one in flight.
    quint64 m_rangeCopies = 0;
    std::unique_ptr<PeopleSection> m_people;
    QHash<EventRef, EventDetail> m_detailCache;
    QSet<EventRef> m_detailAhead;
    WorkbenchHolder m_bench;
    // Workbench previews (CalendarModel+Workbench.cpp).
    void dropTimedOutBench(const std::shared_ptr<Workbench>& bench);
    QCoro::Task<void> drawLocalView(std::shared_ptr<Workbench> bench, QString id, QJsonObject body, QString from,
        QString to, std::optional<QString> pageId, int version);
    void drawLive(const QList<QJsonObject>& changes);
    QCoro::Task<void> drawLiveViews(std::shared_ptr<Workbench> bench, QList<Workbench::Entry> entries, QString from,
        QString to, QList<QJsonObject> changes, int version);
    PollDraftRuns m_pollDraftRuns;
    NewPollQuestion* m_newPollQuestion = nullptr;
    std::unique_ptr<NotificationsSection> m_notifications;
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

    // ---- Edits-off gate ----
    EditsGate m_editsGate;

    // ---- Connection ----
    std::optional<Connection> m_connection;
    ServerScope m_scope;
    bool m_connectShown = false;

    // ---- Navigation ----
    int m_dayCount = 7;
    bool m_month = false;
    std::optional<QDateTime> m_weekAnchor;
    std::optional<QDateTime> m_viewingFirst;
    std::optional<QDateTime> m_miniMonth;
    QDateTime m_anchor;
    double m_hourHeight = 48;
    int m_scrollKey = 0;
    std::optional<AdminAPI::ZoomStatus> m_videoCallStatus;
    int m_firstWeekday = Calendar::defaultFirstWeekday;
    std::optional<ViewBeforeDay> m_viewBeforeDay;
    std::optional<DayKeyState> m_dayKey;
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
    std::function<void()> m_leavingAction;
    bool m_leaving = false;
    std::optional<Tip> m_tip;
    std::optional<QString> m_toast;
    std::optional<QString> m_error;

    // ---- Overlay and picks ----
    std::unique_ptr<OverlaySection> m_overlay;

    // ---- Layers and peeks ----
    std::unique_ptr<PeeksSection> m_peeks;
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
    // What the resource pick members last answered, each dropped when a
    // field of its inputs changes.
    mutable ResourcePicksKept m_resourcePicks;

    // ---- Local display preferences ----
    DisplayHost* m_displayHost = nullptr;
    qint64 m_styleVersion = 0;
    ::EventTextSize m_eventTextSize = ::EventTextSize::Standard;
    bool m_blackDark = false;
    bool m_translucentSidebar = false;
    bool m_extraRoundedCorners = true;
    AppAppearance m_appearance = AppAppearance::Automatic;

    // ---- Server-synced display preferences ----
    QSet<QString> m_hiddenCalendars;
    QSet<QString> m_sidebarHidden;
    QSet<QString> m_hiddenStructures;
    QStringList m_calendarOrder;
    bool m_hiddenFolded = true;
    bool m_applyingDisplayPrefs = false;
    struct PrefsSend {
        ModelTask task;
        AdminAPI api;
        /// Set once the wait is over and the record is on its way.
        bool sending = false;
    };
    std::optional<PrefsSend> m_displayPrefsSend;

    // ---- Avoid-overlap ----
    StructureSettings::CalendarIds m_avoidOverlap;
    // The value last confirmed by the server, put back when the newest save fails.
    StructureSettings::CalendarIds m_avoidConfirmed;
    std::optional<StructureSettings::CalendarIds> m_avoidWanted;
    bool m_avoidSaving = false;

    // ---- Calendars ----
    std::unique_ptr<CalendarsSection> m_calendars;

    // ---- Server data and structures ----
    std::optional<Overview> m_overview;
    QHash<QString, QJsonObject> m_rawStructures;
    QStringList m_order;
    QStringList m_linksOrder;
    QList<CalendarEvent> m_events;
    QList<StructureLayer> m_layers;
    QList<Poll> m_polls;
    QList<PrivateLink> m_privateLinks;
    QList<Span> m_pageSlots;
    QHash<QString, SlotCount> m_slotCounts;
    std::optional<QString> m_newSlotsFor;
    std::optional<QString> m_hoveredStructureId;
    std::optional<QString> m_draftStructure;

    // ---- Edit state ----
    std::optional<EditState> m_edit;
    std::optional<QString> m_lastStructureId;
    std::optional<SettingsDraft> m_settingsDraft;
    DraftedStructures m_draftedStructures;
    std::optional<QRectF> m_markToolbar;
    QSet<QString> m_selectedOptions;
    std::optional<QString> m_activeStructure;
    std::optional<OwnBooking> m_ownBooking;
    std::optional<Length> m_editLength;

    // ---- Grid draft and ranges ----
    std::optional<Selection> m_selection;
    QList<Selection> m_picked;
    std::optional<DraftPreview> m_draftPreview;
    bool m_draftStartsAllDay = false;
    bool m_draftUnplaced = false;
    std::optional<DraftMove> m_draftMove;
    std::optional<QString> m_draftInEditor;
    std::optional<QString> m_draftFallbackTitle;
    std::optional<QString> m_draftTyped;
    QStringList m_placeNames;
    QHash<QString, QString> m_peopleByName;
    std::optional<GridReveal> m_reveal;
    QHash<QString, Span> m_dropped;
    std::optional<QDateTime> m_editCursor;
    std::optional<QDateTime> m_pasteAt;
    std::optional<QDateTime> m_pointerTime;
    QList<PickedRange> m_editRanges;
    std::optional<QRectF> m_editRangeRect;
    std::optional<QString> m_rangeDraftKey;

    // ---- Poll draft ----
    std::optional<Poll> m_pollDraft;
    std::optional<QUuid> m_pollDraftMark;
    bool m_pollDraftQuick = false;
    QList<EventRef> m_pollDraftSources;
    QHash<QString, RGB> m_quickPollColors;
    QVariantMap m_pollDraftChanges;
    std::optional<Span> m_pollDraftWithin;
    QList<Span> m_pollDraftWindows;
    QSet<QString> m_pollDraftOutside;
    bool m_pollDraftFromSlots = false;
    std::optional<qint64> m_pollDraftAskedMinutes;

    // ---- Sections: edit queue, undo history, live updates ----
    QList<EventCopy> m_clipboard;
    // The keys of `selection` and `picked`, kept with them for `isSelected`.
    QSet<QString> m_selectedKeys;
    UndoHistory m_undoHistory;
    EditQueue m_editQueue;
    LiveUpdates m_liveUpdates;
    StructureSaves m_structureSaves;

    // ---- Bookkeeping of observation and timers ----
    Changes m_pending;
    bool m_deliveryQueued = false;
    QHash<quint64, std::shared_ptr<ClockTimer>> m_timers;
    quint64 m_nextTimer = 0;

    // ---- Workspace and resource commands ----
    void openEditing(const WorkspaceStore::Editing& editing);
    /// A resource write: the answer replaces the stored resource; a failure
    /// is the error text and, with `before`, puts that back and reloads the store.
    QCoro::Task<bool> writeResource(
        std::function<QCoro::Task<Resource>(AdminAPI)> write, std::optional<Resource> before);

    // ---- Members ----
    void membersWrite(const QString& workspaceId, const std::optional<QString>& resourceId,
        std::function<QCoro::Task<void>(AdminAPI)> operation);

    // ---- Resource booking actions ----
    /// Runs a booking write; its failure becomes the error text, and the
    /// reloads follow either way unless the connection changed meanwhile.
    QCoro::Task<void> writeBooking(AdminAPI api, QString resourceId, std::function<QCoro::Task<void>()> write);
    /// The resource's bookings again, then the store's layers through the write's server.
    QCoro::Task<void> afterBooking(QString resourceId, AdminAPI api);

    // ---- Resource bookings behind events and the own booking from an event ----
    /// The positions in `events` of each event id, in list order; made on
    /// first use after a change of `events`, so looking up the events of a
    /// group move costs no scan per event.
    const EventIdIndex& eventIdIndex() const;
    mutable std::optional<EventIdIndex> m_eventIdIndex;
    /// The own booking from `event` on `page`, after any question about an unsaved draft.
    void startBookingFrom(const CalendarEvent& event, const QString& structureId, const AdminPage& page);
    /// Fills the own booking's guest from the event's detail while it still comes from the event.
    static QCoro::Task<void> fillFromDetail(QPointer<CalendarModel> model, AdminAPI api, EventRef ref);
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
inline constexpr CalendarModel::Changes CalendarModel::editsOffInputs { Field::Offline, Field::GoogleLapse };
inline constexpr CalendarModel::Changes CalendarModel::resourceIdsInputs { Field::Workspaces, Field::Overview,
    Field::Order };
inline constexpr CalendarModel::Changes CalendarModel::resourcePicksInputs { Field::Workspaces, Field::Overview,
    Field::Order, Field::Layers, Field::Events, Field::ShownStructures, Field::HiddenStructures };
inline constexpr CalendarModel::Changes CalendarModel::resourceBookingsInputs { Field::Workspaces, Field::Events,
    Field::ShownStructures, Field::HoverStructures, Field::StyleVersion };
