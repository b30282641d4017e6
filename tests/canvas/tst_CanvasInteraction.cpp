/*
 * Drives a CalendarCanvas through synthetic presses, moves, hovers, wheel steps, pinches and keys,
 * and checks what it hits, how the gesture state changes and which callbacks it makes. A test
 * builds a GridSnapshot with `picture()` and item helpers, hands it to `make()`, which shows a
 * canvas of fixed size and wires it to the Recorder, then feeds it points computed by `at()`. The
 * Recorder turns callbacks into short strings, so an expected outcome is a list of texts in call
 * order. Time stands still unless a test advances the manual FrameClock, and `init()` and
 * `cleanup()` install and remove the global clock, motion and Alt-key overrides around each test.
 * Day numbers count from Monday 14 December 2026, so day 1 appears as 15 in the expected strings.
 */
#include "CanvasMarkSupport.h"
#include "CanvasMotionSupport.h"
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "base/Clock.h"
#include "base/TimeText.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/TextLayer.h"
#include "canvas/WheelClassifier.h"
#include "model/grid/GridEdit.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QTimeZone canvasInteractionBerlin("Europe/Berlin");
// Midnight that starts day 0. It must be defined after the zone it uses, because constants in one
// source file are initialised in order of definition.
const QDateTime canvasInteractionMonday(QDate(2026, 12, 14), QTime(0, 0), canvasInteractionBerlin);

// Formats a time as day of the month and clock time in Berlin, whatever zone it arrives in, so
// expected strings do not depend on the machine's zone. An invalid time becomes "-".
QString when(const QDateTime& at)
{
    return at.isValid() ? at.toTimeZone(canvasInteractionBerlin).toString(u"d HH:mm"_s) : u"-"_s;
}

/// A timed event of `minutes` length starting at `from` of day `day`; its
/// day piece is cut at midnight as the snapshot does.
GridItem canvasInteractionTimed(const QString& key, int day, double from, double minutes)
{
    GridItem item;
    item.key = key;
    item.role = GridItem::Role::Event;
    item.day = day;
    item.from = from;
    // The drawn piece stops at midnight while `end` below keeps the full length. For 1320 and 240
    // minutes, `to` is 1440, but `end` is 02:00 of the next day; the tests on crossing midnight
    // rely on the two differing.
    item.to = std::min(from + minutes, 1440.0);
    // The minutes are added as elapsed seconds. That equals the wall-clock time here because the
    // clocks do not change in this December week.
    item.start = canvasInteractionMonday.addDays(day).addSecs(qint64(from * 60));
    item.end = item.start.addSecs(qint64(minutes * 60));
    item.title = key;
    item.right = 1;
    item.rightPts = -11;
    item.editable = true;
    item.ref = EventRef { u"cal"_s, key };
    CalendarEvent source;
    source.title = key;
    source.start = item.start;
    source.end = item.end;
    // The source event carries the uncut start and end, the same as the item's own.
    item.source.value = GridItem::Source::Event { source };
    return item;
}

// Makes the item's event a tentative poll hold (items share their event, so it gets a held copy).
void holdOn(GridItem& item)
{
    CalendarEvent held = *item.source.event();
    held.hold = true;
    item.source.value = GridItem::Source::Event { held };
}

// The base picture the tests vary: one week from Monday, drawing allowed, and neither ranges nor
// marks switched on. Tests set further flags on the returned copy before it reaches the canvas.
GridSnapshot picture(const QList<GridItem>& events = {})
{
    GridSnapshot s;
    s.first = canvasInteractionMonday;
    s.timeZone = canvasInteractionBerlin;
    s.dayCount = 7;
    // Loaded days reach one week before the shown week and one after it, which leaves room for
    // swipes and flings and limits how far back they go.
    s.loaded = { -7, 14 };
    s.hourHeight = 1; // the smallest zoom: the whole day is in view
    s.canDraw = true;
    s.canDrawUnheld = true;
    s.events = events;
    return s;
}

/// A solid stripe of a bookable structure, which lights its private links.
GridStripe desk(int day, double from, double to)
{
    GridStripe stripe;
    stripe.key = u"desk %1"_s.arg(day);
    stripe.day = day;
    stripe.from = from;
    stripe.to = to;
    stripe.solid = true;
    // The id that ties the stripe to link spans and containers naming the same structure. It is
    // the same on whichever day the stripe lies, while the key differs per day.
    stripe.structureId = u"desk"_s;
    return stripe;
}

/// Lists every call of the callbacks in order.
struct Recorder {
    QStringList calls;
    QStringList structures; ///< what hover reported, "-" for none
    // While false, the linkMenu callback still records its call but returns no menu.
    bool linkMenus = true;

    GridActions actions()
    {
        GridActions a;
        // A selection of nothing is recorded as "select(-)", which is how a cleared selection
        // shows up in the expected lists.
        a.select = [this](const std::optional<GridItem>& item, const QRectF&) {
            calls << u"select(%1)"_s.arg(item ? item->key : u"-"_s);
        };
        a.toggle = [this](const GridItem& item, const QRectF&) { calls << u"toggle(%1)"_s.arg(item.key); };
        // Tells a move from a creation by whether the edit holds a Move. For a move both ends are
        // written, so a changed length would show in the text.
        a.commit = [this](const GridEdit& edit) {
            const GridEdit::Move* move = edit.asMove();
            calls << (move ? u"commit(%1 %2 %3)"_s.arg(move->ref.eventId, when(move->start), when(move->end))
                           : u"commit(create)"_s);
        };
        // Joins all moves into one entry, so a test sees both that the group was committed in a
        // single call and in which order its members came.
        a.commitGroup = [this](const QList<GroupMove>& moves) {
            QStringList parts;
            for (const GroupMove& m : moves)
                parts << u"%1 %2 %3"_s.arg(m.ref.eventId, when(m.start), when(m.end));
            calls << u"commitGroup(%1)"_s.arg(parts.join(u", "_s));
        };
        a.drew = [this](const QDateTime& s, const QDateTime& e, const QRectF&) {
            calls << u"drew(%1 %2)"_s.arg(when(s), when(e));
        };
        a.drewAllDay = [this](const QDateTime& s, const QDateTime& e, const QRectF&) {
            calls << u"drewAllDay(%1 %2)"_s.arg(when(s), when(e));
        };
        a.duplicate = [this](const GridItem& item, const QDateTime& s, const QDateTime& e) {
            calls << u"duplicate(%1 %2 %3)"_s.arg(item.key, when(s), when(e));
        };
        a.draftMoved
            = [this](const QDateTime& s, const QDateTime& e) { calls << u"draftMoved(%1 %2)"_s.arg(when(s), when(e)); };
        a.allDaySpan = [this](const EventRef& ref, const QDateTime& s, const QDateTime& e) {
            calls << u"allDaySpan(%1 %2 %3)"_s.arg(ref.eventId, when(s), when(e));
        };
        a.markAdd = [this](const QDateTime& s, const std::optional<QDateTime>& e) {
            calls << u"markAdd(%1 %2)"_s.arg(when(s), e ? when(*e) : u"-"_s);
        };
        a.cursor = [this](const QDateTime& at) { calls << u"cursor(%1)"_s.arg(when(at)); };
        // An empty report, meaning no drag is being shown any more, becomes "live(nil)". `final()`
        // matches that exact text, so the two must change together.
        a.live = [this](const std::optional<LiveDrag>& live) {
            calls << (live ? u"live(%1 %2)"_s.arg(when(live->start), when(live->end)) : u"live(nil)"_s);
        };
        a.settle = [this](int days) { calls << u"settle(%1)"_s.arg(days); };
        a.zoom = [this](double) { calls << u"zoom"_s; };
        a.clearRanges = [this] { calls << u"clearRanges"_s; };
        a.pressEnded = [this] { calls << u"pressEnded"_s; };
        // Goes to its own list, so hover reports do not mix with the ordered calls that press
        // tests compare.
        a.hoverStructure = [this](const std::optional<QString>& id) { structures << (id ? *id : u"-"_s); };
        a.showLink = [this](const QString& token) { calls << u"showLink(%1)"_s.arg(token); };
        a.linkMenu = [this](const QStringList& tokens) {
            calls << u"linkMenu(%1)"_s.arg(tokens.join(u','));
            return linkMenus ? std::make_unique<QMenu>() : nullptr;
        };
        a.menu = [this](const CanvasHit& hit) {
            calls << (hit.item() ? u"menu(%1)"_s.arg(hit.item()->item.key) : u"menu"_s);
            return std::make_unique<QMenu>();
        };
        return a;
    }

