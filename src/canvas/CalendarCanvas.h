#pragma once

#include "canvas/BoxLayer.h"
#include "canvas/BoxLook.h"
#include "canvas/CanvasHit.h"
#include "canvas/DateLayer.h"
#include "canvas/Drag.h"
#include "canvas/GridActions.h"
#include "canvas/Held.h"
#include "canvas/LabelLayer.h"
#include "canvas/Layer.h"
#include "canvas/LayerSpares.h"
#include "canvas/LayerView.h"
#include "canvas/OutlineFrames.h"
#include "canvas/OutlineLayer.h"
#include "canvas/PointerInput.h"
#include "canvas/RichText.h"
#include "canvas/ShapeLayer.h"
#include "canvas/TextLayer.h"
#include "canvas/WheelClassifier.h"
#include "grid/GridSnapshot.h"
#include "model/core/ViewOptions.h"
#include "records/EventRef.h"
#include "ui/style/Color.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QPointF>
#include <QPointer>
#include <QRectF>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMenu;

/// The day, week and n-day grid: a fixed tree of layers that follows each new
/// GridSnapshot. apply() compares the new picture with the last, decides how
/// the days shift, zoom and scroll, and runs one relayout of named parts that
/// touch a pooled layer only when its look changed. Everything the user does
/// leaves through `actions`; the canvas never calls the model.
///
/// One class across feature files: construction (CalendarCanvas.cpp),
/// +Geometry, +Relayout, +Chrome, +Items, +Looks, +Apply, +Scroll,
/// +Overlays, +Stripes, +Outlines, +Marks, +Held, +Now, +Blur, +Drop, and
/// the pointer's +Hit, +Press, +Drag, +Release, +Edge, +Hover, +Wheel, +Keys
/// and +Pointer. The canvas's state lives in its own parts, private, each a
/// struct read through its accessor (tests reach every state as production
/// does, through pictures and the pointer, wheel and key calls below): the
/// viewport, the live resize, the animations, the transitions, the gesture,
/// the press, the edge scroll, the hover, the scrolling, the arrows, the
/// reports, the time marks, the layer tree, the overlays, the blur, the
/// pools and the pieces. Only
/// `actions`, the callbacks the host replaces, is a public field. Main
/// thread only.
///
/// This header, in order:
/// - the picture: `actions`, apply(), the fixed measures and the geometry,
///   motion, holds after a drag or drop, the current-time line, dropped
///   text, the edit cursor, the marks and the overlays;
/// - the pointer, wheel and keys (+Hit, +Press, +Drag, +Release, +Hover,
///   +Edge, +Wheel, +Keys, +Pointer): the calls Qt's handlers translate
///   events into, which tests make too;
/// - the state parts, each a struct with its accessor: edge scroll, arrows,
///   press, scrolling, viewport, live resize, animations, gesture,
///   transitions, the piece index, reports, time marks, hover, the layer
///   tree, overlays, blur, the pools with the looks of boxes and all-day
///   bars, and the pieces with the looks of stripes, outlines and
///   containers;
/// - Qt's event handlers (protected);
/// - private: each feature file's own steps (+Apply, +Relayout, +Chrome,
///   +Items, +Looks, +Scroll, +Press, +Drag, +Release, +Held, +Blur, +Now,
///   the structure layers' parts, +Stripes, +Outlines), then the parts
///   themselves.
class CalendarCanvas : public LayerView {
    Q_OBJECT

public:
    explicit CalendarCanvas(QWidget* parent = nullptr);
    ~CalendarCanvas() override;

    /// The callbacks, replaced whole by every update of the host.
    GridActions actions;
    const GridSnapshot& snapshot() const { return m_snapshot; }

    /// Takes a new picture: times applyNow() under "canvas apply" and makes
    /// this canvas the one shown.
    void apply(const GridSnapshot& snapshot, int scrollKey);
    /// The canvas of the latest apply, while it exists.
    static CalendarCanvas* shown();
    /// The minute at the top edge of the last canvas that left its window.
    static std::optional<double>& keptMinute();

    // Fixed measures, in points.
    static constexpr double gutter = 56;
    static constexpr double dateRow = 34;
    static constexpr double laneGap = 2;
    static double laneHeight();

    // Geometry (all computed afresh from the bounds and the view state).
    double allDayHeight() const;
    double headerHeight() const;
    double bodyHeight() const;
    double bodyWidth() const;
    double dayWidth() const;
    double contentHeight() const;
    double y(double minutes) const;
    double x(int day, double fraction, double points) const;
    /// The device pixel ratio; 2 without a window.
    double scale() const;
    double overlayBottom() const;
    double allDayExtent() const;
    QPointF bodyPoint(QPointF viewPoint) const;
    QRectF viewRect(const QRectF& bodyRect) const;
    QDateTime date(int day, double minute) const;
    CanvasHit emptyHit(QPointF viewPoint) const;
    QRectF timedFrame(const Drag::Place& piece) const;
    QRectF frameOf(const GridItem& item) const;
    QRectF allDayFrame(int first, int last, int lane) const;
    QRectF allDayFrame(const AllDayItem& item) const;
    double minHourHeight() const;
    double clampHour(double hour) const;
    void clampScroll();

