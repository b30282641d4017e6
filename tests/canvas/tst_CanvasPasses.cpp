#include "CanvasMarkSupport.h"
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "base/Clock.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/LayerDump.h"
#include "canvas/LayerRenderer.h"
#include "canvas/TextLayer.h"
#include "grid/GridLayout.h"
#include "model/core/ViewOptions.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/PanelSlide.h"

#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>

#include "TestArtefacts.h"
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QTimeZone canvasPassesBerlin("Europe/Berlin");
const QDateTime canvasPassesMonday(QDate(2026, 12, 14), QTime(0, 0), canvasPassesBerlin);

GridItem canvasPassesTimedItem(const QString& key, int day, double from, double to)
{
    GridItem item;
    item.key = key;
    item.role = GridItem::Role::Event;
    item.day = day;
    item.from = from;
    item.to = to;
    item.start = canvasPassesMonday.addDays(day).addSecs(qint64(from * 60));
    item.end = canvasPassesMonday.addDays(day).addSecs(qint64(to * 60));
    item.title = u"Meeting about "_s + key;
    item.time = u"9:00 – 10:00"_s;
    item.fill = RGB { 0.2, 0.4, 0.8 };
    item.text = RGB::white();
    item.bar = RGB { 0.1, 0.2, 0.6 };
    item.right = 1;
    item.rightPts = -11;
    item.ref = EventRef { u"cal"_s, key };
    return item;
}

GridStripe stripe(const QString& key, int day, double from, double to, bool solid, int lane = 0)
{
    GridStripe s;
    s.key = key;
    s.day = day;
    s.lane = lane;
    s.from = from;
    s.to = to;
    s.color = RGB { 0.3, 0.6, 0.3 };
    s.solid = solid;
    s.structureId = u"room"_s;
    s.title = solid ? QString() : u"Room"_s;
    s.time = solid ? QString() : u"8:00 – 12:00"_s;
    return s;
}

GridSnapshot canvasPassesWeek(int events = 12)
{
    GridSnapshot s;
    s.first = canvasPassesMonday;
    s.timeZone = canvasPassesBerlin;
    s.dayCount = 7;
    s.loaded = { 0, 7 };
    for (int i = 0; i < events; ++i)
        s.events.append(canvasPassesTimedItem(u"e%1"_s.arg(i), i % 7, 480 + 30 * (i % 10), 570 + 30 * (i % 10)));
    return s;
}

/// A week with every kind of element: events of each look, all-day items,
/// stripes, outlines and containers.
GridSnapshot fullWeek(bool dark)
{
    GridSnapshot s = canvasPassesWeek(14);
    s.dark = dark;
    s.events[1].dashed = true;
    s.events[2].unconfirmed = GridItem::Votes { 2, 1 };
    s.events[3].selected = true;
    s.events[3].radio = true;
    s.events[4].stripes = true;
    GridItem block = canvasPassesTimedItem(u"b0"_s, 2, 700, 820);
    block.role = GridItem::Role::Structure;
    s.events.append(block);
    GridItem mark = canvasPassesTimedItem(u"m0"_s, 4, 300, 330);
    mark.role = GridItem::Role::Mark;
    s.marks.append(mark);
    GridItem card = canvasPassesTimedItem(u"c0"_s, 5, 600, 630);
    card.card = true;
    card.under = 1;
    s.events.append(card);
    AllDayItem allDay;
    allDay.key = u"a0"_s;
    allDay.event.title = u"Holiday"_s;
    allDay.first = 1;
    allDay.last = 2;
    allDay.fill = RGB { 0.9, 0.5, 0.2 };
    allDay.bar = RGB { 0.7, 0.3, 0.1 };
    s.allDay.append(allDay);
    s.allDayDayLanes = { { 1, 1 }, { 2, 1 } };
    s.stripes = { stripe(u"t0"_s, 0, 480, 720, false), stripe(u"s0"_s, 0, 540, 600, true),
        stripe(u"s1"_s, 1, 500, 560, true) };
    s.lanes = { { 0, 1 }, { 1, 1 } };
    GridOutline outline;
    outline.key = u"o0"_s;
    outline.day = 3;
    outline.from = 420;
    outline.to = 660;
    outline.color = RGB { 0.8, 0.3, 0.3 };
    outline.structureId = u"room"_s;
    s.outlines.append(outline);
    GridContainer container;
    container.key = u"k0"_s;
    container.day = 6;
    container.from = 420;
    container.to = 600;
    container.color = RGB { 0.4, 0.3, 0.8 };
    container.title = u"Studio"_s;
    container.time = u"7:00 – 10:00"_s;
    container.structureId = u"studio"_s;
    s.containers.append(container);
    return s;
}