    /// The calls without the live reports made while dragging.
    QStringList final() const
    {
        QStringList result;
        for (const QString& call : calls) {
            if (!call.startsWith(u"live(") || call == u"live(nil)")
                result << call;
        }
        return result;
    }
};

} // namespace

// The test runner calls `init()` and `cleanup()` around each test and around each data row, so
// rows do not share a canvas. The class is declared in a source file with Q_OBJECT, which is why
// the generated moc file is included at the end.
class TestCanvasInteraction : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> wallClock;
    // Owns the canvas of the running test. A second `make()` would destroy the first canvas and
    // leave references to it dangling.
    std::unique_ptr<CalendarCanvas> canvas;
    Recorder recorder;
    // Stands for the state of the Alt key that the canvas asks for through `optionSource()`. It is
    // separate from the `alt` flag sent with a press or move, and a test sets whichever one it is
    // about.
    bool option = false;

    /// A shown canvas 756 × 661: 7 days of 100 points, the whole day in view.
    CalendarCanvas& make(const GridSnapshot& snapshot)
    {
        canvas = std::make_unique<CalendarCanvas>();
        canvas->setAttribute(Qt::WA_DontShowOnScreen);
        canvas->resize(756, 661);
        canvas->show();
        // Lets frame work started by showing the canvas run before the snapshot arrives, since the
        // manual clock would not advance by itself.
        FrameClock::shared().advance(0.2);
        canvas->apply(snapshot, 0);
        // The callbacks are attached after the first `apply()`, so nothing that showing or filling
        // the canvas may report ends up in the recorded calls.
        canvas->actions = recorder.actions();
        return *canvas;
    }

    /// The view point of minute `minute` of day `day`, `x` points into the column.
    QPointF at(int day, double minute, double x = 30) const
    {
        // Goes from content coordinates to view coordinates through the canvas itself, so the
        // point stays right when the canvas is scrolled or zoomed. With the base picture, day 1
        // and minute 600 give view x 56 + 100 + 30 = 186. Tests that aim at a stripe on the left
        // of the column pass an `x` of 2 instead.
        return canvas->viewRect(QRectF(day * canvas->dayWidth() + x, canvas->y(minute), 0, 0)).topLeft();
    }

    // Presses without going through the window system and drops the menu a press may return; a
    // test that needs that menu calls `pointerPressed()` directly.
    void press(QPointF point, bool shift = false, bool command = false, bool alt = false, int clicks = 1)
    {
        canvas->pointerPressed({ point, shift, command, alt, clicks });
    }
    // Sends a move of the pressed pointer. The Ctrl flag is fixed to false and the click count to
    // 0, so a Ctrl press followed by this move arrives with Ctrl already up.
    void move(QPointF point, bool shift = false, bool alt = false)
    {
        canvas->pointerMoved({ point, shift, false, alt, 0 });
    }
    /// The pointer moves to `point` with no button down, as the window system tells it.
    void hoverAt(QPointF point)
    {
        // A real mouse event, unlike a direct call of `hover()`, takes the canvas's own event
        // handling along, including whatever it remembers of the pointer's position for
        // `modifiersChanged()`.
        QMouseEvent event(
            QEvent::MouseMove, point, canvas->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.get(), &event);
    }