    /// The shown place of an item that is dragged or held, if any.
    std::optional<Drag::Place> placed(const GridItem& item) const;
    bool live(int day) const;
    bool live(const GridItem& item) const;
    static bool isDraft(const GridItem& item);

    /// Reports an all-day span drawn over the days `first` to `last` (included).
    void reportDrewAllDay(int first, int last, const QRectF& screenRect);

    // Motion.
    void relayout(bool animated = false, double duration = 0.18);
    void animateOffset(double target, double duration);
    void zoomTo(double hour);
    void animateZoom(double hour, double scroll, double wait);
    void stopSnap();
    void settleDays(int days);
    double zoomAnchor() const;
    void layoutScroll();
    std::pair<int, int> liveDays() const;
    /// The first day in view once the day shift under way ends (the offset's
    /// own day when none runs).
    int restingDay() const;

    // Holding places after a drag or drop.
    void hold(const std::function<void(Held&)>& change);
    void showHeld();
    void showGhost(
        const QRectF& rect, const RGB& fill, double alpha, const RGB& text, double radius, const QString& time);

    // The current-time line.
    void layoutNow();
    void placeNowDot();

    // Dropping text.
    /// The first non-empty line of `text`, trimmed of spaces and tabs.
    static std::optional<QString> droppedTitle(const QString& text);
    /// Proposes a place for text hovering at `viewPoint`; true when one is proposed.
    bool dragging(const QMimeData* data, QPointF viewPoint);
    void clearDrop();
    bool performDrop(const QMimeData* data);

    // The edit cursor.
    void layoutCursor();

    /// The marks as drawn: in booking mode the chosen slot's booking mark is lit.
    QList<GridItem> shownMarks() const;

    // Overlays.
    /// The private links under a view point, each once; none in booking mode or off the body.
    std::optional<QStringList> linksAt(QPointF viewPoint) const;
    QStringList linksUnder(QPointF bodyPoint) const;
    /// The grey of range bands and the cursor line.
    RGB editGrey() const;

    /// Whether blur backdrops can be made; without them the others fade further (tests switch it).
    static bool& backdropsAvailable();
    /// The modifier monitor's report: the application's modifier keys changed.
    void modifiersChanged(Qt::KeyboardModifiers modifiers);

    // ---- Pointer, wheel and keys (+Hit, +Press, +Drag, +Release, +Wheel, +Keys, +Pointer) ----
    // Qt's handlers only translate events into these calls.

    /// What lies under a view point.
    CanvasHit hit(QPointF point) const;
    /// A tentative poll hold.
    static bool isHeld(const GridItem& item);
    /// Whether Alt is down right now (the application's key state, not an event's).
    static bool optionHeld();
    /// Where optionHeld() reads the key state; tests replace it.
    static std::function<bool()>& optionSource();
    bool eventUnder(QPointF body) const;
    /// The availability stripe under a body point: of those whose frame,
    /// 2 points wider on each side, holds it, the one centred nearest.
    std::optional<GridStripe> stripeUnder(QPointF body) const;
    std::optional<GridItem> copyableUnder(QPointF point) const;
    std::optional<Drag::Place> slotCandidate(QPointF body, bool anywhere) const;
    QRectF toScreen(const QRectF& viewRect) const;
    QRectF screenRect(const QRectF& bodyRect) const;
    /// The moment of `minute` of day column `day`; minutes past 1440 run on into the next days.
    QDateTime dateAt(int day, double minute) const;
    double minutesOfDay(const QDateTime& date) const;
    int dayIndex(const QDateTime& date) const;

    bool canChange(const GridItem& item) const;
    QList<GridItem> members(const GridItem& item) const;
    static QString markId(const GridItem& item);
    bool onRadio(const GridItem& item, QPointF point) const;
    std::optional<int> allDayRangeStart(QPointF point) const;
    std::optional<Drag::DayMinute> rangeStart(QPointF point) const;
    std::optional<Drag::DayMinute> commandRangeStart(QPointF point) const;
    bool isPoll() const;
    QSet<QString> strip(const QString& from, const QString& to) const;

    /// A press; `clicks` 2 tries the double click first. A press on several
    /// private links answers the menu to pop up at the pointer.
    std::unique_ptr<QMenu> pointerPressed(const PointerInput& input);
    bool doubleClick(QPointF point);
    void pointerDown(const PointerInput& input);
    /// A move with the button down (Alt switches copying and hold ranges).
    void pointerMoved(const PointerInput& input);
    void pointerDragged(QPointF point, bool fine);
    void copyDrag(bool copying);
    void heldToRange(bool option);
    void groupDrag(Drag& drag, const GridItem& item) const;
    void reportLive(const Drag& drag);
    /// The key of an item's box in `pool`: "e|", "b|" or "m|" by role, then the item's key.
    static QString poolKey(const GridItem& item);
    /// Redraws a dragged item's box (and a block's label) where it is placed now.
    void configureDragged(const GridItem& item);
    /// Gives the items a drag carries the looks of the picture now shown.
    void refreshDragged();
    void pointerUp(QPointF point);
    void pickRange(const GridRange& range);
    void cancelDrag();
    /// The modifier keys changed (pressed or released during a gesture).
    void modifiersChanged(bool option, bool command);
    /// A light feedback when a drag snaps to a new step; this desktop has no
    /// such feedback to give.
    void tick() { }
    Qt::CursorShape cursorFor(QPointF point) const;
    void updateCursor(QPointF point);
    /// Asks the model for the menu of what lies under `point`.
    std::unique_ptr<QMenu> contextMenu(QPointF point);