/// Every drawn property of a layer subtree, as text; a hidden layer is only named.
QString flat(const LayerDump& d)
{
    if (d.hidden) // draws nothing, whatever else it holds
        return d.name + u" hidden"_s;
    QString out = d.name + u' ' + QString::number(d.frame.x()) + u',' + QString::number(d.frame.y()) + u' '
        + QString::number(d.frame.width()) + u'x' + QString::number(d.frame.height()) + u" z" + QString::number(d.z)
        + u" o" + QString::number(d.opacity) + u' ' + d.fillColor.name(QColor::HexArgb) + u' '
        + d.borderColor.name(QColor::HexArgb) + (d.hidden ? u" hidden"_s : QString())
        + (d.masked ? u" masked"_s : QString()) + (d.patterned ? u" patterned"_s : QString()) + u" \"" + d.text + u"\"";
    for (const LayerDump& sub : d.sublayers)
        out += u"\n  "_s + flat(sub).replace(u"\n"_s, u"\n  "_s);
    return out;
}

bool canvasPassesUniform(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

} // namespace

class TestCanvasPasses : public QObject {
    Q_OBJECT

    FrameClock& clock() { return FrameClock::shared(); }
    std::unique_ptr<ManualClock> wallClock;
    std::unique_ptr<CalendarCanvas> canvas;

    CalendarCanvas& make(const GridSnapshot& first = canvasPassesWeek())
    {
        canvas = std::make_unique<CalendarCanvas>();
        canvas->setAttribute(Qt::WA_DontShowOnScreen);
        canvas->resize(756, 661);
        canvas->show();
        clock().advance(0.2);
        canvas->apply(first, 0);
        return *canvas;
    }

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void init()
    {
        clock().setManual(true);
        clock().reset();
        // A hold on text redraws a live resize left is let go with the clock's work.
        TextLayer::resetHoldForTesting();
        Motion::setReducedOverride(false);
        wallClock
            = std::make_unique<ManualClock>(QDateTime(QDate(2026, 12, 16), QTime(9, 5), canvasPassesBerlin).toUTC());
        Clock::install(wallClock.get());
        CalendarCanvas::keptMinute().reset();
        eventTextSize::setCurrent(EventTextSize::Standard);
    }

    void cleanup()
    {
        canvas.reset();
        PanelSlide::setActive(false);
        Clock::install(nullptr);
        wallClock.reset();
        Motion::setReducedOverride(std::nullopt);
        eventTextSize::setCurrent(EventTextSize::Standard);
    }