private Q_SLOTS:
    void initTestCase()
    {
        painttest::turnOn();
        // Without time zone data the zone is invalid and so are the dates built on it, which
        // `when()` would print as "-". Stopping here gives one clear failure instead of many odd
        // ones.
        QVERIFY(canvasInteractionBerlin.isValid());
    }

    void init()
    {
        // From here on frames come from `advance()` alone, so animations, waits and idle timeouts
        // happen at exact moments.
        FrameClock::shared().setManual(true);
        FrameClock::shared().reset();
        // Reduced motion is the default for these tests, so they can check end states at once.
        // Tests about the animation itself switch it off again before they call `make()`.
        Motion::setReducedOverride(true);
        // Now is 09:05 in Berlin on Wednesday, day 2 of the shown week. The clock takes UTC, hence
        // the conversion.
        wallClock = std::make_unique<ManualClock>(
            QDateTime(QDate(2026, 12, 16), QTime(9, 5), canvasInteractionBerlin).toUTC());
        Clock::install(wallClock.get());
        recorder.calls.clear();
        recorder.structures.clear();
        option = false;
        // The source is shared by all canvases and reads the member at the time of asking, so a
        // test can change `option` in the middle of a gesture.
        CalendarCanvas::optionSource() = [this] { return option; };
    }

    // The order matters: the canvas goes first, while the clock and the callbacks it may use still
    // exist; then the clock is uninstalled, and after that destroyed.
    void cleanup()
    {
        canvas.reset();
        Clock::install(nullptr);
        wallClock.reset();
        Motion::setReducedOverride(std::nullopt);
        // Replaces the function that captured `this`, so no pointer to the test object stays
        // behind in the shared source.
        CalendarCanvas::optionSource() = [] { return false; };
    }

    // Guards the numbers the other tests rest on: 756 points less the gutter of 56 leave 700, or
    // 100 for each of 7 days, and the day fits the body without scrolling.
    void fixtureShowsTheWholeDay()
    {
        CalendarCanvas& c = make(picture());
        QCOMPARE(c.dayWidth(), 100.0);
        QVERIFY(c.contentHeight() <= c.bodyHeight() + 0.5);
        QCOMPARE(c.viewport().scrollY, 0.0);
    }

    // ---- Hit testing ----

    void hitEdgesOfTheRegions()
    {
        // Checks both sides of each border. The gutter ends just before x 56, which already
        // belongs to day 0, and the date row ends just before y 34, where the all-day band begins.
        CalendarCanvas& c = make(picture());
        QVERIFY(c.hit(QPointF(55.9, 300)).isNone());
        QVERIFY(c.hit(QPointF(56, 300)).empty());
        QCOMPARE(c.hit(QPointF(56, 300)).empty()->day, 0);
        QVERIFY(c.hit(QPointF(100, 33.9)).header());
        QVERIFY(!c.hit(QPointF(100, 34)).header());
        QVERIFY(c.hit(QPointF(100, 34)).isNone()); // an empty spot of the all-day band
        // Days are not clamped to the shown columns: a swipe a day back shows day -1.
        canvasmotion::swipeBy(c, -1);
        QCOMPARE(c.viewport().offset, -1.0);
        QCOMPARE(c.hit(QPointF(60, 300)).empty()->day, -1);
        QCOMPARE(c.hit(QPointF(60, 10)).header()->day, -1);
    }

    // Rows sit just inside and just outside each resize zone. A box under 12 points has no zones,
    // at 12 points they are 4 high, and at 30 points they are 5 at the top and 6 at the bottom, so
    // the lower one starts at 30 - 6 = 24.
    void hitEdges_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<double>("fromTop"); // points below the box's top
        QTest::addColumn<int>("edge"); // -1 none, 0 top, 1 bottom

        // 1 point per 2.4 minutes at this zoom: 11.9 pt ≈ 28.56 minutes.
        QTest::newRow("11.9 pt: none at top") << 11.9 * 2.4 << 0.5 << -1;
        QTest::newRow("11.9 pt: none at bottom") << 11.9 * 2.4 << 11.5 << -1;
        // The extra 0.0005 keeps the height from falling below 12 through rounding when minutes
        // are turned into points and back.
        QTest::newRow("12 pt: top zone of 4") << 12.0005 * 2.4 << 3.9 << 0;
        QTest::newRow("12 pt: middle") << 12.0005 * 2.4 << 6.0 << -1;
        QTest::newRow("12 pt: bottom zone of 4") << 12.0005 * 2.4 << 8.1 << 1;
        QTest::newRow("30 pt: top zone of 5") << 30 * 2.4 << 4.9 << 0;
        QTest::newRow("30 pt: below top zone") << 30 * 2.4 << 5.1 << -1;
        QTest::newRow("30 pt: bottom zone of 6") << 30 * 2.4 << 24.1 << 1;
        QTest::newRow("30 pt: above bottom zone") << 30 * 2.4 << 23.9 << -1;
    }
    void hitEdges()
    {
        QFETCH(double, minutes);
        QFETCH(double, fromTop);
        QFETCH(int, edge);
        // A resizable mark: marks may be drawn as short as 6 points.
        GridItem mark = canvasInteractionTimed(u"e"_s, 1, 600, minutes);
        mark.role = GridItem::Role::Mark;
        mark.resizable = true;
        GridSnapshot s = picture();
        s.marks = { mark };
        s.marksEditable = true;
        CalendarCanvas& c = make(s);
        // The data rows count on 25 points an hour, which is where 60 / 25 = 2.4 minutes per point
        // comes from. The picture asked for 1, and the canvas raised it until the day filled the
        // body.
        QCOMPARE(c.viewport().hourHeight, 25.0);
        const QRectF frame = c.viewRect(c.frameOf(c.snapshot().marks.first()));
        const CanvasHit found = c.hit(QPointF(frame.center().x(), frame.top() + fromTop));
        // QVERIFY leaves the test on failure, so the lines below do not dereference an empty hit.
        QVERIFY(found.item());
        const int got = found.item()->edge ? int(*found.item()->edge) : -1;
        QCOMPARE(got, edge);
    }

    // A box drawn taller than its minutes (its least height) is hit over all
    // of its height, and not below it; a box is not hit above its top.
    void hitShortBoxes_data()
    {
        // The role travels as an int because a column is fetched with exactly the type it was
        // declared with; the test casts it back.
        QTest::addColumn<int>("role");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<double>("least");
        // At 2.4 minutes per point the event's 5 minutes are about 2.1 points and the mark's one
        // minute about 0.4, so both boxes get their height from the least height and not from
        // their length.
        QTest::newRow("event of 5 minutes") << int(GridItem::Role::Event) << 5.0 << 14.0;
        QTest::newRow("mark of 1 minute") << int(GridItem::Role::Mark) << 1.0 << 6.0;
    }
    void hitShortBoxes()
    {
        QFETCH(int, role);
        QFETCH(double, minutes);
        QFETCH(double, least);
        GridItem item = canvasInteractionTimed(u"short"_s, 2, 600, minutes);
        item.role = GridItem::Role(role);
        GridSnapshot s = picture();
        if (item.role == GridItem::Role::Mark)
            s.marks = { item };
        else
            s.events.append(item);
        CalendarCanvas& c = make(s);
        // Refers to the canvas's own copy of the item, valid as long as no other snapshot is
        // applied.
        const GridItem& shown
            = item.role == GridItem::Role::Mark ? c.snapshot().marks.first() : c.snapshot().events.last();
        const QRectF frame = c.viewRect(c.frameOf(shown));
        QCOMPARE(frame.height(), least);
        const auto keyAt = [&](double y) {
            const CanvasHit found = c.hit(QPointF(frame.center().x(), y));
            return found.item() ? found.item()->item.key : QString();
        };
        // Probes half a point inside and outside both borders. The lower inside probe lies well
        // below the item's last minute, so it succeeds only if hit testing uses the drawn frame.
        QCOMPARE(keyAt(frame.top() + 0.5), u"short"_s);
        QCOMPARE(keyAt(frame.bottom() - 0.5), u"short"_s);
        QCOMPARE(keyAt(frame.bottom() + 0.5), QString());
        QCOMPARE(keyAt(frame.top() - 0.5), QString());
    }

    // Stacks several items on the same two hours and changes one condition at a time, so each new
    // winner shows a single rule. The same `s` is changed and applied again, which means flags
    // from earlier steps stay set.
    void hitPriority()
    {
        GridItem low = canvasInteractionTimed(u"low"_s, 1, 600, 120);
        GridItem high = canvasInteractionTimed(u"high"_s, 1, 600, 120);
        GridItem block = canvasInteractionTimed(u"block"_s, 1, 600, 120);
        block.role = GridItem::Role::Structure;
        block.z = 10;
        // An ordinary event but for its key and the texts taken from it. It keeps the default z,
        // against 50 for the mark it has to beat.
        GridItem draft = canvasInteractionTimed(u"draft:1"_s, 1, 600, 120);
        GridItem mark = canvasInteractionTimed(u"mark"_s, 1, 600, 120);
        mark.role = GridItem::Role::Mark;
        mark.z = 50;
        GridSnapshot s = picture({ low, high });
        s.blocks = { block };
        s.blocksShown = true;
        CalendarCanvas& c = make(s);
        const QPointF p = at(1, 660);
        QCOMPARE(c.hit(p).item()->item.key, u"low"_s); // equal z: the first wins

        s.raised = true;
        c.apply(s, 0);
        QCOMPARE(c.hit(p).item()->item.key, u"block"_s); // raised: blocks before events
        s.raised = false;
        c.apply(s, 0);
        QCOMPARE(c.hit(p).item()->item.key, u"low"_s); // events first, whatever the block's z

        s.blocks.first().alpha = 0.5;
        s.raised = true;
        c.apply(s, 0);
        // Raising is on again here, so the block would win as it did before if it were not for its
        // alpha of 0.5.
        QCOMPARE(c.hit(p).item()->item.key, u"low"_s); // a faded block is never hit

        s.marks = { mark };
        s.events.append(draft);
        c.apply(s, 0);
        QCOMPARE(c.hit(p).item()->item.key, u"draft:1"_s); // drafts before marks, whatever their z

        s.othersInert = true;
        s.events = { low };
        s.marks.clear();
        s.blocks.clear();
        c.apply(s, 0);
        // The event lies right under the point, yet the hit is reported as empty time.
        QVERIFY(c.hit(p).empty()); // inert: only drafts are hit
    }

    void hitPassesOverHoldsWhileAltIsDown()
    {
        GridItem hold = canvasInteractionTimed(u"hold"_s, 1, 600, 120);
        holdOn(hold);
        CalendarCanvas& c = make(picture({ canvasInteractionTimed(u"under"_s, 1, 600, 120), hold }));
        // Lifts the hold above the other event by applying a changed copy of the current snapshot,
        // so that the hold wins a plain hit because of its z and not because of its place in the
        // list.
        c.apply(
            [&] {
                GridSnapshot s = c.snapshot();
                s.events.last().z = 5;
                return s;
            }(),
            0);
        // One point below the top of a box 50 points high. For a resizable box this would be
        // inside the top resize zone, which makes the missing edge meaningful.
        const QPointF top = c.viewRect(c.frameOf(c.snapshot().events.last())).topLeft() + QPointF(20, 1);
        const CanvasHit plain = c.hit(top);
        QCOMPARE(plain.item()->item.key, u"hold"_s);
        QVERIFY(!plain.item()->edge); // a hold never offers an edge
        // The hit itself carries no modifier, so the canvas must ask the shared source for the
        // state of the key.
        option = true;
        QCOMPARE(c.hit(top).item()->item.key, u"under"_s);
    }

    // ---- Press ----

    void pressOnEmptyTime_data()
    {
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("clickRanges");
        QTest::addColumn<bool>("ranging");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");

        // All rows press at minute 605.5 and differ in the step that contains it: 600 to 630 in
        // half hours, 605 to 610 in steps of five and 600 to 615 in quarter hours.
        QTest::newRow("Alt: a 30-minute range cell") << true << false << false << true << 600.0 << 630.0;
        QTest::newRow("Shift: a fine 5-minute step") << false << true << false << false << 605.0 << 610.0;
        QTest::newRow("no keys: a 15-minute step") << false << false << false << false << 600.0 << 615.0;
        QTest::newRow("click ranges: a range cell") << false << false << true << true << 600.0 << 630.0;
    }
    void pressOnEmptyTime()
    {
        QFETCH(bool, alt);
        QFETCH(bool, shift);
        QFETCH(bool, clickRanges);
        QFETCH(bool, ranging);
        QFETCH(double, from);
        QFETCH(double, to);
        GridSnapshot s = picture();
        s.canRange = true;
        s.clickRanges = clickRanges;
        CalendarCanvas& c = make(s);
        press(at(2, 605.5), shift, false, alt);
        QVERIFY(c.gesture().drag);
        QCOMPARE(c.gesture().drag->kind, Drag::Kind::Draw);
        QCOMPARE(c.gesture().drag->day, 2);
        QCOMPARE(c.gesture().drag->ranging, ranging);
        QCOMPARE(c.gesture().drag->from, from);
        QCOMPARE(c.gesture().drag->to, to);
        // Shift is kept in the drag as `fine`, besides choosing the size of the first step.
        QCOMPARE(c.gesture().drag->fine, shift);
    }

    void ctrlPressOnASelectedEventRecordsARangeStartAndNoGroup()
    {
        GridItem a = canvasInteractionTimed(u"a"_s, 1, 600, 60);
        a.selected = true;
        GridItem b = canvasInteractionTimed(u"b"_s, 2, 600, 60);
        b.selected = true;
        GridSnapshot s = picture({ a, b });
        s.canRange = true;
        CalendarCanvas& c = make(s);
        press(at(1, 630), false, false, false);
        // The members are the other selected events: `b` counts and the pressed `a` does not, so
        // two selected events give one member.
        QCOMPARE(c.gesture().drag->members.size(), 1); // a plain press carries the selection
        // Ctrl starts as a move, with the possible range start noted beside it. Whether it becomes
        // a range is decided by the first real movement.
        press(at(1, 630), false, true, false);
        QCOMPARE(c.gesture().drag->kind, Drag::Kind::Move);
        QVERIFY(c.gesture().drag->commandRange);
        QCOMPARE(c.gesture().drag->commandRange->day, 1);
        QVERIFY(c.gesture().drag->members.isEmpty());
        // Moving turns it into a range pick from the pressed time.
        move(at(1, 720));
        QCOMPARE(c.gesture().drag->kind, Drag::Kind::Draw);
        QVERIFY(c.gesture().drag->ranging);
    }

    void heldRangesMakeEveryPressARangePick()
    {
        GridSnapshot s = picture({ canvasInteractionTimed(u"a"_s, 1, 600, 60) });
        s.canRange = true;
        s.rangesHold = true;
        CalendarCanvas& c = make(s);
        // The press lands on an event, which would otherwise start a move. With ranges held it
        // starts a range there instead.
        press(at(1, 630));
        QVERIFY(c.gesture().drag->ranging);
        QVERIFY(c.gesture().drag->clearsOnClick);
        c.pointerUp(at(1, 630));
        // Released without moving, the press clears the ranges and selects nothing, although an
        // event was under it.
        QCOMPARE(recorder.calls, (QStringList { u"clearRanges"_s, u"pressEnded"_s }));
    }

    void allDayEndsAreSixPoints_data()
    {
        QTest::addColumn<double>("x"); // content x
        QTest::addColumn<int>("kind");
        // The box of days 1…2 runs from x 102 to 298.
        QTest::newRow("5.9 in from the left") << 107.9 << int(Drag::Kind::AllDayStart);
        QTest::newRow("6 in from the left") << 108.0 << int(Drag::Kind::AllDayMove);
        QTest::newRow("6 in from the right") << 292.0 << int(Drag::Kind::AllDayMove);
        QTest::newRow("5.9 in from the right") << 292.1 << int(Drag::Kind::AllDayEnd);
    }
    void allDayEndsAreSixPoints()
    {
        QFETCH(double, x);
        QFETCH(int, kind);
        GridSnapshot s = picture();
        AllDayItem box;
        box.key = u"a"_s;
        box.first = 1;
        box.last = 2;
        box.editable = true;
        s.allDay = { box };
        s.allDayDayLanes = { { 1, 1 }, { 2, 1 } };
        CalendarCanvas& c = make(s);
        // The data is in content coordinates, so the gutter is added for the view. The y lies 6
        // points below the date row, inside the first lane of the all-day band.
        press(QPointF(CalendarCanvas::gutter + x, CalendarCanvas::dateRow + 6));
        QVERIFY(c.gesture().drag);
        QCOMPARE(int(c.gesture().drag->kind), kind);
    }

    void doubleClicks()
    {
        CalendarCanvas& c = make(picture());
        // Minute 1425 is 23:45, and half an hour from there would run past midnight. The expected
        // range is the last half hour of the day, 23:30 to 00:00.
        press(at(3, 1425), false, false, false, 2);
        QVERIFY(!c.gesture().drag);
        press(QPointF(CalendarCanvas::gutter + 150, CalendarCanvas::dateRow + 6), false, false, false, 2);
        // Double clicks leave no drag behind, so no "pressEnded" follows either of the two
        // reports.
        QCOMPARE(recorder.calls,
            (QStringList {
                u"drew(17 23:30 18 00:00)"_s,
                u"drewAllDay(15 00:00 15 00:00)"_s, // one day: the same start twice
            }));
    }

    // ---- Dragging ----

    void linksTakeThePress_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("rangesHold");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("menu");
        QTest::newRow("one link opens") << QStringList { u"t1"_s } << false << false
                                        << QStringList { u"showLink(t1)"_s } << false;
        QTest::newRow("several ask for a menu")
            << QStringList { u"t1"_s, u"t2"_s } << false << false << QStringList { u"linkMenu(t1,t2)"_s } << true;
        QTest::newRow("Alt presses through") << QStringList { u"t1"_s } << true << false << QStringList {} << false;
        QTest::newRow("held ranges press through")
            << QStringList { u"t1"_s } << false << true << QStringList {} << false;
    }
    void linksTakeThePress()
    {
        QFETCH(QStringList, tokens);
        QFETCH(bool, alt);
        QFETCH(bool, rangesHold);
        QFETCH(QStringList, calls);
        QFETCH(bool, menu);
        GridSnapshot s = picture({ canvasInteractionTimed(u"under"_s, 2, 600, 60) });
        s.rangesHold = rangesHold;
        // The link span belongs to the structure "desk", and the stripe of that structure covers
        // it from 540 to 720. The press at x 2 and minute 630 meets both, with the event lying in
        // the same column.
        s.stripes = { desk(2, 540, 720) };
        for (const QString& token : tokens)
            s.linkSpans.append(GridLinkSpan { 2, 600, 660, u"desk"_s, token });
        CalendarCanvas& c = make(s);
        // Called directly because the returned menu is part of the result. The test owns it and
        // never opens it.
        std::unique_ptr<QMenu> shown = c.pointerPressed({ at(2, 630, 2), false, false, alt, 1 });
        // Clearing the selection is left out of the comparison, so the rows speak of link calls
        // alone.
        recorder.calls.removeAll(u"select(-)"_s);
        if (calls.isEmpty())
            QVERIFY(c.gesture().drag); // an ordinary press
        else
            QCOMPARE(recorder.calls, calls);
        QCOMPARE(bool(shown), menu);
    }

    void rightClickOnLinksNeverFallsBackToTheMenu()
    {
        GridSnapshot s = picture({ canvasInteractionTimed(u"under"_s, 2, 600, 60) });
        s.stripes = { desk(2, 540, 720) };
        s.linkSpans = { GridLinkSpan { 2, 600, 660, u"desk"_s, u"t1"_s } };
        CalendarCanvas& c = make(s);
        // Makes the link callback give no menu. The canvas must then return none, without asking
        // for the general menu of the event in the same place.
        recorder.linkMenus = false;
        QVERIFY(!c.contextMenu(at(2, 630, 2)));
        QCOMPARE(recorder.calls, QStringList { u"linkMenu(t1)"_s });
        recorder.calls.clear();
        // The same minute 50 points into the column is off the link, so the event is selected
        // first and then asked for its menu.
        QVERIFY(c.contextMenu(at(2, 630, 50)));
        QCOMPARE(recorder.calls, QStringList({ u"select(under)"_s, u"menu(under)"_s }));
    }

    void theDragStartsAtFourPoints()
    {
        CalendarCanvas& c = make(picture({ canvasInteractionTimed(u"a"_s, 1, 600, 60) }));
        const QPointF p = at(1, 630);
        press(p);
        move(p + QPointF(0, 3.9));
        QVERIFY(!c.gesture().drag->moved);
        // Going back to the pressed point shows that the distance is measured from there and not
        // added up: 3.9 out and 3.9 back make 7.8 points of travel, yet no drag. Exactly 4 is
        // enough.
        move(p);
        QVERIFY(!c.gesture().drag->moved);
        move(p + QPointF(0, 4.0));
        QVERIFY(c.gesture().drag->moved);
    }

    void drawingBackwardsCoversBothSteps()
    {
        CalendarCanvas& c = make(picture());
        // Minute 607 lies in the step from 600 to 615 and minute 592 in the one from 585 to 600.
        // The draw covers both whole steps, 585 to 615, so the pressed step is not lost when going
        // up.
        press(at(1, 607));
        move(at(1, 592));
        QCOMPARE(c.gesture().drag->from, 585.0);
        QCOMPARE(c.gesture().drag->to, 615.0);
        c.pointerUp(at(1, 592));
        QCOMPARE(recorder.final(), (QStringList { u"drew(15 09:45 15 10:15)"_s, u"pressEnded"_s }));
    }

    void copySwitchDropsAndRestoresTheGroup()
    {
        GridItem a = canvasInteractionTimed(u"a"_s, 1, 600, 60);
        a.selected = true;
        GridItem b = canvasInteractionTimed(u"b"_s, 2, 480, 60);
        b.selected = true;
        CalendarCanvas& c = make(picture({ a, b }));
        press(at(1, 630));
        move(at(1, 690));
        // The pressed event moved by 60 minutes, so the member goes from 480 to 540 and keeps its
        // 60 minutes. Its day stays 2, because the pointer did not change columns.
        QCOMPARE(c.gesture().drag->groupLive.value(u"b"_s), (Drag::Place { 2, 540, 600 }));
        recorder.calls.clear();
        option = true;
        // The pointer stays where it is and only the key changes, so the switch to copying has to
        // be noticed without any movement. Copying concerns the pressed event alone, which is why
        // the group empties.
        move(at(1, 690), false, true);
        QVERIFY(c.gesture().drag->copying);
        QVERIFY(c.gesture().drag->groupLive.isEmpty());
        QCOMPARE(recorder.calls, QStringList { u"live(nil)"_s });
        // The `alt` flag of the move decides here: `option` is still true, yet copying ends and
        // the group takes up its dragged places again.
        move(at(1, 690), false, false);
        QVERIFY(!c.gesture().drag->copying);
        QCOMPARE(c.gesture().drag->groupLive.value(u"b"_s), (Drag::Place { 2, 540, 600 }));
    }

    void altOnAHoldPicksARangeOnlyBeforeMoving()
    {
        GridItem hold = canvasInteractionTimed(u"hold"_s, 1, 600, 120);
        holdOn(hold);
        CalendarCanvas& c = make(picture({ hold }));
        press(at(1, 640));
        // One point is below the 4 that start a drag, so the press can still change its kind. The
        // range begins with the half-hour cell around 640, which is 630 to 660.
        move(at(1, 640) + QPointF(0, 1), false, true); // Alt pressed after the button
        QCOMPARE(c.gesture().drag->kind, Drag::Kind::Draw);
        QVERIFY(c.gesture().drag->ranging);
        QCOMPARE(c.gesture().drag->from, 630.0);
    }

    // Every move redraws the pressed box and its group where they are dragged,
    // before the release.
    void draggedBoxesFollowThePointer()
    {
        GridItem a = canvasInteractionTimed(u"a"_s, 1, 600, 60);
        a.selected = true;
        GridItem b = canvasInteractionTimed(u"b"_s, 2, 480, 60);
        b.selected = true;
        CalendarCanvas& c = make(picture({ a, b }));
        press(at(1, 630));
        for (const double minute : { 690.0, 750.0 }) {
            move(at(1, minute));
            const double shift = minute - 630;
            // `a` is the test's own copy and still says 600. That `frameOf()` matches the moved
            // box shows that it looks up the dragged place by the item and does not read the
            // item's times alone.
            QCOMPARE(c.pools().pool.value(u"e|a"_s)->frame(), c.frameOf(a));
            QCOMPARE(c.pools().pool.value(u"e|a"_s)->frame().top(), c.y(600 + shift));
            QCOMPARE(c.pools().pool.value(u"e|b"_s)->frame().top(), c.y(480 + shift));
        }
    }

    // A dragged block's label moves and shows the dragged times with it.
    void draggedBlockLabelFollows()
    {
        GridItem block = canvasInteractionTimed(u"b1"_s, 1, 600, 60);
        // A block is pooled under "b|" and its key, where events use "e|". Its label sits in a
        // pool of its own under the bare key, so the two can be checked apart.
        block.role = GridItem::Role::Structure;
        block.labelAbove = true;
        GridSnapshot s = picture();
        s.blocks = { block };
        s.blocksShown = true;
        CalendarCanvas& c = make(s);
        press(at(1, 630));
        move(at(1, 690));
        QCOMPARE(c.pools().pool.value(u"b|b1"_s)->frame().top(), c.y(660));
        const std::shared_ptr<LabelLayer> label = c.pools().labelPool.value(u"b1"_s);
        QVERIFY(label);
        // 60 minutes down turn 600 to 660 into 660 to 720. The label ends with its time range, so
        // comparing the end leaves the title out.
        QVERIFY(label->text().dumpText().endsWith(timeRange(c.date(1, 660), c.date(1, 720))));
    }

    // The hit index belongs to one picture: a new list, even one at the old
    // one's address and of its size, is indexed afresh.
    void hitIndexFollowsEveryPicture()
    {
        GridSnapshot s = picture({ canvasInteractionTimed(u"a"_s, 1, 600, 60) });
        CalendarCanvas& c = make(s);
        QCOMPARE(c.hit(at(1, 630)).item()->item.key, u"a"_s);
        // QList shares its storage until someone writes to it. While the canvas held the list,
        // writing to `s.events` would copy it to a new address; applying an empty picture first
        // lets the write happen in place, which the address check below confirms.
        const GridItem* address = s.events.constData();
        c.apply(picture(), 0); // the canvas lets go of the list...
        s.events[0] = canvasInteractionTimed(u"b"_s, 3, 600, 60); // ...which then changes in place
        QCOMPARE(s.events.constData(), address);
        c.apply(s, 0);
        QVERIFY(c.hit(at(3, 630)).item());
        QCOMPARE(c.hit(at(3, 630)).item()->item.key, u"b"_s);
        // The old event's spot must be empty too, or a stale index entry could go unnoticed beside
        // the new one.
        QVERIFY(!c.hit(at(1, 630)).item());
    }

    // ---- Moves keep the event's length ----

    void movesKeepTheDuration_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<double>("shift");
        QTest::addColumn<QString>("commit");

        // 600 + 795 is minute 1395, or 23:15, and 90 minutes on is 00:45 of the next day.
        QTest::newRow("90 minutes to 23:15") << 600.0 << 90.0 << 795.0 << u"commit(a 15 23:15 16 00:45)"_s;
        // The drawn piece is just 120 of the 240 minutes. A length taken from the piece would end
        // the event at 00:15 and not at 02:15.
        QTest::newRow("22:00-02:00 15 min later") << 1320.0 << 240.0 << 15.0 << u"commit(a 15 22:15 16 02:15)"_s;
        QTest::newRow("26 hours 1 h earlier") << 480.0 << 1560.0 << -60.0 << u"commit(a 15 07:00 16 09:00)"_s;
    }
    void movesKeepTheDuration()
    {
        QFETCH(double, from);
        QFETCH(double, minutes);
        QFETCH(double, shift);
        QFETCH(QString, commit);
        CalendarCanvas& c = make(picture({ canvasInteractionTimed(u"a"_s, 1, from, minutes) }));
        const double grab = from + 30; // the middle, off the resize edges
        press(at(1, grab));
        move(at(1, grab + shift));
        c.pointerUp(at(1, grab + shift));
        // A release that changes the event reports the commit without a "live(nil)" before it,
        // unlike a release that changes nothing.
        QCOMPARE(recorder.final(), (QStringList { commit, u"pressEnded"_s }));
        // Held until the model shows it, drawn only to the end of its day.
        const QRectF frame = c.frameOf(c.snapshot().events.first());
        QVERIFY(frame.bottom() <= c.y(1440) + 0.01);
    }

    void bottomResizePastMidnightKeepsTheEnd()
    {
        // 22:00 to 02:00: the day piece ends at midnight, the event does not.
        CalendarCanvas& c = make(picture({ canvasInteractionTimed(u"a"_s, 1, 1320, 240) }));
        const QRectF frame = c.viewRect(c.frameOf(c.snapshot().events.first()));
        const QPointF bottom(frame.center().x(), frame.bottom() - 1);
        press(bottom);
        QCOMPARE(c.gesture().drag->kind, Drag::Kind::ResizeBottom);
        // 5 points are 12 minutes past midnight, where the day's column ends. The end stays at
        // 1560, the event's real 02:00, so the drag counts as unchanged and nothing is committed.
        move(bottom + QPointF(0, 5));
        QCOMPARE(c.gesture().drag->live, (Drag::Place { 1, 1320, 1560 }));
        c.pointerUp(bottom + QPointF(0, 5));
        QCOMPARE(recorder.final(), (QStringList { u"live(nil)"_s, u"pressEnded"_s }));
        // Pulled back into the day it ends there.
        recorder.calls.clear();
        press(bottom);
        // Counted from the real end, 1560 - 144 = 1416, which is 1410 or 23:30 in quarter hours.
        // Counted from the cut piece it would be 1440 - 144 = 1296, before the event's start at
        // 1320.
        move(bottom - QPointF(0, 60)); // 144 minutes: back into the day
        c.pointerUp(bottom - QPointF(0, 60));
        QCOMPARE(recorder.final(), (QStringList { u"commit(a 15 22:00 15 23:30)"_s, u"pressEnded"_s }));
    }

    void groupMemberCrossingMidnightKeepsItsLength()
    {
        GridItem a = canvasInteractionTimed(u"a"_s, 1, 600, 60);
        a.selected = true;
        GridItem b = canvasInteractionTimed(u"b"_s, 2, 1380, 120); // 23:00 to 01:00
        b.selected = true;
        CalendarCanvas& c = make(picture({ a, b }));
        press(at(1, 630));
        // 30 minutes later for both: the member goes from 23:00 to 23:30 and its end from 01:00 to
        // 01:30 of the next day. The pressed event comes first in the single group commit.
        move(at(1, 660));
        c.pointerUp(at(1, 660));
        QCOMPARE(recorder.final(),
            (QStringList {
                u"commitGroup(a 15 10:30 15 11:30, b 16 23:30 17 01:30)"_s,
                u"pressEnded"_s,
            }));
    }

    // ---- Release ----

    void releases_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QStringList>("calls");

        QTest::newRow("unchanged move") << 0 << QStringList { u"live(nil)"_s, u"pressEnded"_s };
        QTest::newRow("click selects") << 1 << QStringList { u"select(a)"_s, u"pressEnded"_s };
        QTest::newRow("copy") << 2
                              << QStringList { u"live(nil)"_s, u"duplicate(a 15 11:00 15 12:00)"_s, u"pressEnded"_s };
        // A drop on the band makes the event a whole day with an exclusive end: day 2 is written
        // as 16 00:00 to 17 00:00. The all-day draw further down names the start of its last day
        // instead.
        QTest::newRow("timed to the band")
            << 3 << QStringList { u"live(nil)"_s, u"allDaySpan(a 16 00:00 17 00:00)"_s, u"pressEnded"_s };
        // A slot of 30 minutes starting at 1439 would leave the day, so the start is held back to
        // 23:30.
        QTest::newRow("poll click at 1439") << 4 << QStringList { u"markAdd(16 23:30 -)"_s, u"pressEnded"_s };
        QTest::newRow("no drag, no pressEnded") << 5 << QStringList {};
        QTest::newRow("all-day draw") << 6 << QStringList { u"drewAllDay(15 00:00 17 00:00)"_s, u"pressEnded"_s };
        QTest::newRow("click on empty time")
            << 7 << QStringList { u"select(-)"_s, u"cursor(15 10:00)"_s, u"pressEnded"_s };
    }
    void releases()
    {
        QFETCH(int, scenario);
        QFETCH(QStringList, calls);
        GridSnapshot s = picture({ canvasInteractionTimed(u"a"_s, 1, 600, 60) });
        if (scenario == 4) {
            s.events.clear();
            s.marksClickable = true;
            s.markMinutes = 30;
        }
        CalendarCanvas& c = make(s);
        const QPointF p = at(1, 630);
        switch (scenario) {
        case 0:
            // Goes past the drag threshold and returns, so this counts as a drag that ended where
            // it began and not as a click. Hence no selection and no commit.
            press(p);
            move(p + QPointF(0, 5));
            move(p);
            c.pointerUp(p);
            break;
        case 1:
            press(p);
            c.pointerUp(p);
            break;
        case 2:
            press(p, false, false, true);
            move(at(1, 690), false, true);
            c.pointerUp(at(1, 690));
            break;
        case 3:
            press(p);
            // Content x 250 lies in day 2, and 5 points below the date row is inside the all-day
            // band.
            move(QPointF(CalendarCanvas::gutter + 250, CalendarCanvas::dateRow + 5));
            c.pointerUp(QPointF(CalendarCanvas::gutter + 250, CalendarCanvas::dateRow + 5));
            break;
        case 4: {
            const QPointF end = at(2, 1439.5);
            press(end);
            c.pointerUp(end);
            break;
        }
        case 5:
            c.pointerUp(p);
            break;
        case 6:
            press(QPointF(CalendarCanvas::gutter + 150, CalendarCanvas::dateRow + 6));
            // From x 150 to 350 the pointer goes from day 1 to day 3, that is from the 15th to the
            // 17th.
            move(QPointF(CalendarCanvas::gutter + 350, CalendarCanvas::dateRow + 6));
            c.pointerUp(QPointF(CalendarCanvas::gutter + 350, CalendarCanvas::dateRow + 6));
            break;
        case 7:
            // This press is never released: the snapshot changes under it and a second press
            // follows. The comparison below therefore looks at the last calls alone, which belong
            // to the second click.
            press(at(1, 480));
            c.apply(
                [&] {
                    GridSnapshot empty = c.snapshot();
                    empty.events.clear();
                    return empty;
                }(),
                0);
            press(at(1, 600.5));
            c.pointerUp(at(1, 600.5));
            break;
        }
        QCOMPARE(recorder.final().mid(scenario == 7 ? recorder.final().size() - calls.size() : 0), calls);
        QVERIFY(!c.gesture().drag);
    }

    void escapeEndsThePress()
    {
        CalendarCanvas& c = make(picture({ canvasInteractionTimed(u"a"_s, 1, 600, 60) }));
        press(at(1, 630));
        // Returning false leaves Escape for others to handle. A press that has not become a drag
        // has nothing to take back.
        QVERIFY(!c.keyPressed(Qt::Key_Escape)); // not moved: the key goes on
        c.cancelDrag();
        // Cancelling before any movement reports the end of the press and no "live(nil)", since no
        // live place was ever reported.
        QCOMPARE(recorder.calls, QStringList { u"pressEnded"_s });
        recorder.calls.clear();
        press(at(1, 630));
        move(at(1, 690));
        recorder.calls.clear();
        QVERIFY(c.keyPressed(Qt::Key_Escape));
        QVERIFY(!c.gesture().drag);
        QCOMPARE(recorder.calls, (QStringList { u"live(nil)"_s, u"pressEnded"_s }));
        // `held` keeps a dropped box in place until the model catches up. After Escape nothing was
        // dropped, so the box must go back at once.
        QVERIFY(c.gesture().held.isEmpty());
    }

    void edgeSpeeds_data()
    {
        QTest::addColumn<double>("fromBottom");
        QTest::addColumn<double>("speed");
        // The speed rises evenly over the last 44 points: 600 × (1 - 22 / 44) = 300. It stays at
        // 600 from the bottom onwards, however far the pointer goes beyond.
        QTest::newRow("22 pt above the bottom") << 22.0 << 300.0;
        QTest::newRow("at the bottom") << 0.0 << 600.0;
        QTest::newRow("below the bottom") << -10.0 << 600.0;
        QTest::newRow("44 pt above") << 44.0 << 0.0;
    }
    void edgeSpeeds()
    {
        QFETCH(double, fromBottom);
        QFETCH(double, speed);
        CalendarCanvas& c = make(picture());
        press(at(1, 600));
        move(at(1, 700));
        QCOMPARE(c.edgeSpeed(QPointF(200, c.height() - fromBottom)), speed);
        QCOMPARE(c.edgeSpeed(QPointF(200, CalendarCanvas::dateRow + 2)), 0.0); // the all-day area never scrolls
        // The frame link that drives the scrolling lives as long as the drag and has to be gone
        // after the release, or the canvas would go on asking for frames.
        QVERIFY(c.edge().edgeLink);
        c.pointerUp(at(1, 700));
        QVERIFY(!c.edge().edgeLink);
    }

    void edgeScrollWaitsASecondBeforeCarryingAMoveUp()
    {
        GridSnapshot s = picture({ canvasInteractionTimed(u"a"_s, 1, 600, 60) });
        // At 48 points an hour the day is 1152 points high and no longer fits, so there is
        // something to scroll.
        s.hourHeight = 48;
        CalendarCanvas& c = make(s);
        canvasmotion::scrollTo(c, 400);
        QCOMPARE(c.viewport().scrollY, 400.0);
        const QPointF grab = c.viewRect(c.frameOf(c.snapshot().events.first())).center();
        press(grab);
        // Just below whatever covers the top of the body, close enough to the edge for scrolling
        // up.
        const QPointF top(grab.x(), c.overlayBottom() + 2);
        move(top);
        const double before = c.viewport().scrollY;
        // Half a second is within the wait, so nothing moves. With the next 0.7 the pointer has
        // rested for 1.2 seconds, which is past it.
        FrameClock::shared().advance(0.5);
        QCOMPARE(c.viewport().scrollY, before);
        FrameClock::shared().advance(0.7);
        QVERIFY(c.viewport().scrollY < before);
        c.pointerUp(top);
    }

    void hoverTouchesOnlyTheOldAndNewBoxes()
    {
        CalendarCanvas& c = make(picture({ canvasInteractionTimed(u"a"_s, 1, 600, 60),
            canvasInteractionTimed(u"b"_s, 2, 600, 60), canvasInteractionTimed(u"c"_s, 3, 600, 60) }));
        // Each hover paints again the boxes it lights or puts out, nothing
        // else (the boxes it leaves alone are timed in the canvas benchmark).
        using canvasmarks::boxArea;
        using canvasmarks::markedThenPainted;
        using canvasmarks::within;
        const QRegion a = boxArea(c, u"e|a"_s);
        const QRegion b = boxArea(c, u"e|b"_s);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        // Paints whatever `make()` left waiting, so the regions collected below come from the
        // hover steps alone.
        markedThenPainted(c);
        c.hover(at(1, 630));
        QCOMPARE(c.hovering().hoveredEvent, std::optional<QString>(u"a"_s));
        QRegion marked = markedThenPainted(c);
        QVERIFY(marked.intersects(a) && within(marked, a));
        c.hover(at(1, 640));
        // Still within the same box, so nothing may be marked for painting at all.
        QCOMPARE(markedThenPainted(c), QRegion());
        c.hover(at(2, 630));
        marked = markedThenPainted(c);
        QVERIFY(marked.intersects(a) && marked.intersects(b) && within(marked, a + b));
        c.hover(std::nullopt);
        QVERIFY(!c.hovering().hoveredEvent);
        marked = markedThenPainted(c);
        QVERIFY(marked.intersects(b) && within(marked, b));
    }

    void hoverLightsStructuresAndReportsEachChangeOnce()
    {
        GridSnapshot s = picture({ canvasInteractionTimed(u"e"_s, 4, 600, 60) });
        s.focus = true;
        s.stripes = { desk(2, 540, 720) };
        GridContainer desks;
        desks.key = u"c desk"_s;
        desks.day = 2;
        desks.from = 780;
        desks.to = 900;
        desks.structureId = u"desk"_s;
        GridContainer rooms = desks;
        // Differs from the first container in structure and day, so moving there changes the lit
        // structure.
        rooms.key = u"c room"_s;
        rooms.day = 3;
        rooms.structureId = u"room"_s;
        s.containers = { desks, rooms };
        CalendarCanvas& c = make(s);
        QVERIFY(c.transitions().focusShown);

        c.hover(at(2, 600, 2));
        // The hover names carry the structure id and the day, so the same structure on two days
        // counts as two.
        QCOMPARE(c.hovering().hoveredStripe, std::optional<QString>(u"desk|2"_s));
        QCOMPARE(c.hovering().hoveredStructure, std::optional<QString>(u"desk|2"_s));
        c.hover(at(2, 840, 50)); // the same structure's container: no change of structure
        QVERIFY(!c.hovering().hoveredStripe);
        QCOMPARE(c.hovering().hoveredStructure, std::optional<QString>(u"desk|2"_s));
        c.hover(at(3, 840, 50));
        QCOMPARE(c.hovering().hoveredStructure, std::optional<QString>(u"room|3"_s));
        // Only a stripe or a marquee is reported, each change once.
        QCOMPARE(recorder.structures, QStringList({ u"desk"_s, u"-"_s }));

        c.hover(at(2, 600, 2));
        s.rangesHold = true;
        c.apply(s, 0);
        c.hover(at(4, 630)); // over an event: held ranges clear everything
        c.hover(at(4, 640));
        QVERIFY(!c.hovering().hoveredStripe && !c.hovering().hoveredStructure && !c.hovering().hoveredEvent);
        QCOMPARE(recorder.structures, QStringList({ u"desk"_s, u"-"_s, u"desk"_s, u"-"_s }));
    }

    void hoverPrefersEventsOverBlocksUnlessRaised_data()
    {
        QTest::addColumn<bool>("raised");
        QTest::addColumn<double>("blockAlpha");
        QTest::addColumn<QString>("lit");
        QTest::newRow("event wins") << false << 1.0 << u"e"_s;
        // The block spans 540 to 720 and encloses the event, so the point at 630 is over both and
        // the flags alone decide.
        QTest::newRow("raised block wins") << true << 1.0 << u"b"_s;
        QTest::newRow("faded block never lit") << true << 0.5 << u"e"_s;
    }
    void hoverPrefersEventsOverBlocksUnlessRaised()
    {
        QFETCH(bool, raised);
        QFETCH(double, blockAlpha);
        QFETCH(QString, lit);
        GridSnapshot s = picture({ canvasInteractionTimed(u"e"_s, 2, 600, 60) });
        GridItem block = canvasInteractionTimed(u"b"_s, 2, 540, 180);
        block.role = GridItem::Role::Structure;
        block.alpha = blockAlpha;
        s.blocks = { block };
        s.blocksShown = true;
        s.raised = raised;
        CalendarCanvas& c = make(s);
        c.hover(at(2, 630));
        QCOMPARE(c.hovering().hoveredEvent, std::optional<QString>(lit));
        // Minute 100 at the left border of day 0 is view x 56; 40 less gives 16, which is inside
        // the gutter.
        c.hover(at(0, 100, 0) - QPointF(40, 0)); // the gutter clears it
        QVERIFY(!c.hovering().hoveredEvent);
    }

    void rangePreviewCell()
    {
        GridSnapshot s = picture({ canvasInteractionTimed(u"a"_s, 1, 600, 60) });
        s.canRange = true;
        CalendarCanvas& c = make(s);
        hoverAt(at(2, 1430)); // 23:50
        // The arguments are Alt and then Ctrl. No new movement is sent, so the preview must come
        // from the last pointer position: minute 1430 lies in the half-hour cell that starts at
        // 1410.
        c.modifiersChanged(true, false);
        QVERIFY(!c.overlays().rangePreview->isHidden());
        QCOMPARE(c.overlays().rangePreview->frame().top(), c.y(1410)); // the cell of 23:30-24:00
        hoverAt(at(1, 630)); // over a copyable event: Alt means copy
        c.modifiersChanged(true, false);
        QVERIFY(c.overlays().rangePreview->isHidden());
        c.modifiersChanged(false, true); // Ctrl starts a range over events too
        QVERIFY(!c.overlays().rangePreview->isHidden());
        hoverAt(QPointF(30, 300)); // the gutter
        c.modifiersChanged(true, true);
        QVERIFY(c.overlays().rangePreview->isHidden());
    }

    // ---- Wheel ----

    void classifier_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("precise");
        QTest::addColumn<double>("dy");
        QTest::addColumn<int>("wheelPhase");

        // Qt counts 120 angle units for one notch, so -120 becomes -1 and 240 becomes 2. These are
        // steps and not points, which is what `precise` being false tells.
        QTest::newRow("mouse notch") << QPoint() << QPoint(0, -120) << int(Qt::NoScrollPhase) << false << -1.0
                                     << int(WheelInput::Phase::None);
        // The delta has a scroll phase but no pixels and consists of whole notches, so it is still
        // a mouse wheel and its phase is dropped.
        QTest::newRow("mouse notch with phases")
            << QPoint() << QPoint(0, 240) << int(Qt::ScrollUpdate) << false << 2.0 << int(WheelInput::Phase::None);
        QTest::newRow("touchpad pixels") << QPoint(0, 7) << QPoint(0, 56) << int(Qt::ScrollUpdate) << true << 7.0
                                         << int(WheelInput::Phase::Changed);
        // 12 units are a tenth of a notch, which marks a touchpad even without pixels or a phase.
        // They come out as 3 points.
        QTest::newRow("X11 touchpad fractions")
            << QPoint() << QPoint(0, 12) << int(Qt::NoScrollPhase) << true << 3.0 << int(WheelInput::Phase::None);
        QTest::newRow("begin") << QPoint(0, 1) << QPoint() << int(Qt::ScrollBegin) << true << 1.0
                               << int(WheelInput::Phase::Began);
    }
    void classifier()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, angle);
        QFETCH(int, phase);
        QFETCH(bool, precise);
        QFETCH(double, dy);
        QFETCH(int, wheelPhase);
        // Phases and results pass through the data table as ints and are cast back here.
        const WheelInput in = wheelclassifier::classify(pixel, angle, Qt::ScrollPhase(phase), Qt::NoModifier, 0);
        QCOMPARE(in.precise, precise);
        QCOMPARE(in.dy, dy);
        QCOMPARE(int(in.phase), wheelPhase);
    }

    void aTieLocksVertical()
    {
        CalendarCanvas& c = make(picture());
        // Equal movement on both axes locks the gesture to vertical. The 30 points sideways that
        // follow belong to the same gesture and must not move the days.
        c.scrolled({ 5, 5, true, WheelInput::Phase::Began, false, false, false, 1.0 });
        c.scrolled({ 30, 0, true, WheelInput::Phase::Changed, false, false, false, 1.01 });
        QCOMPARE(c.viewport().offset, 0.0);
    }

    void fiveNotchesMakeFiveDays()
    {
        // With real motion each notch starts a glide to the next day. Notches 0.02 seconds apart
        // arrive before the last glide has ended, so each must add to the target and not to the
        // place reached so far.
        Motion::setReducedOverride(false);
        CalendarCanvas& c = make(picture());
        for (int i = 0; i < 5; ++i) {
            c.scrolled({ -1, 0, false, WheelInput::Phase::None, false, false, false, 1.0 + i * 0.02 });
            FrameClock::shared().advance(0.02);
        }
        FrameClock::shared().advance(1);
        QCOMPARE(c.viewport().offset, 5.0);
        int days = 0;
        for (const QString& call : recorder.calls) {
            if (call.startsWith(u"settle("))
                days += call.mid(7).chopped(1).toInt();
        }
        QCOMPARE(days, 5);
    }

    void aSwipeWithoutPhasesEndsWhenIdle()
    {
        Motion::setReducedOverride(false);
        CalendarCanvas& c = make(picture());
        double t = 10;
        for (int i = 0; i < 10; ++i) {
            // Ten steps of 20 points are 200 points, two columns. The event time `t` and the frame
            // clock advance together, so the speed derived from them stays steady.
            c.scrolled({ -20, 0, true, WheelInput::Phase::None, false, false, false, t });
            t += 0.016;
            FrameClock::shared().advance(0.016);
        }
        QVERIFY(c.scrolling().wheel.sideways);
        // No phase tells when the fingers lift, so the swipe ends when nothing has arrived for the
        // idle time. The extra 0.02 gets safely past that limit.
        FrameClock::shared().advance(WheelTracker::idle + 0.02);
        QVERIFY(!c.scrolling().wheel.sideways);
        QVERIFY(c.animations().snapTarget); // flinging on with the last speed
        FrameClock::shared().advance(1);
        QVERIFY(c.viewport().offset > 2); // 200 points of swipe plus the fling
        // Whatever the speed, the canvas must come to rest on a whole day.
        QCOMPARE(c.viewport().offset, std::round(c.viewport().offset));
        int days = 0;
        for (const QString& call : recorder.calls) {
            if (call.startsWith(u"settle("))
                days += call.mid(7).chopped(1).toInt();
        }
        QCOMPARE(double(days), c.viewport().offset); // early reports sum to the days moved
    }

    void flings_data()
    {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("duration");
        // Negative speeds go forward in time. A slow release falls back to the current day, while
        // no speed goes further than the 7 days of one screen, which are crossed in less time than
        // a medium fling of 3 days takes.
        QTest::newRow("still") << 0.0 << 0.0 << 0.28;
        QTest::newRow("slow") << -40.0 << 0.0 << 0.28;
        QTest::newRow("fast") << -1000.0 << 3.0 << 0.6;
        QTest::newRow("very fast: a screenful") << -100000.0 << 7.0 << 0.22;
        QTest::newRow("back, held by the loaded days") << 100000.0 << -7.0 << 0.22;
    }
    void flings()
    {
        QFETCH(double, velocity);
        QFETCH(double, target);
        QFETCH(double, duration);
        CalendarCanvas& c = make(picture());
        QCOMPARE(c.flingTarget(velocity), target);
        QCOMPARE(c.flingDuration(c.flingTarget(velocity), velocity), duration);
    }

    void altWheelZoomsAndReportsOnce()
    {
        GridSnapshot s = picture();
        s.hourHeight = 48;
        CalendarCanvas& c = make(s);
        const double before = c.viewport().hourHeight;
        for (int i = 0; i < 3; ++i) {
            c.scrolled({ 0, 1, false, WheelInput::Phase::None, false, false, true, 1.0 });
            FrameClock::shared().advance(0.1);
        }
        QVERIFY(c.viewport().hourHeight > before);
        // The zoom is applied with each notch but not reported while notches keep coming 0.1
        // seconds apart. The pause of 0.3 seconds afterwards ends it, with one report for all
        // three.
        QVERIFY(!recorder.calls.contains(u"zoom"_s));
        FrameClock::shared().advance(0.3);
        QCOMPARE(recorder.calls.count(u"zoom"_s), 1);
        QVERIFY(!c.scrolling().pinching);
    }

    void pinchZoomsAroundThePointerAndReportsAtTheEnd()
    {
        GridSnapshot s = picture();
        s.hourHeight = 48;
        CalendarCanvas& c = make(s);
        // Brings the layout up to date first, because the point below is computed from the
        // header's height.
        c.relayout();
        const QPointF point(300, c.headerHeight() + 200);
        // The minute under a point 200 below the body's top. It must stay there while zooming, so
        // the scroll position has to change along with the hour height.
        const double minuteUnder = (200 + c.viewport().scrollY) / c.viewport().hourHeight * 60;
        auto gesture = [&](Qt::NativeGestureType type, double value) {
            QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, point, point,
                c.mapToGlobal(point), value, QPointF());
            QCoreApplication::sendEvent(&c, &event);
        };
        gesture(Qt::BeginNativeGesture, 0);
        gesture(Qt::ZoomNativeGesture, 0.5);
        // The gesture value is a relative change: 48 × (1 + 0.5) = 72.
        QCOMPARE(c.viewport().hourHeight, 72.0);
        QVERIFY(qAbs((200 + c.viewport().scrollY) / c.viewport().hourHeight * 60 - minuteUnder) < 0.5);
        QVERIFY(!recorder.calls.contains(u"zoom"_s));
        // 72 × (1 + 5) would be 432, beyond the largest hour height, so the value stops at that
        // limit.
        gesture(Qt::ZoomNativeGesture, 5);
        QCOMPARE(c.viewport().hourHeight, CalendarModel::maxHourHeight);
        // A pinch has an explicit end, so the report comes with it and needs no pause on the
        // clock.
        gesture(Qt::EndNativeGesture, 0);
        QCOMPARE(recorder.calls.count(u"zoom"_s), 1);
        QVERIFY(!c.scrolling().pinching);
    }

    void paging_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("first");
        QTest::newRow("9") << 9 << 7;
        QTest::newRow("14") << 14 << 14;
        // Pages start at multiples of 7 and are rounded down, so day -1 belongs to the page from
        // -7. Plain integer division would round towards zero and give 0.
        QTest::newRow("-1") << -1 << -7;
        QTest::newRow("3") << 3 << 0;
    }
    void paging()
    {
        QFETCH(int, day);
        QFETCH(int, first);
        CalendarCanvas& c = make(picture());
        QCOMPARE(c.paged(day), first);
    }

    void selectStepOrder()
    {
        // The later event stands first in the list on purpose, so choosing "early" shows that the
        // steps follow the time and not the list.
        GridSnapshot s = picture(
            { canvasInteractionTimed(u"late"_s, 1, 900, 60), canvasInteractionTimed(u"early"_s, 1, 480, 60) });
        AllDayItem box;
        box.key = u"allday"_s;
        box.first = 1;
        box.last = 1;
        box.event.start = canvasInteractionMonday.addDays(1);
        s.allDay = { box };
        CalendarCanvas& c = make(s);
        QVERIFY(c.selectStep(1));
        QCOMPARE(recorder.calls, QStringList {}); // selectAllDay is not recorded
        // The step to an all-day item is remembered by its key in `arrowAllDay`, from which the
        // next step goes on.
        QCOMPARE(c.arrows().arrowAllDay->first, u"allday"_s);
        s.allDay.first().selected = true;
        c.apply(s, 0);
        c.actions = recorder.actions();
        QVERIFY(c.selectStep(1));
        QCOMPARE(recorder.calls, QStringList { u"select(early)"_s });
        // Once a timed event is selected, the remembered all-day item must be gone, or the
        // following step would start from the wrong place.
        QVERIFY(!c.arrows().arrowAllDay);
        GridSnapshot none = picture();
        c.apply(none, 0);
        // With nothing to select the step reports false, so the caller can tell that the key did
        // nothing.
        QVERIFY(!c.selectStep(1));
    }
};

TOLVA_TEST_MAIN(TestCanvasInteraction)
#include "tst_CanvasInteraction.moc"