    /// Shows the 30-minute cell where a range would start at the pointer
    /// while Alt (or Ctrl) is down and no button is.
    void optionPreview(bool option, bool command);

    // Hover: lights the event or block under the pointer and reports the structure under it.
    void hover(std::optional<QPointF> point);
    /// Reconfigures the boxes of the events and blocks with these keys.
    void refreshItems(const QSet<QString>& keys);
    /// The structure-day key of the outline or block with `key`.
    std::optional<QString> groupOfOutline(const std::optional<QString>& key) const;
    std::optional<QString> groupOfBlock(const std::optional<QString>& key) const;

    // Edge scrolling while a drag is held near the body's edges.
    void startEdgeScroll();
    void stopEdgeScroll();
    /// One frame: scrolls the hours or pages the days, then follows with the drag.
    void edgeScroll(double now);
    /// The vertical edge-scroll speed for a drag held at `point`, points per second.
    double edgeSpeed(QPointF point) const;
    /// The edge scroll under way: its frame link, its last frame, and since
    /// when the drag has been held at the top edge and at a side.
    struct EdgeScroll {
        FrameClock::Id edgeLink = 0;
        double edgeAt = 0;
        std::optional<double> topEdgeSince;
        std::optional<double> edgeDaySince;
    };
    const EdgeScroll& edge() const { return m_edge; }

    // Wheel and pinch.
    void scrolled(const WheelInput& input);
    /// Lifts the fingers of a swipe: flings to a whole day.
    void endSwipe(double velocity);
    void followSwipe();
    double flingTarget(double velocity) const;
    double flingDuration(double target, double velocity) const;
    void zoomScroll(const WheelInput& input);
    void pinched(double magnification, QPointF point, bool ended);
    // Keys.
    /// Escape cancels a drag that moved; true when the key was used.
    bool keyPressed(int key);
    /// Selects the next (+1) or previous (-1) event of the loaded days; false when there is none.
    bool selectStep(int direction);
    /// The first shown day that brings `day` into view, moving by whole pages.
    int paged(int day) const;
    /// Where arrow stepping stands: the all-day item and day the last step
    /// stopped at, and the scroll before the steps with the key of the item
    /// the view follows until the picture shows it.
    struct Arrows {
        std::optional<std::pair<QString, int>> arrowAllDay;
        std::optional<std::pair<double, QString>> arrowScroll;
    };
    const Arrows& arrows() const { return m_arrows; }

    /// The press in progress: its modifier keys and body point, where and
    /// how finely a held drag last stood, and the last new event's length.
    struct Press {
        bool pressWithShift = false;
        bool pressWithCommand = false;
        bool pressWithOption = false;
        QPointF pressBody;
        QPointF holdPoint;
        bool holdFine = false;
        double lastLength = 60;
    };
    const Press& press() const { return m_press; }
    /// The scroll gesture in progress: the wheel's tracker, and whether a
    /// pinch or an animated zoom is under way (`pinchStart` is set by nothing
    /// yet).
    struct Scrolling {
        WheelTracker wheel;
        std::optional<double> pinchStart;
        bool pinching = false;
    };
    const Scrolling& scrolling() const { return m_scrolling; }

    /// What the view shows: the host's scroll key, the days' offset, the
    /// scroll and the hour height, whether it still scrolls to the morning or
    /// restores a kept minute, whether a preview overlays the picture, and
    /// the days laid out (a slide may lay out only some of them).
    struct Viewport {
        int scrollKey = -1;
        double offset = 0;
        double scrollY = 0;
        double hourHeight = 48;
        bool needsMorning = true;
        std::optional<double> restoring;
        bool previewing = false;
        int shownFirst = 0; ///< the laid-out days, both ends included
        int shownLast = 0;
        std::optional<QSet<int>> layoutDaysOnly;
        /// The first day in view the all-day titles were laid out for.
        int allDayFirst = 0;
    };
    const Viewport& viewport() const { return m_viewport; }

    /// A live resize (or panel slide) under way: the body height and text
    /// size last laid out for, whether the settling layout runs, a zoom report
    /// held back, the size last pushed, the time of the last resize frame and
    /// the parts timed meanwhile.
    struct Resizing {
        double laidBodyHeight = 0;
        EventTextSize laidTextSize;
        bool settling = false;
        bool inLiveResize = false;
        bool zoomAfterResize = false;
        QSizeF pushedSize;
        double lastResizeAt = 0;
        std::optional<std::vector<std::pair<QString, double>>> resizeParts;
    };
    const Resizing& resizing() const { return m_resizing; }

