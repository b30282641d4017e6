#pragma once

// CalendarModel: the application's single state object.
//
// Table of contents (each section names the file that implements it):
//   Observation: Changes, changed(), the setter helpers   CalendarModel.cpp
//   Core: stores, load state, caches, reloads, statics     CalendarModel.cpp
//   Start-up, launch state, minute timer                   CalendarModel+Launch.cpp
//   Edit-queue, undo and live-stream state                 CalendarModel+EditState.cpp
//   Session and connection                                 CalendarModel+Session.cpp
//   Navigation state, commands and titles                  CalendarModel+Navigation.cpp
//   Width classes, sidebar and editor docking              CalendarModel+Width.cpp
//   Sheets, full-screen pages, Escape, toasts and tips     CalendarModel+Sheets.cpp
//   Members of later subsystems the core calls (minimal)   CalendarModel+Later.cpp
//
// Every stored property is declared here, grouped by feature. A tracked
// property has a getter, a setter and a field in `Changes`; setters store,
// mark the field when the value really changed, and then run the property's
// change effect with the old value. Plain properties notify no view.

#include "base/Clock.h"
#include "base/Defaults.h"
#include "model/CalendarEntry.h"
#include "model/DraftPreview.h"
#include "model/EditState.h"
#include "model/LaterTypes.h"
#include "model/ModelHosts.h"
#include "model/ModelTask.h"
#include "model/NotificationFeed.h"
#include "model/PeopleStore.h"
#include "model/Selection.h"
#include "model/SlotCount.h"
#include "model/StructureLayer.h"
#include "model/Tip.h"
#include "model/ViewOptions.h"
#include "model/WorkbenchHolder.h"
#include "model/WorkspaceStore.h"
#include "net/AdminAPI.h"
#include "net/Connection.h"
#include "records/CalendarEvent.h"
#include "records/CalendarInfo.h"
#include "records/EventDetail.h"
#include "records/EventRef.h"
#include "records/GoogleStatus.h"
#include "records/ICloudStatus.h"
#include "records/Overview.h"
#include "records/Poll.h"
#include "records/PrivateLink.h"
#include "records/Span.h"
#include "shared/LiveStream.h"

#include <QDateTime>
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

#include <QCoroTask>

#include <bitset>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CalendarModel final : public QObject {
    Q_OBJECT