    // An unchanged look leaves the box alone; a field the box configuration
    // reads (the card flag among them) reconfigures it.
    void lookChangesReconfigure_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("painted");
        QTest::newRow("same") << 0 << 0;
        QTest::newRow("card alone") << 1 << 1;
        QTest::newRow("shade under a card") << 2 << 1;
        QTest::newRow("dark") << 3 << 12;
    }
    void lookChangesReconfigure()
    {
        QFETCH(int, change);
        QFETCH(int, painted);
        GridSnapshot s = canvasPassesWeek();
        s.events[0].card = change == 2;
        CalendarCanvas& c = make(s);
        canvasmarks::markedThenPainted(c);
        if (change == 1)
            s.events[0].card = true;
        if (change == 2)
            s.events[0].under = 1;
        if (change == 3)
            s.dark = true;
        c.apply(s, 0);
        QVERIFY(c.followedKeys().isEmpty());
        // The boxes whose looks changed are painted again, no other (the
        // boxes left alone are timed in the canvas benchmark).
        for (const GridItem& item : s.events) {
            const QString key = u"e|"_s + item.key;
            const BoxLook& look = c.pools().boxLooks.value(key).look;
            QCOMPARE(look.dark, s.dark);
            if (item.key == u"e0"_s)
                QCOMPARE(look.card, s.events[0].card);
        }
        const QRegion marked = canvasmarks::markedThenPainted(c);
        if (painted == 0) {
            QCOMPARE(marked, QRegion());
        } else if (painted == 1) {
            // The first box, no other.
            for (const GridItem& item : s.events)
                QCOMPARE(marked.intersects(canvasmarks::boxFrame(c, u"e|"_s + item.key)), item.key == u"e0"_s);
        } else {
            for (const GridItem& item : s.events)
                QVERIFY2(marked.intersects(canvasmarks::boxArea(c, u"e|"_s + item.key)), qPrintable(item.key));
        }
    }

    void textSizeReconfiguresEveryBox()
    {
        CalendarCanvas& c = make();
        canvasmarks::markedThenPainted(c);
        eventTextSize::setCurrent(EventTextSize::Large);
        c.relayout();
        const QRegion marked = canvasmarks::markedThenPainted(c);
        for (const GridItem& item : c.snapshot().events) {
            const QString key = u"e|"_s + item.key;
            QCOMPARE(c.pools().boxLooks.value(key).look.textSize, EventTextSize::Large);
            QVERIFY2(marked.intersects(canvasmarks::boxArea(c, key)), qPrintable(key));
        }
    }

    // While the window is resized live or a panel slides, boxes whose frames
    // alone changed are only moved; the settling layout configures them in full.
    void quietFollowThenSettle_data()
    {
        QTest::addColumn<bool>("slide");
        QTest::newRow("live resize") << false;
        QTest::newRow("panel slide") << true;
    }
    void quietFollowThenSettle()
    {
        QFETCH(bool, slide);
        CalendarCanvas& c = make();
        const auto box = c.pools().pool.value(u"e|e0"_s);
        QVERIFY(box);
        const QRectF titleBefore = box->title().frame();
        const QRectF frameBefore = box->frame();
        if (slide) {
            PanelSlide::begin(0.3);
            c.resize(856, 661);
        } else {
            c.resize(856, 661);
            QVERIFY(c.resizing().inLiveResize);
        }
        QVERIFY(box->frame().width() > frameBefore.width());
        QCOMPARE(c.followedKeys().size(), 12);
        // Followed: the texts stay as they were laid out.
        QCOMPARE(box->title().frame(), titleBefore);

        clock().advance(0.6);
        QVERIFY(!c.resizing().inLiveResize);
        QVERIFY(!PanelSlide::active());
        QVERIFY(c.followedKeys().isEmpty());
        QVERIFY(box->title().frame().width() > titleBefore.width());
        // Every box is laid out in full where it now is.
        for (const GridItem& item : c.snapshot().events)
            QCOMPARE(c.pools().boxLooks.value(u"e|"_s + item.key).look.frame, c.frameOf(item));

        // Settled: the next layout paints nothing again (the work it leaves
        // undone is timed in the canvas benchmark).
        canvasmarks::markedThenPainted(c);
        c.relayout();
        QCOMPARE(canvasmarks::markedThenPainted(c), QRegion());
    }

    void quietChangeOfTitleConfiguresAtOnce()
    {
        GridSnapshot s = canvasPassesWeek();
        CalendarCanvas& c = make(s);
        c.resize(856, 661);
        QVERIFY(c.resizing().inLiveResize);
        s.events[0].title = u"Renamed"_s;
        c.apply(s, 0);
        QVERIFY(!c.followedKeys().contains(u"e|e0"_s));
        QVERIFY(c.followedKeys().contains(u"e|e1"_s));
    }

    // Layouts while the window moves find a box's look changed with its item
    // (a new snapshot, its list perhaps where the last one lay) or with the
    // way it is shown (hovered), and lay it out anew.
    void quietLayoutsSeeChangedLooks()
    {
        GridSnapshot s = canvasPassesWeek();
        CalendarCanvas& c = make(s);
        c.resize(856, 661);
        QVERIFY(c.resizing().inLiveResize);
        c.resize(870, 661);
        QVERIFY(c.followedKeys().contains(u"e|e1"_s));
        s.events[1].title = u"Moved on"_s;
        c.apply(s, 0);
        c.resize(880, 661);
        QCOMPARE(c.pools().boxLooks.value(u"e|e1"_s).look.title, u"Moved on"_s);
        QCOMPARE(c.pools().boxLooks.value(u"e|e1"_s).look.frame, c.frameOf(c.snapshot().events[1]));
        QVERIFY(c.followedKeys().contains(u"e|e3"_s));
        c.resize(890, 661);
        c.hover(c.viewRect(c.frameOf(c.snapshot().events[2])).center());
        QCOMPARE(c.hovering().hoveredEvent, std::optional<QString>(s.events[2].key));
        QVERIFY(c.pools().boxLooks.value(u"e|e2"_s).look.hovered);
        QVERIFY(!c.followedKeys().contains(u"e|e2"_s));
        // Every other box follows the window.
        QCOMPARE(c.followedKeys().size(), 11);
        for (const GridItem& item : c.snapshot().events)
            QCOMPARE(c.pools().boxLooks.value(u"e|"_s + item.key).look.frame, c.frameOf(item));
    }

    // Boxes are reused across roles: a mark drawn in a box that showed other
    // items looks exactly like a mark in a fresh box.
    void reusedBoxLooksFresh_data()
    {
        QTest::addColumn<QList<int>>("roles");
        QTest::newRow("event") << QList<int> { int(GridItem::Role::Event) };
        QTest::newRow("event, then block") << QList<int> { int(GridItem::Role::Event), int(GridItem::Role::Structure) };
        QTest::newRow("card") << QList<int> { -1 };
    }
    void reusedBoxLooksFresh()
    {
        QFETCH(QList<int>, roles);
        GridItem mark = canvasPassesTimedItem(u"m0"_s, 2, 600, 630);
        mark.role = GridItem::Role::Mark;
        GridSnapshot fresh = canvasPassesWeek(0);
        fresh.marks = { mark };
        CalendarCanvas& c = make(canvasPassesWeek(0));
        std::shared_ptr<BoxLayer> reused;
        int n = 0;
        for (const int role : roles) {
            GridSnapshot s = canvasPassesWeek(0);
            GridItem item = canvasPassesTimedItem(u"x%1"_s.arg(n++), 2, 600, 630);
            item.title = u"A long title of two parts – and its tail"_s;
            item.dashed = true;
            item.unconfirmed = GridItem::Votes { 1, 1 };
            if (role < 0) {
                item.card = true;
                item.under = 1;
            } else {
                item.role = GridItem::Role(role);
            }
            s.events = { item };
            c.apply(s, 0);
            clock().advance(1);
            reused = c.pools().pool.value(c.pools().pool.keys().value(0));
        }
        QVERIFY(reused);
        c.apply(fresh, 0);
        clock().advance(1);
        QCOMPARE(c.pools().pool.value(u"m|m0"_s), reused);
        const QString drawn = flat(reused->dump());

        CalendarCanvas other;
        other.setAttribute(Qt::WA_DontShowOnScreen);
        other.resize(756, 661);
        other.show();
        clock().advance(0.2);
        other.apply(fresh, 0);
        clock().advance(1);
        const auto own = other.pools().pool.value(u"m|m0"_s);
        QVERIFY(own);
        QCOMPARE(drawn, flat(own->dump()));
    }

    // Header cells show the snapshot's days whatever the system's zone.
    void headerDaysInAFarZone()
    {
        const QTimeZone far("Pacific/Kiritimati");
        QVERIFY(far.isValid());
        GridSnapshot s = canvasPassesWeek(0);
        s.timeZone = far;
        s.first = QDateTime(QDate(2026, 12, 14), QTime(0, 0), far);
        CalendarCanvas& c = make(s);
        const auto cell = c.pools().datePool.value(0);
        QVERIFY(cell);
        QCOMPARE(cell->number().dumpText(), QLocale().toString(14));
        QCOMPARE(cell->weekday().dumpText(), QLocale().dayName(1, QLocale::ShortFormat));
    }

    // In the focus view a structure block lies over its container; a card
    // that tucks under the next one is a point shorter.
    void blocksAndCardsTakeTheirShapes()
    {
        GridSnapshot s = canvasPassesWeek(0);
        GridContainer container;
        container.key = u"k0"_s;
        container.day = 6;
        container.from = 420;
        container.to = 600;
        container.left = 0.5;
        container.structureId = u"studio"_s;
        s.containers = { container };
        GridItem block = canvasPassesTimedItem(u"b0"_s, 6, 420, 600);
        block.role = GridItem::Role::Structure;
        block.source.value = GridItem::Source::Structure { u"studio"_s, {}, {} };
        s.blocks = { block };
        GridItem card = canvasPassesTimedItem(u"c0"_s, 1, 600, 630);
        card.card = true;
        card.tuckUnder = 630;
        s.events = { card };
        CalendarCanvas& c = make(s);
        QCOMPARE(c.pools().pool.value(u"e|c0"_s)->frame().height(), 23.0);
        s.focus = true;
        c.apply(s, 0);
        clock().advance(1);
        QVERIFY(c.transitions().focusShown);
        QCOMPARE(c.frameOf(block), QRectF(650, 336, 39, 144));
    }

    // A re-keyed stripe takes a spare layer of its group; among spares of
    // equal overlap, the one pooled first.
    void stripeSpareChoiceFollowsPoolOrder_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<bool>("solid");
        QTest::newRow("tracks") << false << false;
        QTest::newRow("tracks, other order") << true << false;
        QTest::newRow("open spans") << false << true;
        QTest::newRow("open spans, other order") << true << true;
    }
    void stripeSpareChoiceFollowsPoolOrder()
    {
        QFETCH(bool, reversed);
        QFETCH(bool, solid);
        GridSnapshot s = canvasPassesWeek(0);
        s.stripes = { stripe(u"a"_s, 1, 480, 600, solid, 0), stripe(u"b"_s, 1, 480, 600, solid, 1) };
        if (reversed)
            std::swap(s.stripes[0], s.stripes[1]);
        s.lanes = { { 1, 2 } };
        CalendarCanvas& c = make(s);
        const auto first = c.pieces().stripePool.value(s.stripes[0].key);
        QVERIFY(first);
        s.stripes = { stripe(u"c"_s, 1, 480, 600, solid, 0) };
        c.apply(s, 0);
        QCOMPARE(c.pieces().stripePool.size(), 1);
        QCOMPARE(c.pieces().stripePool.value(u"c"_s), first);
        QCOMPARE(first->superlayer(), c.layers().stripes.get());
        QCOMPARE(c.pieces().stripePool.order, QList<QString>({ u"c"_s }));
        QCOMPARE(c.pieces().stripeGroup.keys(), QList<QString>({ u"c"_s }));
    }

    void stripesPassIsIdempotentAndPrunes()
    {
        GridSnapshot s = canvasPassesWeek(0);
        s.stripes = { stripe(u"t"_s, 2, 480, 720, false), stripe(u"s"_s, 2, 500, 560, true),
            stripe(u"x"_s, 3, 600, 602, true) };
        s.lanes = { { 2, 1 }, { 3, 1 } };
        CalendarCanvas& c = make(s);
        // The open span inside a track is drawn in the track's layer, rounded only where it meets its ends.
        const auto track = c.pieces().stripePool.value(u"t"_s);
        const auto inner = c.pieces().stripePool.value(u"s"_s);
        QCOMPARE(inner->superlayer(), track.get());
        QCOMPARE(inner->maskedCorners(), 0);
        // A stripe shorter than the stripe width is drawn that tall.
        QCOMPARE(c.pieces().stripePool.value(u"x"_s)->frame().height(), GridLayout::stripeWidth);
        QCOMPARE(c.pieces().lanePool.size(), 2);
        // A settled layout paints nothing again.
        canvasmarks::markedThenPainted(c);
        c.relayout();
        QCOMPARE(canvasmarks::markedThenPainted(c), QRegion());
        s.stripes.clear();
        c.apply(s, 0);
        QCOMPARE(c.pieces().stripePool.size(), 0);
        QVERIFY(c.pieces().stripeLooks.isEmpty());
        QVERIFY(c.pieces().lanePool.isEmpty());
    }

    // The pointer over a structure's stripe in the focus view lays out that
    // structure's pieces again and touches nothing else, lane panels
    // included; the pass's scope ends with it, and the next picture lays out
    // every structure again.
    void scopedPassTouchesNothingElse()
    {
        GridSnapshot s = canvasPassesWeek(0);
        GridStripe other = stripe(u"o"_s, 1, 480, 600, false, 1);
        other.structureId = u"hall"_s;
        s.stripes = { stripe(u"r"_s, 1, 480, 600, false, 0), other };
        s.lanes = { { 1, 2 } };
        s.focus = true;
        // Without blur backdrops, which paint the whole body again for any change under them.
        CalendarCanvas::backdropsAvailable() = false;
        const auto backdropsAgain = qScopeGuard([] { CalendarCanvas::backdropsAvailable() = true; });
        CalendarCanvas& c = make(s);
        clock().advance(1);
        QVERIFY(c.transitions().focusShown);
        const auto lanePanel = c.pieces().lanePool.value(1);
        const QRectF lane = lanePanel->frame();
        const auto otherLayer = c.pieces().stripePool.value(u"o"_s);
        const CalendarCanvas::StripeLook otherLook = c.pieces().stripeLooks.value(u"o"_s);
        QVERIFY(!c.pieces().stripeLooks.value(u"r"_s).hovered);
        canvasmarks::markedThenPainted(c);
        c.hover(c.viewRect(c.pieces().stripePool.value(u"r"_s)->frame()).center());
        QCOMPARE(c.hovering().hoveredStripe, std::optional<QString>(u"room|1"_s));
        QVERIFY(c.pieces().stripeLooks.value(u"r"_s).hovered);
        QCOMPARE(c.pieces().stripePool.value(u"o"_s), otherLayer);
        QVERIFY(c.pieces().stripeLooks.value(u"o"_s) == otherLook);
        QCOMPARE(c.pieces().lanePool.value(1), lanePanel);
        QCOMPARE(lanePanel->frame(), lane);
        const QRegion marked = canvasmarks::markedThenPainted(c);
        QVERIFY(!marked.isEmpty());
        QVERIFY(canvasmarks::within(marked, canvasmarks::layerArea(*c.pieces().stripePool.value(u"r"_s))));
        QVERIFY(!c.pieces().layoutScope);
        // On to the other structure: the one left and the one reached are laid out again.
        c.hover(c.viewRect(otherLayer->frame()).center());
        QCOMPARE(c.hovering().hoveredStripe, std::optional<QString>(u"hall|1"_s));
        QVERIFY(!c.pieces().stripeLooks.value(u"r"_s).hovered);
        QVERIFY(c.pieces().stripeLooks.value(u"o"_s).hovered);
        QCOMPARE(c.pieces().lanePool.value(1), lanePanel);
        QCOMPARE(lanePanel->frame(), lane);
        // A new picture lays out both structures and the lane panel they share.
        s.stripes[0].color = RGB { 0.9, 0.1, 0.1 };
        s.stripes[1].color = RGB { 0.1, 0.1, 0.9 };
        s.stripes[1].to = 900;
        c.apply(s, 0);
        QCOMPARE(c.pieces().stripeLooks.value(u"r"_s).color, s.stripes[0].color);
        QCOMPARE(c.pieces().stripeLooks.value(u"o"_s).color, s.stripes[1].color);
        QVERIFY(c.pieces().lanePool.value(1)->frame().height() > lane.height());
    }

    void outlinesAndContainersFollowTheirLooks()
    {
        GridSnapshot s = fullWeek(false);
        CalendarCanvas& c = make(s);
        QCOMPARE(c.pieces().outlinePool.size(), 1);
        QCOMPARE(c.pieces().containerPool.size(), 1);
        QCOMPARE(c.pieces().containerLabelPool.size(), 1);
        // Containers are drawn only while the focus shapes are shown.
        QCOMPARE(c.pieces().containerPool.value(u"k0"_s)->opacity(), 0.0);
        // A settled layout paints no outline, container or all-day bar again.
        canvasmarks::markedThenPainted(c);
        c.relayout();
        QCOMPARE(canvasmarks::markedThenPainted(c), QRegion());
        // A re-keyed outline of the same structure and day that overlaps keeps its layer.
        const auto layer = c.pieces().outlinePool.value(u"o0"_s);
        s.outlines[0].key = u"o1"_s;
        s.outlines[0].to = 700;
        c.apply(s, 0);
        QCOMPARE(c.pieces().outlinePool.value(u"o1"_s), layer);
        s.outlines.clear();
        s.containers.clear();
        c.apply(s, 0);
        QCOMPARE(c.pieces().outlinePool.size(), 0);
        QCOMPARE(int(c.pieces().spareOutlines.size()), 1);
        QCOMPARE(c.pieces().containerPool.size(), 0);
        QVERIFY(c.pieces().containerLabelPool.isEmpty());
        QVERIFY(c.pieces().containerLooks.isEmpty());
    }

    // An all-day bar is configured again only when something it shows
    // changed, and then it is the bar a canvas laid out from nothing shows:
    // its item's look, its span and lane, the text size, the scheme, the
    // width, and a drag called off that had moved the bar's own layer.
    void allDayBarsFollowTheirLooks_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : { "same", "title", "fill", "ink floor", "selected", "span", "lane", "text size",
                 "dark", "wider", "drag called off" })
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void allDayBarsFollowTheirLooks()
    {
        QFETCH(QString, change);
        PaintCheck::setLaysOut(true);
        const auto laysOutNoMore = qScopeGuard([] { PaintCheck::setLaysOut(false); });
        GridSnapshot s = canvasPassesWeek();
        // A trip begun before the first day in view, its title at the view's
        // left edge, and a day further on.
        AllDayItem trip;
        trip.key = u"trip"_s;
        trip.event.title = u"Lisbon trip"_s;
        trip.first = -2;
        trip.last = 2;
        trip.fill = RGB { 0.9, 0.5, 0.2 };
        trip.bar = RGB { 0.7, 0.3, 0.1 };
        trip.editable = true;
        AllDayItem closed;
        closed.key = u"closed"_s;
        closed.event.title = u"Office closed"_s;
        closed.first = 4;
        closed.last = 4;
        closed.fill = RGB { 0.3, 0.6, 0.4 };
        closed.editable = true;
        s.allDay = { trip, closed };
        s.allDayDayLanes = { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 4, 1 } };
        CalendarCanvas& c = make(s);
        clock().advance(1);
        canvasmarks::markedThenPainted(c);
        const auto bar = c.pools().allDayPool.value(u"trip"_s);
        QVERIFY(bar);

        if (change == u"title") {
            s.allDay[0].event.title = u"Porto trip"_s;
        } else if (change == u"fill") {
            s.allDay[0].fill = RGB { 0.2, 0.4, 0.9 };
        } else if (change == u"ink floor") {
            s.allDay[0].alpha = 0.3;
            s.allDay[0].inkFloor = 0.6;
        } else if (change == u"selected") {
            s.allDay[0].selected = true;
        } else if (change == u"span") {
            s.allDay[0].last = 3;
        } else if (change == u"lane") {
            s.allDay[0].lane = 1;
            s.allDayDayLanes = { { 0, 2 }, { 1, 2 }, { 2, 2 }, { 4, 1 } };
        } else if (change == u"dark") {
            s.dark = true;
        }
        if (change == u"text size") {
            eventTextSize::setCurrent(EventTextSize::Large);
            c.relayout();
        } else if (change == u"wider") {
            c.resize(856, 661);
        } else if (change == u"drag called off") {
            const QRectF frame = bar->frame();
            const QPointF grab(CalendarCanvas::gutter + frame.center().x(), frame.center().y());
            c.pointerPressed({ grab, false, false, false, 1 });
            c.pointerMoved({ grab + QPointF(c.dayWidth(), 0), false, false, false, 0 });
            QVERIFY(bar->frame() != frame);
            c.cancelDrag();
        } else {
            c.apply(s, 0);
        }
        clock().advance(1);
        const QRegion marked = canvasmarks::markedThenPainted(c);
        if (change == u"same")
            QCOMPARE(marked, QRegion());
        else
            QVERIFY(marked.intersects(canvasmarks::layerArea(*bar)));

        CalendarCanvas fresh;
        fresh.setAttribute(Qt::WA_DontShowOnScreen);
        fresh.resize(c.size());
        fresh.show();
        clock().advance(0.2);
        fresh.apply(c.snapshot(), 0);
        clock().advance(1);
        for (const AllDayItem& item : c.snapshot().allDay) {
            const auto own = fresh.pools().allDayPool.value(item.key);
            QVERIFY(own);
            QCOMPARE(flat(c.pools().allDayPool.value(item.key)->dump()), flat(own->dump()));
        }
    }

    // A week of every element look renders through the real layers, at each
    // text size, light and dark. It fails when rendering fails, not on pixels.
    void rendersEveryLook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("size");
        for (const bool dark : { false, true }) {
            for (const auto& [name, size] : { std::pair(u"standard", EventTextSize::Standard),
                     std::pair(u"large", EventTextSize::Large), std::pair(u"larger", EventTextSize::Larger) }) {
                const QString tag = (dark ? u"dark-"_s : u"light-"_s) + name;
                QTest::newRow(tag.toUtf8().constData()) << dark << int(size);
            }
        }
    }
    void rendersEveryLook()
    {
        QFETCH(bool, dark);
        QFETCH(int, size);
        eventTextSize::setCurrent(EventTextSize(size));
        CalendarCanvas& c = make(fullWeek(dark));
        clock().advance(0.5);
        QImage image(c.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        LayerRenderer::render(*c.rootLayer(), image);
        QVERIFY(!image.isNull());
        QVERIFY(!canvasPassesUniform(image));
        QVERIFY(Artefacts::keep(image, u"canvas-looks-%1.png"_s.arg(QString::fromLatin1(QTest::currentDataTag()))));
        // The event texts were typeset into real contents.
        const auto box = c.pools().pool.value(u"e|e0"_s);
        QVERIFY(box);
        QVERIFY(!box->title().isHidden());
        box->title().displayIfNeeded();
        QVERIFY(!box->title().contents().isNull());
        QVERIFY(!canvasPassesUniform(box->title().contents()));
    }
};

TOLVA_TEST_MAIN(TestCanvasPasses)
#include "tst_CanvasPasses.moc"