    // Day shift, column count and zoom animations.
    /// The animations of the days' shift, the column count and the zoom under
    /// way, each with the frame clock's link that steps it.
    struct Animations {
        /// The day shift: the offset it runs to, from where, since when, how long.
        std::optional<double> snapTarget;
        double snapFrom = 0;
        double snapStart = 0;
        double snapDuration = 0.3;
        FrameClock::Id link = 0;
        /// Whole days the shift has already settled ahead of the model.
        int settledAhead = 0;
        /// The column count on its way to the picture's, from where and since when.
        std::optional<double> daysShown;
        double daysFrom = 0;
        double daysStart = 0;
        double daysDurationNow = 0.18;
        FrameClock::Id daysLink = 0;
        /// The zoom: the wait before it, its step and its settling; hour height and scroll from and to.
        FrameClock::Id zoomWait = 0;
        FrameClock::Id zoomLink = 0;
        FrameClock::Id zoomSettle = 0;
        std::pair<double, double> zoomFrom { 0, 0 };
        std::pair<double, double> zoomTarget { 0, 0 };
        double zoomStart = 0;
    };
    const Animations& animations() const { return m_animations; }
    static constexpr double daysDuration = 0.18;
    static constexpr double overlayWeekDuration = 0.5;
    static double zoomDuration();

    /// The pointer gesture in progress and what it leaves: the drag, the
    /// places held after a drag or drop, the place proposed for dropped text
    /// (and its all-day day), and the slot picked in booking mode.
    struct Gesture {
        std::optional<Drag> drag;
        Held held;
        std::optional<Drag::Place> dropSpan;
        std::optional<int> dropDay;
        std::optional<Drag::Place> slotPick;
    };
    const Gesture& gesture() const { return m_gesture; }

    // Transitions, focus, booking and fitting.
    struct Flags {
        bool raised = false;
        bool shown = false;
        double others = 1;
        bool stripes = true;
        friend bool operator==(const Flags&, const Flags&) = default;
    };
    /// Where the picture's transitions stand: the fades last set, the focus
    /// view shown, the blur of the others, and the hour height and scroll kept
    /// to go back to after booking or fitting.
    struct Transitions {
        std::optional<Flags> lastFlags;
        bool focusShown = false;
        FrameClock::Id focusWork = 0;
        bool staggering = false;
        bool blurred = false;
        bool softened = false;
        std::optional<std::pair<double, double>> beforeBooking;
        std::optional<std::pair<double, double>> beforeFit;
        bool fitMoved = false;
        QSet<QString> fittedRuns;
        QSet<QString> fittedSlots;
    };
    const Transitions& transitions() const { return m_transitions; }
    static constexpr double focusFade = 0.05;
    static constexpr double focusGrow = 0.2;
    static constexpr double focusCascade = 0.2;

    // The structure pieces of the snapshot by scope key ("<structure id>|<day>").
    struct PieceIndex {
        QHash<QString, QList<GridContainer>> containers;
        QHash<QString, QList<GridStripe>> tracks;
        QHash<QString, QList<GridOutline>> marquees;
        QHash<QString, QList<GridItem>> blocks;

        PieceIndex() = default;
        explicit PieceIndex(const GridSnapshot& snapshot);
    };

    /// What the canvas last told its host (the body's and the toolbar's
    /// frames, the moment shown, the all-day extent placed), so that it tells
    /// again only on a change.
    struct Reports {
        std::optional<QRectF> reportedBody;
        std::optional<QRectF> reportedToolbar;
        std::optional<QDateTime> reportedShowing;
        double lastScrollAt = 0;
        double placedExtent = -1;
    };
    const Reports& reports() const { return m_reports; }

    /// The current-time line and the edit cursor as shown, with their timers.
    struct TimeMarks {
        std::optional<std::pair<int, double>> nowAt;
        bool nowAcrossShown = true;
        bool nowInView = false;
        /// The moment the line was last placed at, in UTC.
        QDateTime nowLaidAt;
        FrameClock::Id nowTimer = 0;
        std::optional<QDateTime> cursorShown;
        FrameClock::Id cursorFade = 0;
        int cursorRun = 0;
    };
    const TimeMarks& timeMarks() const { return m_timeMarks; }

    /// What the pointer is over (filled by the pointer handling): where it
    /// is, the event or block lit, the stripe, outline and structure under it,
    /// and the structure last reported.
    struct Hover {
        std::optional<QPointF> pointer;
        std::optional<QString> hoveredEvent;
        std::optional<QString> hoveredStripe;
        std::optional<QString> hoveredOutline;
        std::optional<QString> hoveredStructure;
        std::optional<QString> reportedUnder;
    };
    const Hover& hovering() const { return m_hover; }