public:
    // ===== Observation (CalendarModel.cpp) =====

    /// The tracked properties, one field each.
    enum class Field : quint8 {
        // core
        Loading,
        LoadVersion,
        LoadedRange,
        Generation,
        PastBefore,
        Refreshing,
        // connection
        Connection,
        ConnectShown,
        // navigation
        DayCount,
        Month,
        ViewingFirst,
        MiniMonth,
        Anchor,
        HourHeight,
        ScrollKey,
        Zoom,
        FirstWeekday,
        // width classes, sidebar, docking
        SidebarShown,
        SidebarFollowsEdit,
        SidebarReveal,
        EditReveal,
        EditorDockRoom,
        CalendarFrame,
        WidthClass,
        SidebarInstant,
        // sheets and messages
        Sheet,
        BookingToShow,
        LinkToShow,
        StructureListShown,
        Leaving,
        Tip,
        Toast,
        Error,
        // undo
        UndoVersion,
        // overlay and peeks
        OverlayHeld,
        OverlayLatched,
        PeekPreview,
        PeekStructure,
        // calendars and server data
        CalendarInfos,
        Google,
        ICloud,
        SeenCalendars,
        SlotCounts,
        Overview,
        RawStructures,
        Order,
        LinksOrder,
        Events,
        Layers,
        Polls,
        PrivateLinks,
        PageSlots,
        // editing
        Edit,
        LastStructureId,
        SettingsDraft,
        SelectedOptions,
        DraftPreview,
        DraftUnplaced,
        Picked,
        EditCursor,
        EditRanges,
        Selection,
        OwnBooking,

        FieldCount
    };

    /// A set of tracked fields that changed.
    class Changes {
    public:
        Changes() = default;
        Changes(Field field) { m_bits.set(std::size_t(field)); }
        Changes(std::initializer_list<Field> fields)
        {
            for (Field field : fields)
                m_bits.set(std::size_t(field));
        }

        bool has(Field field) const { return m_bits.test(std::size_t(field)); }
        bool intersects(const Changes& other) const { return (m_bits & other.m_bits).any(); }
        bool isEmpty() const { return m_bits.none(); }
        int size() const { return int(m_bits.count()); }

        Changes& operator|=(const Changes& other)
        {
            m_bits |= other.m_bits;
            return *this;
        }
        friend Changes operator|(Changes a, const Changes& b) { return a |= b; }
        friend bool operator==(const Changes&, const Changes&) = default;

    private:
        std::bitset<std::size_t(Field::FieldCount)> m_bits;
    };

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

    WorkspaceStore& workspaces() { return m_workspaces; }
    PeopleStore& people() { return m_people; }
    WorkbenchHolder& bench() { return m_bench; }
    NotificationFeed& notifications() { return m_notifications; }
    Defaults& defaults() { return m_defaults; }

    void setWindow(WindowRequests* window) { m_window = window; }
    void setQuestions(Questions* questions) { m_questions = questions; }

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
    /// Starts one load 0.6 s after the last call; each call cancels the pending one.
    void reloadDebounced();
    /// How many loads the reload routines have started.
    int loadsStarted() const { return m_loadsStarted; }

    // ===== Start-up, launch state, minute timer (CalendarModel+Launch.cpp) =====

    /// Applies the items of a launch-state string ("OVState").
    void applyLaunchState(const QString& state);
    /// The launch-state string of this run: "-OVState <items>" on the command
    /// line, else "OVState" of the standard settings domain, else empty.
    static QString launchState(const QStringList& arguments);
    /// The minute timer's action: moves `pastBefore` to now when an event has
    /// ended since the last move.
    void passTime();

    // ===== Edit-queue, undo and live-stream state (CalendarModel+EditState.cpp) =====

    QList<EventCopy> clipboard() const { return m_clipboard; }
    void setClipboard(const QList<EventCopy>& copies) { m_clipboard = copies; }
    const QList<UndoStep>& undoStack() const { return m_undoStack; }
    void setUndoStack(const QList<UndoStep>& steps);
    const QList<UndoStep>& redoStack() const { return m_redoStack; }
    void setRedoStack(const QList<UndoStep>& steps);
    int undoVersion() const { return m_undoVersion; }
    bool replaying() const { return m_replaying; }
    void setReplaying(bool replaying) { m_replaying = replaying; }
    struct LastRecord {
        QString key;
        QDateTime at;
    };
    std::optional<LastRecord> lastRecord() const { return m_lastRecord; }
    void setLastRecord(const std::optional<LastRecord>& record) { m_lastRecord = record; }
    std::optional<QList<UndoStep>> gathering() const { return m_gathering; }
    void setGathering(const std::optional<QList<UndoStep>>& steps) { m_gathering = steps; }
    QHash<EventRef, EventRef> refAlias() const { return m_refAlias; }
    void setRefAlias(const QHash<EventRef, EventRef>& alias) { m_refAlias = alias; }
    std::optional<PendingRepeat> pendingRepeat() const { return m_pendingRepeat; }
    void setPendingRepeat(const std::optional<PendingRepeat>& change) { m_pendingRepeat = change; }
    std::optional<ModelTask> pendingTask() const { return m_pendingTask; }
    void setPendingTask(const std::optional<ModelTask>& task);
    QList<QueuedEdit> queuedEdits() const { return m_queuedEdits; }
    void setQueuedEdits(const QList<QueuedEdit>& edits);
    QList<QueuedEdit> sendingEdits() const { return m_sendingEdits; }
    void setSendingEdits(const QList<QueuedEdit>& edits);
    QList<QueuedEdit> stuckEdits() const { return m_stuckEdits; }
    void setStuckEdits(const QList<QueuedEdit>& edits);
    bool outboxRestored() const { return m_outboxRestored; }
    void setOutboxRestored(bool restored) { m_outboxRestored = restored; }
    QHash<QString, SettlingEvent> settling() const { return m_settling; }
    void setSettling(const QHash<QString, SettlingEvent>& settling) { m_settling = settling; }
    QHash<QUuid, QDateTime> madeShown() const { return m_madeShown; }
    void setMadeShown(const QHash<QUuid, QDateTime>& made) { m_madeShown = made; }
    std::optional<ModelTask> reachRetry() const { return m_reachRetry; }
    void setReachRetry(const std::optional<ModelTask>& task) { m_reachRetry = task; }
    std::optional<qint64> feedCursor() const { return m_feedCursor; }
    void setFeedCursor(std::optional<qint64> cursor) { m_feedCursor = cursor; }
    std::optional<ModelTask> feedTask() const { return m_feedTask; }
    void setFeedTask(const std::optional<ModelTask>& task) { m_feedTask = task; }
    std::optional<QDateTime> feedOffUntil() const { return m_feedOffUntil; }
    void setFeedOffUntil(const std::optional<QDateTime>& until) { m_feedOffUntil = until; }
    std::optional<QDateTime> feedSyncedAt() const { return m_feedSyncedAt; }
    void setFeedSyncedAt(const std::optional<QDateTime>& at) { m_feedSyncedAt = at; }
    LiveStream* live() const { return m_live.get(); }
    void setLive(std::unique_ptr<LiveStream> live) { m_live = std::move(live); }
    bool liveConnected() const { return m_liveConnected; }
    void setLiveConnected(bool connected) { m_liveConnected = connected; }
    QSet<QString> liveTopics() const { return m_liveTopics; }
    void setLiveTopics(const QSet<QString>& topics) { m_liveTopics = topics; }
    std::optional<ModelTask> liveWork() const { return m_liveWork; }
    void setLiveWork(const std::optional<ModelTask>& task) { m_liveWork = task; }
    std::optional<ModelTask> remindersWork() const { return m_remindersWork; }
    void setRemindersWork(const std::optional<ModelTask>& task);
    std::optional<ModelTask> editFlush() const { return m_editFlush; }
    void setEditFlush(const std::optional<ModelTask>& task);

    // ===== Session and connection (CalendarModel+Session.cpp) =====

    std::optional<Connection> connection() const { return m_connection; }
    /// Assigning a different connection drops everything held for the old server.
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
    struct OverlayWeekReturn {
        int dayCount = 7;
        bool month = false;
        QDateTime anchor;
        std::optional<QDateTime> weekAnchor;
    };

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
    std::optional<ZoomStatus> zoomStatus() const { return m_zoom; }
    void setZoomStatus(const std::optional<ZoomStatus>& zoom);
    /// 1 = Sunday ... 7 = Saturday.
    int firstWeekday() const { return m_firstWeekday; }
    void setFirstWeekday(int weekday);
    std::optional<ViewBeforeDay> viewBeforeDay() const { return m_viewBeforeDay; }
    std::optional<DayKeyState> dayKeyState() const { return m_dayKey; }
    std::optional<QDateTime> windowCenter() const { return m_windowCenter; }
    void setWindowCenter(const std::optional<QDateTime>& center) { m_windowCenter = center; }

    /// The first weekday of every calendar computation (1 = Sunday), read once
    /// from the profile's "firstWeekday", else Monday.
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
    /// "e:" + calendar id + ":" + event id (or the local id without one).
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

    // ===== Later subsystems (CalendarModel+Later.cpp): minimal members the core calls =====

    /// Loads the current view's data. Does nothing yet.
    QCoro::Task<void> load();
    /// Stops the live stream; with `forget`, drops it.
    void stopLive(bool forget = false);
    /// Sends a held repeat change through `api`, the server it was made on.
    void sendPending(const AdminAPI& api);
    /// The servers held repeat changes were sent to, in order (until the edit queue sends them).
    QList<QUrl> pendingSentTo() const { return m_pendingSentTo; }
    /// Ends a browser session on its server; the answer is ignored.
    void endSession(const AdminAPI& api);
    /// The servers whose sessions were ended, in order (until the endpoint is called).
    QList<QUrl> sessionsEnded() const { return m_sessionsEnded; }
    /// Writes the outbox file of the current server.
    void saveOutbox();
    /// Ends the selection.
    void closeSelection();
    void keepPicks();
    bool letGoOfPicks();
    std::optional<QString> editorKey() const;
    static std::optional<QString> editorKey(const std::optional<EditState>& edit);
    bool settingsDirty() const;
    void discardSettingsDraft();
    void setEdit(const std::optional<EditState>& edit);
    void cancelPollDraft();
    void openPoll(const Poll& poll);
    std::optional<Structure> editStructure() const;
    void askConfigure(const QString& structureId, const std::optional<QJsonObject>& draft);
    void confirmLeave(bool save);
    void saveSettingsDraft();
    static QString draftPoll() { return QStringLiteral("draft"); }

    // ===== Properties owned by later Parts that the core resets or reads =====

    bool overlayHeld() const { return m_overlayHeld; }
    void setOverlayHeld(bool held);
    bool overlayLatched() const { return m_overlayLatched; }
    void setOverlayLatched(bool latched);
    std::optional<OverlayWeekReturn> beforeOverlayWeek() const { return m_beforeOverlayWeek; }
    void setBeforeOverlayWeek(const std::optional<OverlayWeekReturn>& before) { m_beforeOverlayWeek = before; }
    std::optional<PeekPreview> peekPreview() const { return m_peekPreview; }
    void setPeekPreview(const std::optional<PeekPreview>& preview);
    std::optional<QString> peekStructure() const { return m_peekStructure; }
    void setPeekStructure(const std::optional<QString>& id);

    QList<CalendarInfo> calendarInfos() const { return m_calendarInfos; }
    void setCalendarInfos(const QList<CalendarInfo>& infos);
    std::optional<GoogleStatus> google() const { return m_google; }
    void setGoogle(const std::optional<GoogleStatus>& google);
    std::optional<ICloudStatus> icloud() const { return m_icloud; }
    void setICloud(const std::optional<ICloudStatus>& icloud);
    QHash<QString, CalendarEntry> seenCalendars() const { return m_seenCalendars; }
    void setSeenCalendars(const QHash<QString, CalendarEntry>& seen);
    QHash<QString, SlotCount> slotCounts() const { return m_slotCounts; }
    void setSlotCounts(const QHash<QString, SlotCount>& counts);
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

    std::optional<EditState> edit() const { return m_edit; }
    /// Assigns the edit target directly (its change effect runs); commands go through `setEdit`.
    void assignEdit(const std::optional<EditState>& edit);
    std::optional<QString> lastStructureId() const { return m_lastStructureId; }
    void setLastStructureId(const std::optional<QString>& id);
    std::optional<SettingsDraft> settingsDraft() const { return m_settingsDraft; }
    void setSettingsDraft(const std::optional<SettingsDraft>& draft);
    QSet<QString> selectedOptions() const { return m_selectedOptions; }
    void setSelectedOptions(const QSet<QString>& options);
    std::optional<DraftPreview> draftPreview() const { return m_draftPreview; }
    void setDraftPreview(const std::optional<DraftPreview>& preview);
    bool draftUnplaced() const { return m_draftUnplaced; }
    void setDraftUnplaced(bool unplaced);
    std::optional<QString> draftFallbackTitle() const { return m_draftFallbackTitle; }
    void setDraftFallbackTitle(const std::optional<QString>& title) { m_draftFallbackTitle = title; }
    std::optional<QString> draftInEditor() const { return m_draftInEditor; }
    void setDraftInEditor(const std::optional<QString>& id) { m_draftInEditor = id; }
    QList<Selection> picked() const { return m_picked; }
    void setPicked(const QList<Selection>& picked);
    std::optional<QDateTime> editCursor() const { return m_editCursor; }
    void setEditCursor(const std::optional<QDateTime>& cursor);
    std::optional<QDateTime> pasteAt() const { return m_pasteAt; }
    QList<PickedRange> editRanges() const { return m_editRanges; }
    void setEditRanges(const QList<PickedRange>& ranges);
    /// The current picked range: the last of `editRanges`.
    std::optional<PickedRange> editRange() const;
    void setEditRange(const std::optional<PickedRange>& range);
    std::optional<Selection> selection() const { return m_selection; }
    void setSelection(const std::optional<Selection>& selection);
    std::optional<OwnBooking> ownBooking() const { return m_ownBooking; }
    void setOwnBooking(const std::optional<OwnBooking>& booking);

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
    void undoStacksChanged();

    // Launch
    void startUp();
    void applyLaunchItem(const QStringList& parts);
    void scheduleMinuteTimer();
    void snapFirstDay();

    // Width
    void judgeDockRoom();
    WidthClass widthClassFor(double width) const;

    // ---- Core ----
    Defaults m_defaults;
    WindowRequests* m_window = nullptr;
    Questions* m_questions = nullptr;
    WorkspaceStore m_workspaces;
    PeopleStore m_people;
    QHash<EventRef, EventDetail> m_detailCache;
    QSet<EventRef> m_detailAhead;
    WorkbenchHolder m_bench;
    NotificationFeed m_notifications;
    struct EditBurst {
        int count = 0;
        bool structures = false;
    } m_editBurst;
    bool m_loading = false;
    int m_loadVersion = 0;
    std::optional<QString> m_loadedRange;
    int m_generation = 0;
    QDateTime m_pastBefore;
    std::optional<std::pair<QDateTime, QDateTime>> m_pieceWindow;
    std::optional<ModelTask> m_debouncedLoad;
    bool m_overviewStale = false;
    bool m_refreshing = false;
    int m_loadsStarted = 0;

    // ---- Connection ----
    std::optional<Connection> m_connection;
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
    std::optional<ZoomStatus> m_zoom;
    int m_firstWeekday = 2;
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

    // ---- Overlay and peeks (owned by later Parts) ----
    bool m_overlayHeld = false;
    bool m_overlayLatched = false;
    std::optional<OverlayWeekReturn> m_beforeOverlayWeek;
    std::optional<PeekPreview> m_peekPreview;
    std::optional<QString> m_peekStructure;

    // ---- Calendars and server data (owned by later Parts) ----
    QList<CalendarInfo> m_calendarInfos;
    std::optional<GoogleStatus> m_google;
    std::optional<ICloudStatus> m_icloud;
    QHash<QString, CalendarEntry> m_seenCalendars;
    QHash<QString, SlotCount> m_slotCounts;
    std::optional<Overview> m_overview;
    QHash<QString, QJsonObject> m_rawStructures;
    QStringList m_order;
    QStringList m_linksOrder;
    QList<CalendarEvent> m_events;
    QList<StructureLayer> m_layers;
    QList<Poll> m_polls;
    QList<PrivateLink> m_privateLinks;
    QList<Span> m_pageSlots;

    // ---- Editing (owned by later Parts) ----
    std::optional<EditState> m_edit;
    std::optional<QString> m_lastStructureId;
    std::optional<SettingsDraft> m_settingsDraft;
    QSet<QString> m_selectedOptions;
    std::optional<DraftPreview> m_draftPreview;
    bool m_draftUnplaced = false;
    std::optional<QString> m_draftFallbackTitle;
    std::optional<QString> m_draftInEditor;
    QList<Selection> m_picked;
    std::optional<QDateTime> m_editCursor;
    std::optional<QDateTime> m_pasteAt;
    QList<PickedRange> m_editRanges;
    std::optional<Selection> m_selection;
    std::optional<OwnBooking> m_ownBooking;

    // ---- Edit queue, undo, live stream ----
    QList<EventCopy> m_clipboard;
    QList<UndoStep> m_undoStack;
    QList<UndoStep> m_redoStack;
    int m_undoVersion = 0;
    bool m_replaying = false;
    QHash<EventRef, EventRef> m_refAlias;
    std::optional<PendingRepeat> m_pendingRepeat;
    std::optional<ModelTask> m_pendingTask;
    QList<QueuedEdit> m_queuedEdits;
    QList<QueuedEdit> m_sendingEdits;
    QList<QueuedEdit> m_stuckEdits;
    bool m_outboxRestored = false;
    QHash<QString, SettlingEvent> m_settling;
    QHash<QUuid, QDateTime> m_madeShown;
    std::optional<ModelTask> m_reachRetry;
    std::optional<qint64> m_feedCursor;
    std::optional<ModelTask> m_feedTask;
    std::optional<QDateTime> m_feedOffUntil;
    std::optional<QDateTime> m_feedSyncedAt;
    std::unique_ptr<LiveStream> m_live;
    bool m_liveConnected = false;
    QSet<QString> m_liveTopics;
    std::optional<ModelTask> m_liveWork;
    std::optional<ModelTask> m_remindersWork;
    std::optional<ModelTask> m_editFlush;
    std::optional<LastRecord> m_lastRecord;
    std::optional<QList<UndoStep>> m_gathering;
    QList<QUrl> m_pendingSentTo;
    QList<QUrl> m_sessionsEnded;

    // ---- Bookkeeping of observation and timers ----
    Changes m_pending;
    bool m_deliveryQueued = false;
    QHash<quint64, std::shared_ptr<ClockTimer>> m_timers;
    quint64 m_nextTimer = 0;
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

Q_DECLARE_METATYPE(CalendarModel::Changes)
