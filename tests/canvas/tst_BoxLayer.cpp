/*
 * Checks what a calendar box shows for the kinds of item it can hold: frames, colours, outlines,
 * texts and pixels. Small helpers build the items from one shared event, and timed() wraps an
 * item, a frame and an appearance into a Configure, so a test can replay several looks on one box.
 * boxLayerDescribe() and boxLayerRender() turn a box into text and pixels for whole comparisons,
 * while layout() asks for the event texts without a box. The frame clock and the event text size
 * are shared by the whole process, so init() sets both again before a test runs.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/BoxLayer.h"
#include "canvas/LayerRenderer.h"
#include "canvas/ShapeLayer.h"
#include "canvas/SlotCard.h"
#include "canvas/TextSetter.h"
#include "grid/GridItem.h"
#include "grid/GridSnapshot.h"
#include "model/core/ViewOptions.h"
#include "ui/style/Color.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include "CanvasTestItems.h"

#include <QGlyphRun>
#include <QImage>
#include <QTest>
#include <QTextLayout>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString longTitle = u"Quarterly planning review with the whole design and research group"_s;
// Takes two lines of 14 at 207 wide, the text width of a box 220 wide (220 - 7 - 6). eventText()
// checks that first, because its row at 45 high depends on it.
const QString twoLineTitle = u"Quarterly planning review with design"_s;

// The other item helpers start from this event and override fields, so a change to its bar, fill
// or radius also moves what their tests expect.
GridItem boxLayerEventItem(const QString& title = u"Standup"_s)
{
    return canvastest::eventItem(title, 3);
}

// The shadow matters to followKeepsDecorations(), which reads the box's shadow path without
// testing that there is one.
GridItem block()
{
    GridItem item = boxLayerEventItem(u"Office hours"_s);
    item.role = GridItem::Role::Structure;
    item.shadow = true;
    return item;
}

GridItem markItem()
{
    GridItem item = boxLayerEventItem(u"Option A"_s);
    item.role = GridItem::Role::Mark;
    item.radius = 4;
    return item;
}

// With a bar and an under of 1 this card gets a look with a reach of 4, so both its edge and its
// shade are drawn; cardLook() varies these two fields.
GridItem card()
{
    GridItem item = boxLayerEventItem(u"09:30 – 10:00"_s);
    item.role = GridItem::Role::Mark;
    item.card = true;
    item.under = 1;
    item.radio = true;
    return item;
}

// The style's values are positional. The third and fourth, blue at 0.5, are the dash colour that
// outlinePrecedence() expects.
GridItem styledCard()
{
    GridItem item = card();
    item.cardStyle = CardStyle { RGB { 1, 0, 0 }, 1, RGB { 0, 0, 1 }, 0.5, true, RGB {}, 1, RGB {}, 0.6 };
    return item;
}

// Votes and the dashed flag are both set, so outlinePrecedence() can show which of them decides
// the dashes. The counts 2 and 1 give the three marks in two runs that votes() looks for.
GridItem voted()
{
    GridItem item = boxLayerEventItem(u"Poll option"_s);
    item.unconfirmed = GridItem::Votes { 2, 1 };
    item.dashed = true;
    return item;
}

// Every property a configuration owns, as text, so two boxes can be compared whole.
QStringList boxLayerDescribe(const BoxLayer& box)
{
    QStringList out;
    // A hidden part shows nothing, whatever it holds.
    auto layer = [&](const QString& name, const Layer& l) {
        if (l.isHidden()) {
            out << name + u" hidden"_s;
            return;
        }
        out << u"%1 frame=%2,%3 %4x%5 hidden=%6 fill=%7 radius=%8 corners=%9 clips=%10 opacity=%11 z=%12"_s.arg(name)
                   .arg(l.frame().x())
                   .arg(l.frame().y())
                   .arg(l.frame().width())
                   .arg(l.frame().height())
                   .arg(l.isHidden())
                   .arg(l.fillColor().isValid() ? l.fillColor().name(QColor::HexArgb) : u"none"_s)
                   .arg(l.cornerRadius())
                   .arg(l.maskedCorners())
                   .arg(l.masksToBounds())
                   .arg(l.opacity())
                   .arg(l.zPosition());
        // Missing values get a form of their own, none for a colour and -1 for a shadow path, so
        // that an absent path differs from one of zero width. Only the path's width and the mask's
        // height are written; a difference in shape alone has to show in the rendered pixels.
        out << u"  border=%1 %2 shadow=%3 r%4 (%5,%6) path=%7 mask=%8"_s.arg(l.borderWidth())
                   .arg(l.borderColor().isValid() ? l.borderColor().name(QColor::HexArgb) : u"none"_s)
                   .arg(l.shadowOpacity())
                   .arg(l.shadowRadius())
                   .arg(l.shadowOffset().x())
                   .arg(l.shadowOffset().y())
                   .arg(l.shadowPath() ? l.shadowPath()->boundingRect().width() : -1)
                   .arg(l.mask().boundingRect().height());
    };
    auto shape = [&](const QString& name, const ShapeLayer& s) {
        layer(name, s);
        // The line written by layer() is enough for a hidden part. Going on would list a path and
        // dashes that a reused box may still hold from an earlier look, and the comparison with a
        // fresh box would fail over something that is not drawn.
        if (s.isHidden())
            return;
        QStringList dashes;
        for (qreal d : s.lineDashPattern())
            dashes << QString::number(d);
        out << u"  path=%1 stroke=%2 fill=%3 width=%4 dashes=%5"_s.arg(s.path().boundingRect().width())
                   .arg(s.strokeColor().isValid() ? s.strokeColor().name(QColor::HexArgb) : u"none"_s)
                   .arg(s.pathFillColor().isValid() ? s.pathFillColor().name(QColor::HexArgb) : u"none"_s)
                   .arg(s.lineWidth())
                   .arg(dashes.join(u','));
    };
    auto text = [&](const QString& name, const TextLayer& t) {
        layer(name, t);
        if (t.isHidden())
            return;
        // An unset line height is written as -1, which keeps it apart from any real height.
        out << u"  text=%1 wrapped=%2 clips=%3 line=%4 align=%5 scale=%6"_s.arg(t.dumpText())
                   .arg(t.isWrapped())
                   .arg(t.clips())
                   .arg(t.lineHeight().value_or(-1))
                   .arg(int(t.alignmentMode()))
                   .arg(t.contentsScale());
    };
    layer(u"box"_s, box);
    // The pattern is noted only as present or not, since its image is made per box and would
    // differ between two boxes that look the same. A card look is noted by its reach, with -1 for
    // none.
    out << u"pattern=%1 card=%2"_s.arg(box.backgroundPattern() != nullptr)
               .arg(box.cardLook() ? box.cardLook()->reach : -1);
    layer(u"bar"_s, box.bar());
    text(u"title"_s, box.title());
    text(u"tail"_s, box.titleTail());
    text(u"time"_s, box.time());
    text(u"votes"_s, box.votes());
    shape(u"radio"_s, box.radio());
    layer(u"inner"_s, box.innerFill());
    shape(u"edge"_s, box.cardEdge());
    layer(u"shade"_s, box.cardShade());
    shape(u"dash"_s, box.dash());
    return out;
}

// Paints the box on a white ground of 200 by 120. A frame has to lie within that size to be
// compared whole, because anything outside the image is lost.
QImage boxLayerRender(const std::shared_ptr<BoxLayer>& box)
{
    auto root = Layer::make();
    root->setFrame(QRectF(0, 0, 200, 120));
    root->addSublayer(box);
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    LayerRenderer::render(*root, image);
    // The root ends with this call while the caller keeps the box, so the box is taken out of the
    // tree before it goes back to being configured on its own.
    box->removeFromSuperlayer();
    return image;
}

using Configure = std::function<void(BoxLayer&)>;

// The item and the frame are captured by value. Test rows keep the returned function long after
// the data slot and its local items are gone, and a caller may go on changing its item without
// touching a Configure made earlier.
Configure timed(const GridItem& item, QRectF frame = QRectF(10, 10, 140, 60), bool dark = false)
{
    return [=](BoxLayer& box) { box.configure(item, frame, { .scale = 2, .dark = dark }); };
}

// Takes the size of the whole box, not of its text. The text starts 7 from the left and ends 6
// before the right edge, so a box 140 wide leaves 127 for it.
BoxLayer::EventText layout(const GridItem& item, double w, double h, EventTextSize size = EventTextSize::Standard)
{
    return BoxLayer::layoutEventText(item, QSizeF(w, h), BoxLayer::textLeft, size);
}

} // namespace

// Both types travel through test-data columns, which hold their values as meta types.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(QList<Configure>)

class TestBoxLayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    // Runs before each test function and each of its data rows. The clock is driven by hand and
    // starts afresh, so real time cannot move anything while a box is checked. The text size is
    // set back because allDayTitleFollowsTextSize() leaves it at Larger, and tests after it would
    // otherwise measure taller lines.
    void init()
    {
        FrameClock::shared().setManual(true);
        FrameClock::shared().reset();
        eventTextSize::setCurrent(EventTextSize::Standard);
    }

    void newBoxDrawsNothing()
    {
        auto box = BoxLayer::make();
        QVERIFY(!box->fillColor().isValid());
        QVERIFY(!box->backgroundPattern());
        QVERIFY(box->dash().isHidden());
        QVERIFY(box->innerFill().isHidden());
        QVERIFY(box->bar().frame().isEmpty());
        QVERIFY(box->title().dumpText().isEmpty());
        QVERIFY(box->radio().path().isEmpty());
        QVERIFY(!box->cardLook());
        // The parts in their order among the sublayers, from the card's shade to the dash. The
        // whole list is compared, so a part that is added, missing, renamed or moved fails here.
        const QStringList names { u"cardShade"_s, u"innerFill"_s, u"bar"_s, u"cardEdge"_s, u"title"_s, u"titleTail"_s,
            u"time"_s, u"votes"_s, u"radio"_s, u"dash"_s };
        QStringList order;
        for (const auto& sub : box->sublayers())
            order << sub->name();
        QCOMPARE(order, names);
    }

    // One pattern per appearance, made again when the appearance changes back and forth.
    void stripePatternPerAppearance()
    {
        auto box = BoxLayer::make();
        const qint64 light = box->stripePattern(false).textureImage().cacheKey();
        // Equal cache keys mean the very same image was handed out again, not a second one drawn
        // alike.
        QCOMPARE(box->stripePattern(false).textureImage().cacheKey(), light);
        const qint64 dark = box->stripePattern(true).textureImage().cacheKey();
        QVERIFY(dark != light);
        const qint64 again = box->stripePattern(false).textureImage().cacheKey();
        QVERIFY(again != light && again != dark);
        // The tile's side is 12 times the square root of 2, about 16.97, the diagonal of a square
        // of 12. It is measured in device-independent units, so the pixel density does not enter,
        // and the tolerance leaves room for rounding.
        const QSizeF tile = box->stripePattern(false).textureImage().deviceIndependentSize();
        QVERIFY(std::abs(tile.width() - 12 * std::sqrt(2.0)) < 0.01);
        QVERIFY(std::abs(tile.height() - 12 * std::sqrt(2.0)) < 0.01);
    }

    void cardLook_data()
    {
        QTest::addColumn<bool>("isCard");
        QTest::addColumn<bool>("hasBar");
        QTest::addColumn<double>("under");
        QTest::addColumn<double>("reach"); // -1: no card look
        QTest::newRow("card under another") << true << true << 1.0 << 4.0;
        QTest::newRow("card on top") << true << true << 0.0 << 0.0;
        // A negative under counts as 0: the card keeps its look but with no reach.
        QTest::newRow("negative under") << true << true << -1.0 << 0.0;
        QTest::newRow("card without bar") << true << false << 1.0 << -1.0;
        QTest::newRow("no card") << false << true << 1.0 << -1.0;
    }

    void cardLook()
    {
        QFETCH(bool, isCard);
        QFETCH(bool, hasBar);
        QFETCH(double, under);
        QFETCH(double, reach);
        GridItem item = card();
        item.card = isCard;
        item.under = under;
        // The bar is optional, and a card without one gets no card look whatever its under says.
        if (!hasBar)
            item.bar.reset();
        auto box = BoxLayer::make();
        timed(item)(*box);
        QCOMPARE(box->cardLook() ? box->cardLook()->reach : -1.0, reach);
        // The edge comes with any look of these plain cards, a reach of 0 included, while the
        // shade needs at least 0.5. A card on top therefore has an edge and no shade, and -1, no
        // look at all, hides both.
        QCOMPARE(box->cardEdge().isHidden(), reach < 0);
        QCOMPARE(box->cardShade().isHidden(), reach < 0.5);
    }

    // Pooled boxes: whatever a box showed before, the same item makes the same box.
    void sameLookWhateverCameBefore_data()
    {
        QTest::addColumn<QList<Configure>>("before");
        QTest::addColumn<Configure>("last");
        const Configure anEvent = timed(boxLayerEventItem(longTitle), QRectF(10, 10, 140, 60));
        const Configure aBlock = timed(block());
        const Configure aMark = timed(markItem(), QRectF(20, 30, 90, 40));
        const Configure aCard = timed(card());
        const Configure aStyled = timed(styledCard());
        const Configure aVote = timed(voted());
        GridItem striped = block();
        striped.stripes = true;
        // Stripes in the dark appearance: the light event configured after it has to drop the
        // pattern as well as the dark colours.
        const Configure aStripe = timed(striped, QRectF(10, 10, 140, 60), true);
        GridItem edit = boxLayerEventItem();
        edit.stripEdit = true;
        edit.selected = true;
        const Configure anEdit = timed(edit);
        // Sets options that timed() leaves at their defaults, namely the lift, the text indent and
        // the hover. The event that follows does not mention them, so they must fall back by
        // themselves.
        const Configure lifted = [](BoxLayer& box) {
            box.configure(boxLayerEventItem(), QRectF(0, 0, 100, 50),
                { .scale = 2, .dark = true, .lifted = true, .textIndent = 12, .hovered = true });
        };
        // All-day bars are set up by a different method on the same layers. The rows cross over in
        // both directions, from an all-day bar to an event and from a styled card with votes to an
        // all-day bar, since each method must undo what the other left.
        const Configure allDay = [](BoxLayer& box) {
            AllDayItem item;
            item.event.title = u"Holiday"_s;
            item.fill = RGB { 1, 0.9, 0.8 };
            item.bar = RGB { 1, 0.5, 0 };
            box.configureAllDay(item, QRectF(2, 40, 160, 17), 2);
        };
        QTest::newRow("mark after event") << QList<Configure> { anEvent } << aMark;
        QTest::newRow("mark after event, then block") << QList<Configure> { anEvent, aBlock } << aMark;
        QTest::newRow("block after mark") << QList<Configure> { aMark } << aBlock;
        QTest::newRow("event after styled card") << QList<Configure> { aStyled } << anEvent;
        QTest::newRow("card after votes") << QList<Configure> { aVote } << aCard;
        QTest::newRow("mark after card") << QList<Configure> { aCard } << aMark;
        QTest::newRow("event after stripes") << QList<Configure> { aStripe } << anEvent;
        QTest::newRow("block after strip edit") << QList<Configure> { anEdit } << aBlock;
        QTest::newRow("event after lifted") << QList<Configure> { lifted } << anEvent;
        QTest::newRow("event after all-day") << QList<Configure> { allDay } << anEvent;
        QTest::newRow("all-day after styled card") << QList<Configure> { aStyled, aVote } << allDay;
    }

    void sameLookWhateverCameBefore()
    {
        QFETCH(QList<Configure>, before);
        QFETCH(Configure, last);
        // One box goes through the earlier looks, the other starts from nothing, and both end with
        // the same configuration. The text comparison names the property that was left behind; the
        // pixels catch what the text leaves out, such as the exact shape of a path.
        auto reused = BoxLayer::make();
        for (const Configure& configure : before)
            configure(*reused);
        last(*reused);
        auto fresh = BoxLayer::make();
        last(*fresh);
        QCOMPARE(boxLayerDescribe(*reused), boxLayerDescribe(*fresh));
        QCOMPARE(boxLayerRender(reused), boxLayerRender(fresh));
    }

    // Configuring a box again with the same item typesets nothing.
    void sameItemRedrawsNoText()
    {
        for (const GridItem& item : { boxLayerEventItem(longTitle), voted(), block(), card() }) {
            auto box = BoxLayer::make();
            timed(item)(*box);
            // Clears the redraw that the first configuration asked for. Without this step the flag
            // would still be set from then, and the check below would fail even if the second
            // configuration changed nothing.
            for (TextLayer* text : { &box->title(), &box->titleTail(), &box->time(), &box->votes() })
                text->displayIfNeeded();
            timed(item)(*box);
            for (TextLayer* text : { &box->title(), &box->titleTail(), &box->time(), &box->votes() })
                QVERIFY2(!text->needsDisplay(), qPrintable(item.title + u' ' + text->name()));
        }
    }

    // The outline: votes win over dashed, a card style wins over both; no border beside votes.
    void outlinePrecedence()
    {
        auto box = BoxLayer::make();
        // With votes the dashes are 3 and 2 in the text colour at half strength, and the border
        // set here stays at width 0 although the item asks for one.
        GridItem item = voted();
        item.border = RGB { 0, 0, 0 };
        timed(item)(*box);
        QVERIFY(!box->dash().isHidden());
        QCOMPARE(box->dash().lineDashPattern(), (QList<qreal> { 3, 2 }));
        QCOMPARE(box->dash().strokeColor(), toColor(item.text, 0.5));
        QCOMPARE(box->borderWidth(), 0.0);

        // Once the votes are gone the dashed flag decides: dashes of 4 and 3 in the bar's colour,
        // and the item's border returns at width 1. The same box is used throughout, so the
        // earlier outline also has to be replaced.
        item.unconfirmed.reset();
        timed(item)(*box);
        QCOMPARE(box->dash().lineDashPattern(), (QList<qreal> { 4, 3 }));
        QCOMPARE(box->dash().strokeColor(), toColor(*item.bar));
        QCOMPARE(box->borderWidth(), 1.0);

        // The card style sets the dash colour itself, blue at 0.5, although votes and the dashed
        // flag are both present. The edge of a plain card stays hidden, so a styled card does not
        // get two outlines.
        GridItem styled = styledCard();
        styled.dashed = true;
        styled.unconfirmed = GridItem::Votes { 1, 0 };
        timed(styled)(*box);
        QCOMPARE(box->dash().lineDashPattern(), (QList<qreal> { 3, 2 }));
        QCOMPARE(box->dash().strokeColor(), toColor(RGB { 0, 0, 1 }, 0.5));
        QVERIFY(box->cardEdge().isHidden());
    }

    void sideBar_data()
    {
        QTest::addColumn<GridItem>("item");
        // In the box's own coordinates, for the 140 by 60 box that timed() makes by default.
        QTest::addColumn<QRectF>("bar"); // empty: hidden
        QTest::addColumn<int>("corners");
        QTest::addColumn<bool>("clips");
        GridItem selected = boxLayerEventItem();
        selected.selected = true;
        GridItem noBar = boxLayerEventItem();
        noBar.bar.reset();
        GridItem looksLikeEvent = markItem();
        looksLikeEvent.eventLook = true;
        GridItem edit = boxLayerEventItem();
        edit.stripEdit = true;
        GridItem plainCard = card();
        // An event's bar runs the full height with square corners, and the box clips it to its own
        // rounded shape. A block does not clip, so its bar has to round its two left corners
        // itself.
        QTest::newRow("event") << boxLayerEventItem() << QRectF(0, 0, 4, 60) << 0 << true;
        QTest::newRow("selected event") << selected << QRectF(0, 0, 4, 60) << 0 << true;
        QTest::newRow("event look") << looksLikeEvent << QRectF(0, 0, 4, 60) << 0 << true;
        QTest::newRow("block") << block() << QRectF(0, 0, 4, 60) << int(Layer::TopLeft | Layer::BottomLeft) << false;
        // The bar of a styled card sits 1.5 inside the box on the left, top and bottom, which
        // leaves 60 - 3 = 57 of height. A mark's bar is set in by 4 instead, leaving 60 - 8 = 52.
        QTest::newRow("styled card") << styledCard() << QRectF(1.5, 1.5, 3, 57)
                                     << int(Layer::TopLeft | Layer::BottomLeft) << false;
        QTest::newRow("mark") << markItem() << QRectF(4, 4, 3, 52) << int(Layer::AllCorners) << false;
        // A plain card carries a bar colour, yet no side bar is shown; the colour only gives it
        // the card look.
        QTest::newRow("plain card") << plainCard << QRectF() << int(Layer::AllCorners) << false;
        QTest::newRow("event without bar") << noBar << QRectF() << int(Layer::AllCorners) << false;
        QTest::newRow("strip edit") << edit << QRectF() << int(Layer::AllCorners) << false;
    }

    void sideBar()
    {
        QFETCH(GridItem, item);
        QFETCH(QRectF, bar);
        QFETCH(int, corners);
        QFETCH(bool, clips);
        auto box = BoxLayer::make();
        timed(item)(*box);
        QCOMPARE(box->bar().isHidden(), bar.isEmpty());
        if (!bar.isEmpty()) {
            QCOMPARE(box->bar().frame(), bar);
            QCOMPARE(box->bar().maskedCorners(), corners);
            // A selected event keeps its bar in place but fully transparent, so the layer is not
            // hidden and only its alpha tells the two states apart.
            QCOMPARE(box->bar().fillColor().alpha(), item.selected ? 0 : 255);
        }
        QCOMPARE(box->masksToBounds(), clips);
    }

    // A selected box under the pointer looks exactly as without the pointer.
    void selectedIgnoresHover()
    {
        GridItem item = boxLayerEventItem();
        item.selected = true;
        auto hovered = BoxLayer::make();
        hovered->configure(item, QRectF(0, 0, 100, 50), { .hovered = true });
        auto plain = BoxLayer::make();
        plain->configure(item, QRectF(0, 0, 100, 50), {});
        QCOMPARE(boxLayerDescribe(*hovered), boxLayerDescribe(*plain));
        // Without the selection the pointer does change the fill. This shows that the equality
        // above comes from the selection and not from a hover that has no effect.
        item.selected = false;
        hovered->configure(item, QRectF(0, 0, 100, 50), { .hovered = true });
        QCOMPARE(hovered->fillColor(), toColor(BoxLayer::hoverTone(item.fill, false)));
    }

    // Blocks, marks and cards: the tall layout from 34 points, the shared line below.
    void otherBoxTexts_data()
    {
        QTest::addColumn<GridItem>("item");
        QTest::addColumn<double>("height");
        QTest::addColumn<QRectF>("title");
        QTest::addColumn<bool>("timeShown");
        // The title is 130 wide, which is 140 less 6 on the left and 4 on the right, and its line
        // is 16 high.
        QTest::newRow("tall at 34") << block() << 34.0 << QRectF(6, 3, 130, 16) << true;
        // Just under 34 the title is centred instead of sitting 3 from the top: (33.9 - 16) / 2 =
        // 8.95. The time then has no line of its own.
        QTest::newRow("short at 33.9") << block() << 33.9 << QRectF(6, 8.95, 130, 16) << false;
        GridItem lengthy = block();
        lengthy.title = longTitle + u" "_s + longTitle;
        // The title is long enough for more than three lines, but its frame stops at 3 x 16 = 48,
        // which leaves room for the time below it.
        QTest::newRow("at most three lines") << lengthy << 100.0 << QRectF(6, 3, 130, 48) << true;
        GridItem radioCard = card();
        // The radio takes 16 at the right edge, so the title ends at 140 - 16 = 124. This card
        // shows no time line even though it is taller than 34.
        QTest::newRow("plain card with radio") << radioCard << 40.0 << QRectF(0, 2, 124, 13) << false;
        QTest::newRow("mark") << markItem() << 40.0 << QRectF(6, 3, 130, 16) << false;
    }

    void otherBoxTexts()
    {
        QFETCH(GridItem, item);
        QFETCH(double, height);
        QFETCH(QRectF, title);
        QFETCH(bool, timeShown);
        auto box = BoxLayer::make();
        timed(item, QRectF(0, 0, 140, height))(*box);
        QCOMPARE(box->title().frame(), title);
        QCOMPARE(!box->time().isHidden(), timeShown);
        QVERIFY(box->titleTail().isHidden());
        QVERIFY(box->votes().isHidden());
    }

    void followKeepsDecorations()
    {
        auto box = BoxLayer::make();
        timed(markItem(), QRectF(0, 0, 100, 40))(*box);
        // Only the frame is passed on, without the item. The mark's bar keeps the height it was
        // configured with, 40 - 8 = 32, although the box is now 80 high.
        box->follow(QRectF(5, 5, 120, 80));
        QCOMPARE(box->bar().frame(), QRectF(4, 4, 3, 32));
        QCOMPARE(box->radio().isHidden(), true);

        timed(block(), QRectF(0, 0, 100, 40))(*box);
        const QString title = box->title().dumpText();
        box->follow(QRectF(5, 5, 120, 80));
        // A block's bar and shadow path do take the new size, while its title keeps its text.
        QCOMPARE(box->bar().frame(), QRectF(0, 0, 4, 80));
        QCOMPARE(box->shadowPath()->boundingRect(), QRectF(0, 0, 120, 80));
        QCOMPARE(box->title().dumpText(), title);

        timed(card(), QRectF(0, 0, 100, 40))(*box);
        box->follow(QRectF(0, 0, 150, 40));
        // The radio stays 16 from the right edge, 150 - 16 = 134, and the card's edge stretches to
        // the new width.
        QCOMPARE(box->radio().frame().left(), 134.0);
        QCOMPARE(box->cardEdge().frame().width(), 150.0);
    }

    void allDayTitleFollowsTextSize()
    {
        eventTextSize::setCurrent(EventTextSize::Larger);
        AllDayItem item;
        item.event.title = u"Holiday"_s;
        auto box = BoxLayer::make();
        box->configureAllDay(item, QRectF(0, 0, 200, 21), 2);
        // At this text size a title line is 19 high and is centred in the 21 of the bar, so it
        // starts at 1. Its width is 200 less 8 on the left and 4 on the right.
        QCOMPARE(box->title().frame(), QRectF(8, (21.0 - 19) / 2, 188, 19));
        QVERIFY(!box->title().isWrapped());
        QVERIFY(box->time().isHidden());
    }

    // A bar that runs on past the days in view ends its title there, 4 short of
    // the edge, so a title too long fades out in sight; one that ends in view
    // keeps its own end. A bar begun before the view starts its title in it.
    void allDayTitleKeepsToTheDaysInView_data()
    {
        QTest::addColumn<double>("shownLeft");
        QTest::addColumn<double>("shownRight");
        QTest::addColumn<QRectF>("title");
        const double inf = std::numeric_limits<double>::infinity();
        // Infinite limits cut nothing: the title is 300 - 8 - 4 = 288 wide, and its line of 15 is
        // centred in 21 at 3.
        QTest::newRow("all in view") << -inf << inf << QRectF(8, 3, 288, 15);
        // The limits are in the header's coordinates and the title's frame in the bar's. A view
        // ending at 200 lies at 200 - 50 = 150 in the bar; less 4 that is 146, and from 8 on this
        // leaves 138.
        QTest::newRow("runs on past the view") << -inf << 200.0 << QRectF(8, 3, 138, 15);
        // A view starting at 100 lies at 50 in the bar, so the title starts at 58 and runs to the
        // bar's own end at 296, which is 238 wide.
        QTest::newRow("begun before the view") << 100.0 << inf << QRectF(58, 3, 238, 15);
        QTest::newRow("both") << 100.0 << 200.0 << QRectF(58, 3, 88, 15);
    }

    void allDayTitleKeepsToTheDaysInView()
    {
        QFETCH(double, shownLeft);
        QFETCH(double, shownRight);
        eventTextSize::setCurrent(EventTextSize::Standard);
        AllDayItem item;
        item.event.title = u"Office closed (maintenance)"_s;
        auto box = BoxLayer::make();
        // The bar starts at 50 of the header's content and is 300 wide.
        box->configureAllDay(item, QRectF(50, 0, 300, 21), 2, shownLeft, shownRight);
        // QTEST fetches the column named title itself and compares it with the frame.
        QTEST(box->title().frame(), "title");
    }

    // The event text layout.
    void eventText_data()
    {
        QTest::addColumn<GridItem>("item");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // The raw value of the text size. In these rows 0 gives title lines of 14 and 2 gives
        // lines of 17.
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("titleShown");
        QTest::addColumn<QRectF>("title");
        QTest::addColumn<double>("titleLine");
        QTest::addColumn<bool>("titleWrapped");
        QTest::addColumn<bool>("tailShown");
        QTest::addColumn<bool>("timeShown");
        QTest::addColumn<bool>("clips");
        // available width = width - 7 - 6
        QTest::newRow("under 8 wide") << boxLayerEventItem() << 20.9 << 60.0 << 0 << false << QRectF() << 14.0 << true
                                      << false << false << false;
        // A low box has one line, centred: (16 - 14) / 2 = 1.
        QTest::newRow("shared line at 16") << boxLayerEventItem() << 140.0 << 16.0 << 0 << true << QRectF(7, 1, 127, 14)
                                           << 14.0 << false << false << false << false;
        // Centring would give (10 - 14) / 2 = -2; the top is held at 0, so a box lower than its
        // line loses the bottom of the text and not the top.
        QTest::newRow("shared line at 10") << boxLayerEventItem() << 140.0 << 10.0 << 0 << true << QRectF(7, 0, 127, 14)
                                           << 14.0 << false << false << false << false;
        QTest::newRow("larger size at 18") << boxLayerEventItem() << 140.0 << 18.0 << 2 << true
                                           << QRectF(7, 0.5, 127, 17) << 17.0 << false << false << false << false;
        // The time appears once 14 are left below the title: 3 + 14 + 14 = 31 for one line, and 3
        // + 28 + 14 = 45 for the two-line title below.
        QTest::newRow("time from 31") << boxLayerEventItem() << 140.0 << 31.0 << 0 << true << QRectF(7, 3, 127, 14)
                                      << 14.0 << true << false << true << false;
        QTest::newRow("no time at 30.9") << boxLayerEventItem() << 140.0 << 30.9 << 0 << true << QRectF(7, 3, 127, 14)
                                         << 14.0 << true << false << false << false;
        QTest::newRow("two lines, time from 45") << boxLayerEventItem(twoLineTitle) << 220.0 << 45.0 << 0 << true
                                                 << QRectF(7, 3, 207, 28) << 14.0 << true << false << true << false;
        // Two lines fit into 31, since 3 + 28 = 31, but the title needs more. The second line goes
        // to the tail and takes the room the time would have had.
        QTest::newRow("tail when more lines than fit")
            << boxLayerEventItem(longTitle) << 140.0 << 31.0 << 0 << true << QRectF(7, 3, 127, 14) << 14.0 << true
            << true << false << false;
        // At 17 the title already stands at its fixed top of 3, where centring would put it at
        // 1.5. Only one line fits, so it is not wrapped.
        QTest::newRow("one line with a faded end") << boxLayerEventItem(longTitle) << 140.0 << 17.0 << 0 << true
                                                   << QRectF(7, 3, 127, 14) << 14.0 << false << false << false << false;
        // 48.9 - 13 leaves 35.9 for the text. The title stays on one line despite the height of
        // 100, and it clips.
        QTest::newRow("narrow never wraps") << boxLayerEventItem(longTitle) << 48.9 << 100.0 << 0 << true
                                            << QRectF(7, 3, 35.9, 14) << 14.0 << false << false << true << true;
    }

    void eventText()
    {
        QFETCH(GridItem, item);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, size);
        QFETCH(bool, titleShown);
        QFETCH(QRectF, title);
        QFETCH(double, titleLine);
        QFETCH(bool, titleWrapped);
        QFETCH(bool, tailShown);
        QFETCH(bool, timeShown);
        QFETCH(bool, clips);
        // How a title breaks depends on the font in use, so the premise of two lines is checked
        // before the layout that builds on it.
        if (item.title == twoLineTitle)
            QCOMPARE(
                BoxLayer::lines(RichText(item.title, TextLayer::systemFont(12, QFont::Medium), Qt::black), 207, 14), 2);
        const auto text = layout(item, width, height, *eventTextSizeFromRaw(size));
        QCOMPARE(text.title.shown, titleShown);
        QVERIFY(!text.votes.shown);
        // A box too narrow for its title shows no other text either, and the frame column is empty
        // for that row, so there is nothing more to compare.
        if (!titleShown) {
            QVERIFY(!text.time.shown && !text.titleTail.shown);
            return;
        }
        QCOMPARE(text.title.frame, title);
        QCOMPARE(text.title.lineHeight.value_or(-1), titleLine);
        QCOMPARE(text.title.wrapped, titleWrapped);
        QCOMPARE(text.titleTail.shown, tailShown);
        QCOMPARE(text.time.shown, timeShown);
        QCOMPARE(text.title.clips, clips);
    }

    // A title needing three lines where two fit: line one in the title, all the rest in the tail.
    void titleTailCarriesTheRest()
    {
        const GridItem item = boxLayerEventItem(longTitle);
        const auto text = layout(item, 140, 31);
        const auto* head = std::get_if<RichText>(&text.title.string);
        const auto* tail = std::get_if<RichText>(&text.titleTail.string);
        QVERIFY(head && tail);
        QVERIFY(!head->isEmpty() && !tail->isEmpty());
        // Joined again, the two parts give the whole title, so not even the space at the break may
        // be dropped.
        QCOMPARE(head->plain() + tail->plain(), longTitle);
        // The tail starts where the title's line ends, 3 + 14 = 17, and its own 14 reach the
        // bottom of the box at 31.
        QCOMPARE(text.titleTail.frame, QRectF(7, 17, 127, 14));
        QCOMPARE(text.title.frame.height(), 14.0);
        QCOMPARE(BoxLayer::lines(*head, 127, 14), 1);
    }

    void timeOnly()
    {
        GridItem item = boxLayerEventItem();
        item.timeOnly = true;
        auto text = layout(item, 140, 15);
        QVERIFY(!text.title.shown);
        QVERIFY(text.time.shown);
        QCOMPARE(text.time.frame, QRectF(7, 3, 127, 12));
        // The time line starts at 3 and is 12 high, so 15 is the least height that holds it and
        // 14.9 is too low.
        QVERIFY(!layout(item, 140, 14.9).time.shown);
    }

    // Votes: the marks 5 points after the time's rounded-up width, hidden within 4 points of the edge.
    void votes()
    {
        const GridItem item = voted();
        const auto text = layout(item, 140, 60);
        QVERIFY(text.votes.shown);
        const auto* time = std::get_if<RichText>(&text.time.string);
        QVERIFY(time);
        // Rounding up puts the marks on a whole position. A time 61.3 wide would give 7 + 62 + 5 =
        // 74, and the marks would get the rest up to the text's right edge, 134 - 74 = 60.
        const double x = 7 + std::ceil(TextSetter(*time, TextStyle(), 0).size().width()) + 5;
        QCOMPARE(text.votes.frame, QRectF(x, text.time.frame.top(), 7 + 127 - x, 12));
        const auto* marks = std::get_if<RichText>(&text.votes.string);
        QVERIFY(marks);
        QCOMPARE(marks->length(), 3);
        // One run for each kind of vote, so that the two kinds can have their own colours.
        QCOMPARE(marks->runs.size(), size_t(2));
        QCOMPARE(marks->runs[0].text.size(), 2);
        QCOMPARE(marks->runs[1].text.size(), 1);

        // The edge: the marks start at x; the text's right edge is 7 + A.
        const double w = x - 7 + 4 + 13; // A = x - 7 + 4: the marks would start exactly 4 points before it
        // With x at 74, A is 71 and w is 84. The text then ends at 78, exactly 4 after the marks'
        // start, which is still too little; 0.1 more shows them.
        QVERIFY(!layout(item, w, 60).votes.shown);
        QVERIFY(layout(item, w + 0.1, 60).votes.shown);

        // Counts of zero hide the marks even though the item still carries votes.
        GridItem none = item;
        none.unconfirmed = GridItem::Votes { 0, 0 };
        QVERIFY(!layout(none, 140, 60).votes.shown);
        QVERIFY(!layout(item, 140, 30).votes.shown); // the time line is hidden
    }

    void votedFonts()
    {
        const auto plain = layout(boxLayerEventItem(), 140, 60);
        const auto poll = layout(voted(), 140, 60);
        // std::get throws when the value holds anything other than RichText, and front() needs at
        // least one run, so these helpers are only for texts that are set.
        const auto font = [](const TextValue& value) { return std::get<RichText>(value).runs.front().font; };
        const auto colour = [](const TextValue& value) { return std::get<RichText>(value).runs.front().colour; };
        // With votes, title and time are each one step heavier than in a plain event, and the time
        // fades to 0.85. The tolerance on that alpha is there because QColor stores it in whole
        // steps.
        QCOMPARE(font(plain.title.string).weight(), QFont::Medium);
        QCOMPARE(font(poll.title.string).weight(), QFont::DemiBold);
        QCOMPARE(font(plain.time.string).weight(), QFont::Normal);
        QCOMPARE(font(poll.time.string).weight(), QFont::Medium);
        QCOMPARE(colour(plain.time.string).alphaF(), 1.0f);
        QVERIFY(std::abs(colour(poll.time.string).alphaF() - 0.85) < 0.01);
    }

    // The vote marks are drawn with real glyphs, from a fallback font where needed.
    void voteMarksHaveGlyphs()
    {
        const RichText marks = BoxLayer::voteMarks(1, 1, TextLayer::systemFont(10, QFont::DemiBold), RGB::white());
        QTextLayout layout(marks.plain(), marks.runs.front().font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // A layout returns separate runs for separate fonts, so marks taken from another font are
        // covered too. Index 0 is the glyph a font uses for a character it does not have.
        for (const QGlyphRun& run : layout.glyphRuns()) {
            for (quint32 glyph : run.glyphIndexes())
                QVERIFY(glyph != 0);
        }
    }

    // The vote marks carry meaning and read as labels on the hold's fill:
    // their own colours where they read at 3:1 (on the dark fill), deepened
    // on the light one (1.2:1 and 1.4:1 as they are) no further than it
    // takes, a hundredth less not reading.
    void voteMarkColours_data()
    {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("deepened");
        QTest::newRow("light hold") << u"#ececec"_s << true;
        QTest::newRow("dark hold") << u"#2a2a2a"_s << false;
    }
    void voteMarkColours()
    {
        QFETCH(QString, fill);
        QFETCH(bool, deepened);
        const RGB ground = *RGB::fromHex(QStringView(fill));
        const RichText marks = BoxLayer::voteMarks(1, 1, TextLayer::systemFont(10, QFont::DemiBold), ground);
        QCOMPARE(marks.runs.size(), size_t(2));
        const std::array<RGB, 2> own { BoxLayer::voteYes(), BoxLayer::voteMaybe() };
        for (size_t i = 0; i < 2; ++i) {
            const QColor ink = marks.runs[i].colour;
            const RGB drawn { ink.redF(), ink.greenF(), ink.blueF() };
            QVERIFY2(RGB::contrast(drawn, ground) >= RGB::readableRatio, qPrintable(ink.name()));
            // Checks the row's premise: the marks' own colours fall short of the ratio exactly
            // where the row expects them deepened.
            QCOMPARE(RGB::contrast(own[i], ground) < RGB::readableRatio, deepened);
            if (!deepened) {
                QCOMPARE(ink.rgb(), toColor(own[i]).rgb());
                continue;
            }
            // Searches for the share of black in the drawn colour in hundredths: step 12 keeps
            // 0.88 of the mark's own colour. The comparison uses colours of 8 bits a channel, as
            // the drawn one has already been rounded.
            int step = 1;
            while (step <= 100 && toColor(own[i].mixed(1 - step / 100.0, RGB::black())).rgb() != ink.rgb())
                ++step;
            // The loop ends at 101 when no mix with black gives the drawn colour, for example if
            // its hue had changed.
            QVERIFY(step <= 100);
            QVERIFY(
                RGB::contrast(own[i].mixed(1 - (step - 1) / 100.0, RGB::black()), ground) < RGB::readableRatio + 0.005);
        }
    }

    void lineCount_data()
    {
        QTest::addColumn<double>("measured");
        QTest::addColumn<int>("lines");
        QTest::newRow("nothing") << 0.0 << 1;
        QTest::newRow("one line") << 14.0 << 1;
        // A height may pass whole lines by a hundredth of a line: 28.14 / 14 = 2.01 still counts
        // as two, while 28.15 / 14 is just over that and counts as three. This keeps small
        // measuring errors from adding a line.
        QTest::newRow("28.14") << 28.14 << 2;
        QTest::newRow("28.15") << 28.15 << 3;
    }

    void lineCount()
    {
        QFETCH(double, measured);
        QFETCH(int, lines);
        QCOMPARE(BoxLayer::lineCount(measured, 14), lines);
    }

    void linesAndStarts()
    {
        const RichText title(longTitle, TextLayer::systemFont(12, QFont::Medium), Qt::black);
        // An empty text still counts as one line, matching the row for a height of 0 in
        // lineCount().
        QCOMPARE(BoxLayer::lines(RichText(), 100, 14), 1);
        QCOMPARE(BoxLayer::lines(RichText(u"Hi"_s, TextLayer::systemFont(12), Qt::black), 100, 14), 1);
        const int n = BoxLayer::lines(title, 100, 14);
        QVERIFY(n >= 3);
        QCOMPARE(BoxLayer::lineStart(title, 100, 14, 0), 0);
        const qsizetype second = BoxLayer::lineStart(title, 100, 14, 1);
        QVERIFY(second > 0 && second < longTitle.size());
        // Lines are numbered from 0, so n is one past the last. Its start is the length of the
        // text, which makes whatever is cut from there empty.
        QCOMPARE(BoxLayer::lineStart(title, 100, 14, n), longTitle.size());
        // UTF-16 positions: a character outside the basic plane counts twice.
        const QString wide = u"\U0001F600 "_s + longTitle;
        const RichText emoji(wide, TextLayer::systemFont(12), Qt::black);
        // The emoji takes positions 0 and 1 and the space position 2, so a second line that starts
        // later cannot cut the pair in half.
        const qsizetype start = BoxLayer::lineStart(emoji, 100, 14, 1);
        QVERIFY(start > 2 && start < wide.size());
    }

    void hoverTone_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("by");
        QTest::addColumn<double>("red"); // of colour (0, 0, 0) mixed toward white
        // The second column is the share of the colour that is kept. From black, the light tone
        // gives 1 - by, and the dark one only 0.4 of that: at 0.6 these are 0.4 and 0.4 x 0.4 =
        // 0.16.
        QTest::newRow("light, default") << false << 0.5 << 0.5;
        QTest::newRow("dark, default") << true << 0.5 << 0.2;
        QTest::newRow("light, 1") << false << 1.0 << 0.0;
        QTest::newRow("dark, 1") << true << 1.0 << 0.0;
        QTest::newRow("light, 0") << false << 0.0 << 1.0;
        QTest::newRow("dark, 0") << true << 0.0 << 0.4;
        QTest::newRow("light, bar") << false << 0.6 << 0.4;
        QTest::newRow("dark, bar") << true << 0.6 << 0.16;
    }

    void hoverTone()
    {
        QFETCH(bool, dark);
        QFETCH(double, by);
        QFETCH(double, red);
        QVERIFY(std::abs(BoxLayer::hoverTone(RGB { 0, 0, 0 }, dark, by).r - red) < 1e-9);
    }

    void slotCard_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("depth");
        QTest::addColumn<double>("edgeHeight"); // r + 1
        QTest::addColumn<bool>("shade");
        // The radius is held between 1 and half the shorter side. Here 0 becomes 1, a width of 1
        // also ends at 1, and a height of 8 turns 6 into 4, so the edges are 2, 2 and 5 high.
        QTest::newRow("radius 0") << QSizeF(50, 30) << 0.0 << 4.0 << 2.0 << true;
        QTest::newRow("one point wide") << QSizeF(1, 30) << 6.0 << 4.0 << 2.0 << true;
        QTest::newRow("radius over half the height") << QSizeF(50, 8) << 6.0 << 0.0 << 5.0 << false;
        QTest::newRow("depth 0.4") << QSizeF(50, 30) << 6.0 << 0.4 << 7.0 << false;
        QTest::newRow("depth 0.5") << QSizeF(50, 30) << 6.0 << 0.5 << 7.0 << true;
    }

    void slotCard()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, radius);
        QFETCH(double, depth);
        QFETCH(double, edgeHeight);
        QFETCH(bool, shade);
        auto edge = ShapeLayer::make();
        auto shadeLayer = Layer::make();
        SlotCard::prepare(*edge, *shadeLayer);
        SlotCard::configure(*edge, *shadeLayer, size, radius, RGB { 1, 0, 0 }, depth);
        QVERIFY(!edge->isHidden());
        QCOMPARE(edge->frame().height(), edgeHeight);
        QCOMPARE(!shadeLayer->isHidden(), shade);
        if (shade) {
            const double d = std::min(4.0, depth);
            // The shade starts d above the card and reaches down by the limited radius. With a
            // depth of 0.5 and a radius of 6 it starts at -0.5 and is 0.5 + 7 - 1 = 6.5 high.
            QCOMPARE(shadeLayer->frame(), QRectF(0, -d, size.width(), d + edgeHeight - 1));
            // Shifted down by d inside the shade, this sublayer lies exactly over the card's own
            // area again.
            QCOMPARE(shadeLayer->sublayers().front()->frame(), QRectF(0, d, size.width(), size.height()));
        }
        // Without a colour both layers are hidden, even though the call before had just shown
        // them.
        SlotCard::configure(*edge, *shadeLayer, size, radius, std::nullopt, depth);
        QVERIFY(edge->isHidden());
        QVERIFY(shadeLayer->isHidden());
    }

    // Drawn: a box renders something on its own ground, in every look.
    void rendersEveryLook()
    {
        GridItem striped = block();
        striped.stripes = true;
        for (const GridItem& item :
            { boxLayerEventItem(longTitle), block(), markItem(), card(), styledCard(), voted(), striped }) {
            auto box = BoxLayer::make();
            timed(item, QRectF(10, 10, 140, 60))(*box);
            const QImage image = boxLayerRender(box);
            QVERIFY(!image.isNull());
            // The first point lies inside the box, the second outside its frame near the image's
            // corner. Had the box drawn nothing, both would be the same white.
            QVERIFY(image.pixel(40, 40) != image.pixel(195, 115));
        }
    }
};

// Fonts and text layout in Qt need a running QGuiApplication, so this suite does not use the
// guiless main of the plain text suites.
TOLVA_TEST_MAIN(TestBoxLayer)
#include "tst_BoxLayer.moc"