    /// The fixed layer tree made once by the constructor: the header, the
    /// all-day area, the gutter and the body with the containers of the
    /// stripes, outlines, events and marks, and the current-time line.
    struct Layers {
        std::shared_ptr<Layer> headerFill = named(u"headerFill");
        std::shared_ptr<Layer> headerLine = named(u"headerLine");
        std::shared_ptr<Layer> allDayLine = named(u"allDayLine");
        std::shared_ptr<Layer> headerClip = named(u"headerClip");
        std::shared_ptr<Layer> allDayFill = named(u"allDayFill");
        std::shared_ptr<Layer> allDayGutter = named(u"allDayGutter");
        std::shared_ptr<Layer> headerContent = named(u"headerContent");
        std::shared_ptr<TextLayer> corner = TextLayer::make();
        std::shared_ptr<Layer> gutterClip = named(u"gutterClip");
        std::shared_ptr<Layer> gutterContent = named(u"gutterContent");
        std::shared_ptr<Layer> bodyClip = named(u"bodyClip");
        std::shared_ptr<ShapeLayer> hourLines = ShapeLayer::make();
        std::shared_ptr<Layer> bodyContent = named(u"bodyContent");
        std::shared_ptr<ShapeLayer> dayLines = ShapeLayer::make();
        std::shared_ptr<Layer> lanes = named(u"lanes");
        std::shared_ptr<Layer> stripes = named(u"stripes");
        std::shared_ptr<Layer> containers = named(u"containers");
        std::shared_ptr<Layer> topStripes = named(u"topStripes");
        std::shared_ptr<Layer> ground = named(u"ground");
        std::shared_ptr<Layer> containerLabels = named(u"containerLabels");
        std::shared_ptr<Layer> emblems = named(u"emblems");
        std::shared_ptr<Layer> nowAcross = named(u"nowAcross");
        std::shared_ptr<Layer> nowBadge = named(u"nowBadge");
        std::shared_ptr<Layer> nowDotClip = named(u"nowDotClip");
        std::shared_ptr<Layer> nowDot = named(u"nowDot");
        std::shared_ptr<TextLayer> nowBadgeText = TextLayer::make();
        std::shared_ptr<ShapeLayer> eventGrid = ShapeLayer::make();
        std::shared_ptr<Layer> blocks = named(u"blocks");
        std::shared_ptr<Layer> outlines = named(u"outlines");
        std::shared_ptr<Layer> labels = named(u"labels");
        std::shared_ptr<Layer> events = named(u"events");
        std::shared_ptr<Layer> marks = named(u"marks");
        std::shared_ptr<Layer> now = named(u"now");
    };
    const Layers& layers() const { return m_layers; }
    /// What is drawn over the picture: the ghost of a drag or drop with its
    /// time, the edit cursor, the name pill (with the key it names), the
    /// range bands and times, the lit stripes' clips under ranges and
    /// private links with the links' hit rectangles, and the range start
    /// preview cell (made on first use).
    struct Overlays {
        std::shared_ptr<BoxLayer> ghost = BoxLayer::make();
        std::shared_ptr<Layer> allDayGhost = named(u"allDayGhost");
        std::shared_ptr<TextLayer> ghostTime = TextLayer::make();
        std::shared_ptr<Layer> cursorLine = named(u"cursorLine");
        std::shared_ptr<Layer> namePill = named(u"namePill");
        std::shared_ptr<TextLayer> namePillText = TextLayer::make();
        std::optional<QString> namePillKey;
        std::vector<std::shared_ptr<Layer>> rangeBands;
        std::vector<std::shared_ptr<TextLayer>> rangeTimes;
        std::vector<std::shared_ptr<Layer>> allDayRangeBands;
        std::vector<std::shared_ptr<Layer>> rangeClips;
        std::vector<std::shared_ptr<Layer>> linkClips;
        QList<std::pair<QRectF, QString>> linkHits;
        std::shared_ptr<Layer> rangePreview;
    };
    const Overlays& overlays() const { return m_overlays; }

    /// The blur of the others: the backdrops that dim what lies behind (the
    /// body's and the all-day area's, null until first used) and the day
    /// lines lifted above them.
    struct Blur {
        std::shared_ptr<Layer> backdrop;
        std::shared_ptr<Layer> allDayBackdrop;
        std::shared_ptr<ShapeLayer> blurGrid;
    };
    const Blur& blur() const { return m_blur; }

    /// The look a pooled box was last drawn with, and whether a quiet layout
    /// only moved it since (it is configured in full by the next layout).
    /// `source`: the item it was laid from, when that lies in the snapshot's
    /// own lists (their items stay put until the next snapshot, `snapshots`
    /// counting them): the same item there has the same look apart from the
    /// frame, which a quiet layout then finds without making the look again.
    struct LaidBox {
        BoxLook look;
        bool followed = false;
        const GridItem* source = nullptr;
        quint64 snapshot = 0;
    };
    /// Everything an all-day bar's configuration reads, of its item and of
    /// the view: a bar is configured again only when this changed, or when a
    /// drag moved its layer elsewhere since.
    struct AllDayLook {
        QRectF frame;
        QString title;
        RGB fill;
        RGB text;
        RGB bar;
        double alpha = 1;
        double inkFloor = 0;
        bool selected = false;
        /// Where the days in view begin and end, which clip its title.
        double shownLeft = 0;
        double shownRight = 0;
        double scale = 1;
        EventTextSize textSize = EventTextSize::Standard;
        bool dark = false;
        friend bool operator==(const AllDayLook&, const AllDayLook&) = default;
    };
    /// The pooled layers of the items, the all-day spans, the block labels,
    /// the date headers and the hour labels, with the spare boxes and the
    /// look each box was last drawn with.
    struct Pools {
        QHash<QString, std::shared_ptr<BoxLayer>> pool;
        /// The boxes in `pool` by key prefix ("e|", "b|", "m|"), and the passes of
        /// layoutItems so far: a pass that placed all of its prefix's boxes lets
        /// none go, and looks through none.
        QHash<QString, qsizetype> pooledByPrefix;
        quint64 itemPasses = 0;
        std::vector<std::shared_ptr<BoxLayer>> spareBoxes;
        /// When each spare box was set aside (a steady clock's milliseconds), oldest first.
        std::vector<qint64> spareSince;
        QHash<QString, LaidBox> boxLooks;
        /// The snapshot's list layoutItems is placing now, if it is one of the
        /// snapshot's own (events, blocks); null otherwise.
        const QList<GridItem>* snapshotItems = nullptr;
        quint64 snapshots = 0;
        QHash<QString, std::shared_ptr<BoxLayer>> allDayPool;
        /// The look each all-day bar was last configured with.
        QHash<QString, AllDayLook> allDayLooks;
        QHash<QString, std::shared_ptr<LabelLayer>> labelPool;
        QHash<QString, std::shared_ptr<Layer>> emblemPool; ///< name bubbles; none are made yet
        QHash<int, std::shared_ptr<DateLayer>> datePool;
        std::vector<std::shared_ptr<TextLayer>> hourLabels;
        QString hourLabelsKey;
    };
    const Pools& pools() const { return m_pools; }
    /// The keys of the boxes a quiet layout only moved (tests).
    QSet<QString> followedKeys() const;
    /// Boxes kept for reuse once their items leave (a week of many events
    /// replaced by the next one, whose days slide in after). The first
    /// `spareBoxesWithPictures` keep their pictures; the others hold only
    /// their layers (`BoxLayer::setAside`).
    static constexpr int maxSpareBoxes = 1200;
    static constexpr int spareBoxesWithPictures = 200;
    /// Spare boxes not taken for `age` go with the next layout of boxes (two
    /// minutes by default; shorter for tests): a week of many events once
    /// shown holds no boxes and pictures for the rest of a session.
    static void setSpareBoxAge(std::chrono::milliseconds age);

    // Stripes, outlines and containers.
    /// What decides how a stripe's layer is drawn; the layer is touched only when it changes.
    struct StripeLook {
        QRectF frame;
        RGB color;
        QString title;
        QString time;
        bool wide = false;
        bool top = false;
        bool overlay = false;
        bool white = false;
        bool hovered = false;
        bool dark = false;
        double scale = 1;
        QString host; ///< the covering track's key (open spans drawn inside it)
        int corners = 0;
        friend bool operator==(const StripeLook&, const StripeLook&) = default;
    };

    /// What decides how an outline's layer is drawn.
    struct OutlineLook {
        QRectF frame;
        double height = 0;
        RGB color;
        double alpha = 1;
        std::optional<RGB> overhang;
        std::optional<double> split;
        bool filled = false;
        bool solid = false;
        bool lit = false;
        bool dark = false;
        double tint = 0;
        int corners = 0;
        bool raised = false;
        friend bool operator==(const OutlineLook&, const OutlineLook&) = default;
    };
    static constexpr std::size_t maxSpareOutlines = 100;

    /// What decides how a container is drawn.
    struct ContainerLook {
        QRectF frame;
        RGB color;
        QString title;
        QString time;
        bool chosen = false;
        bool lit = false;
        bool dark = false;
        bool shown = false;
        double scale = 1;
        friend bool operator==(const ContainerLook&, const ContainerLook&) = default;
    };
    /// The pooled layers of the stripes (with their lanes), outlines and
    /// containers, keyed by piece, with the look each was last drawn with,
    /// its structure-day group and the minute span it showed.
    struct Pieces {
        LayerPool<Layer> stripePool;
        QHash<QString, QString> stripeGroup;
        /// The minute span each pooled stripe, outline or container last showed.
        QHash<QString, LayerSpares::Span> pieceSpan;
        QHash<QString, StripeLook> stripeLooks;
        QSet<QString> wideStripes;
        QHash<int, std::shared_ptr<Layer>> lanePool;
        /// When set, the stripe, outline and container passes lay out only these scope keys.
        std::optional<QSet<QString>> layoutScope;
        LayerPool<OutlineLayer> outlinePool;
        std::vector<std::shared_ptr<OutlineLayer>> spareOutlines;
        QHash<QString, QString> outlineGroup;
        QHash<QString, OutlineLook> outlineLooks;
        LayerPool<Layer> containerPool;
        QHash<QString, std::shared_ptr<TextLayer>> containerLabelPool;
        QHash<QString, QString> containerGroup;
        QHash<QString, ContainerLook> containerLooks;
    };
    const Pieces& pieces() const { return m_pieces; }

protected:
    /// At rest (no shift, zoom, column change, gesture or live resize under
    /// way): a canvas of this size laid out from nothing with this picture,
    /// days in view, hour height and scroll, its tree.
    std::shared_ptr<const Layer> treeLaidFromNothing() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    static std::shared_ptr<Layer> named(QStringView name);
    /// The canvas the paint check last laid out from nothing (its tree lives while it does).
    mutable std::unique_ptr<CalendarCanvas> m_laidFromNothing;
    /// Such a canvas, in no window, draws at the scale of the one it was laid out for.
    std::optional<double> m_twinScale;
    /// A twin's moment for the current-time line: the one the canvas it copies placed it at.
    QDateTime m_twinNow;
    void setUp();
    void scheduleNowTick();
    /// The moment a fresh paint of this canvas places the current-time line at.
    QDateTime twinNow() const;

    // +Apply
    void applyNow(const GridSnapshot& snapshot, int scrollKey);
    void followArrowScroll(const GridSnapshot& old);
    void settleHeld(const GridSnapshot& old);
    static RGB focusGround(bool dark);
    /// The colour of the ground under the items as drawn now: the focus's
    /// ground while it or a booking is shown, else the surface.
    RGB ground() const;
    void fitSlots();
    void fitRunsInView(const QList<GridRun>& runs);
    bool fitOut(const QList<GridRun>& runs, double wait);
    void transition(const GridSnapshot& old);
    bool overlayAnimates() const { return m_viewport.previewing; }
    void followFocus();
    void growFocus();
    void setRaised(bool raised, bool shown);
    void reveal(const GridReveal& reveal);

    // +Relayout
    void layoutPass();
    void endLiveResize();
    template <typename Body> void part(const QString& name, Body&& body);
    void setFades(const Flags& flags);

    // +Chrome
    void layoutChrome(bool dark);
    void layoutDates(bool dark);
    void layoutAllDay(bool dark);
    void layoutHours(bool dark);
    void layoutEventGrid(bool dark);
    void placeAllDay(bool animated);
    static QColor hourColor(bool dark);
    static QColor lineColor(bool dark);
    static QColor dayColor(bool dark);

    // +Items
    void layoutItems(const QList<GridItem>& items, Layer& container, bool dark);
    bool outOfDays(int day) const;

    // +Looks
    /// How far down a strip edit at `frame` may draw its texts: to the top of the first event under them.
    std::optional<double> stripEditRoom(const GridItem& edit, const QRectF& frame) const;
    /// Brings one pooled box up to date; touches it only when its look changed.
    /// While the window or a panel moves, a box whose frame alone changed is
    /// only moved, and configured in full by the settling layout.
    /// `ratio`: the canvas's pixel ratio (`scale()`), worked out once per pass.
    void configureBox(
        BoxLayer& box, const QString& key, const GridItem& item, const QRectF& frame, bool hovered, double ratio);
    /// The item with the place and times it is drawn with now.
    GridItem shown(const GridItem& item) const;
    /// Whether the item is lifted by a drag.
    bool lifted(const GridItem& item) const;
    /// The text indent of an event box; none for other roles.
    static std::optional<double> textIndent(const GridItem& item, const QRectF& frame);
    /// A live resize or a panel slide is running and this is not its settling layout.
    bool quietLayout() const;

    // +Scroll
    void step(double now);
    void zoomStep(double now);
    void zoomDays(int old, bool slow);
    void daysStep(double now);
    void followLiveDays();
    void layoutLiveDays();
    void slideSettled();

    // +Press: a press in the order of its steps (pointerDown reads them top to bottom).
    void recordPress(const PointerInput& input);
    /// The clamped day and minute of the body under a view point.
    Drag::DayMinute bodyStart(QPointF point, double dw) const;
    /// Starts a range pick over held ranges; true when the press ends there.
    bool startHeldRange(QPointF point, double dw);
    /// Starts an Alt range pick; true when the press ends there.
    bool startOptionRange(QPointF point);
    /// Where a Ctrl press would start a range once the pointer moves.
    std::optional<Drag::DayMinute> pressCommandStart(QPointF point, double dw) const;
    /// A press on a stripe or an outline in the body focuses its structure.
    void focusOnPress(QPointF point, double dw);
    /// The slot drag of a press in booking mode, on a bookable slot only.
    std::optional<Drag> slotDrag(const CanvasHit& found, QPointF point) const;
    /// The gesture a press on `found` starts; none for a press that starts nothing.
    std::optional<Drag> dragFor(const CanvasHit& found, const PointerInput& input, double dw, bool inBand) const;
    Drag itemDrag(Drag drag, const CanvasHit::Item& hit, const PointerInput& input) const;
    /// A Ctrl start becomes the drag's range once it moves, or the drag itself.
    void closePress(const std::optional<Drag::DayMinute>& commandStart, QPointF point);

    // +Drag: an update of the drag in the order of its steps (pointerDragged).
    struct DragPoint;
    /// The first move past the threshold: a Ctrl range replaces the drag, a strip becomes a resize or a move.
    void convertOnFirstMove();
    DragPoint dragPoint(QPointF point, bool fine) const;
    /// Updates the drag by its kind for the pointer at `point`.
    void followPointer(Drag& drag, const DragPoint& point);
    void dragMove(Drag& drag, const DragPoint& point) const;
    void dragResize(Drag& drag, const DragPoint& point) const;
    void dragDraw(Drag& drag, const DragPoint& point);
    void dragStrip(Drag& drag, const DragPoint& point);
    void dragAllDay(Drag& drag, const DragPoint& point) const;
    /// A drag that changed ticks, reports its live place and is drawn again.
    void showDragChange(const Drag& drag, const Drag& before);

    // +Release: the end of a press in the order of its steps (pointerUp).
    /// A range picked while the days page: the page settles first and the drag follows it.
    void settleRangeSnap(QPointF point);
    /// The one change a finished gesture makes, by its kind.
    void release(const Drag& drag);
    void releaseTimed(const Drag& drag, const GridItem& item);
    void releaseMoved(const Drag& drag, const GridItem& item, const Drag::Place& live);
    void releaseAllDay(const Drag& drag, const AllDayItem& item);
    void releaseDraw(const Drag& drag);
    void releaseAllDayDraw(const Drag& drag);

    // +Held
    void layoutDrag();
    void reportBody();

    // +Blur
    void syncBlur();
    void blurEvents(bool on);
    void placeBackdrop();
    void layoutBlurGrid();
    std::shared_ptr<Layer> makeBackdrop(Layer& parent, double z);
    /// The body's backdrop, made on first use; null where backdrops cannot be made.
    Layer* bodyBackdrop();

    // +Now
    void showNowAcross(bool show);

    // Parts laid out by the structure layers (stripes, outlines, containers,
    // labels, emblems, focus shapes) and the overlays.
    void layoutStripes(bool dark);
    void layoutOutlines();
    void layoutContainers(bool dark);
    void layoutLabels(bool dark);
    void layoutEmblems();
    void placeEmblems();
    void placeMarkToolbar();
    void layoutRange();
    void layoutLinks();
    void layoutNamePill();
    /// A span whose stripes are lit: every structure's, or one structure's.
    struct LitSpan {
        int day = 0;
        double from = 0;
        double to = 0;
        std::optional<QString> structureId;
    };
    void litRange(const QList<DayPiece>& pieces);
    /// Lights the solid stripes under `spans` in clips from `clips`; the lit
    /// rectangles (body coordinates) with the index of their span.
    QList<std::pair<QRectF, qsizetype>> litStripes(
        const QList<LitSpan>& spans, double z, std::vector<std::shared_ptr<Layer>>& clips);

    // +Stripes
    /// A stripe's rectangle in body coordinates.
    QRectF stripeFrame(const GridStripe& stripe) const;
    /// The stripe's structure block is selected in the focus view and overlaps it.
    bool selectedStripe(const GridStripe& stripe) const;
    /// "<structure id>|<day>": one structure's pieces of one day.
    static QString stripeKey(const GridStripe& stripe);
    double stripeInset() const;
    double stripePitch() const;
    bool outOfScope(const QString& key) const;
    /// The corner mask of the top corners, the bottom ones, or both.
    static int corners(bool top, bool bottom);
    /// A bold white title over a small white time line.
    static RichText twoLineLabel(const QString& title, const QString& time);
    // The steps of layoutStripes, in their order: the pass begins (lit
    // stripes, live stripes, spares, wide tracks), the tracks and then the
    // open spans are laid out, the vanished stripes pruned and the lane
    // panels placed.
    struct StripePass;
    void beginStripePass(StripePass& pass, bool dark);
    /// Out of scope, or out of the days laid out with a layer already.
    bool skipStripe(const GridStripe& stripe) const;
    /// The stripe's pooled layer, a spare of its group, or a new one.
    std::shared_ptr<Layer> obtainStripe(StripePass& pass, const GridStripe& stripe);
    /// Whether the layer already shows `look` under `parent`; stores the look when not.
    bool stripeUnchanged(const StripePass& pass, const GridStripe& stripe, const Layer& layer, const Layer& parent,
        const StripeLook& look);
    static void placeStripe(const StripePass& pass, Layer& layer, const QString& key, const QRectF& frame);
    void layoutTrack(StripePass& pass, const GridStripe& track);
    void drawTrack(Layer& layer, const GridStripe& track, const StripeLook& look);
    void layoutOpenSpan(StripePass& pass, const GridStripe& stripe);
    void drawOpenSpan(Layer& layer, const GridStripe& stripe, const StripeLook& look);
    void pruneStripes(const QSet<QString>& seen);
    void layoutLanePanels(const QHash<int, std::pair<double, double>>& extent, bool dark);

    // +Outlines
    ColumnMetrics columnMetrics() const;
    /// Where a day's focus shapes start, past its stripe lanes.
    double focusLead(int day) const;
    QRectF focusMarqueeRect(int day, double left, double right, double from, double to) const;
    bool blockSelected(const QString& structure, int day, double from, double to) const;
    QRectF outlineFrame(const GridOutline& outline) const;
    QRectF containerFrame(const GridContainer& container) const;
    void drawContainer(Layer& layer, TextLayer& label, const ContainerLook& look, bool fresh);

    GridSnapshot m_snapshot;
    Animations m_animations;
    Transitions m_transitions;
    Reports m_reports;
    TimeMarks m_timeMarks;
    EdgeScroll m_edge;
    Press m_press;
    Hover m_hover;
    Pieces m_pieces;
    Arrows m_arrows;
    Scrolling m_scrolling;
    Viewport m_viewport;
    Resizing m_resizing;
    Gesture m_gesture;
    Layers m_layers;
    Overlays m_overlays;
    Blur m_blur;
    Pools m_pools;
    /// The picture's events by day, built on the first hit test of a picture
    /// and dropped by every apply.
    struct HitIndex;
    mutable std::shared_ptr<HitIndex> m_hitIndex;
    PieceIndex m_index;
    FrameClock::Id m_liveResizeEnd = 0;
    bool m_applied = false; ///< a picture has been applied
    bool m_backdropTried = false;
};
