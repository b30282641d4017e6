// The range panel's views: the hover rule, the caret's blink, the page
// chooser's face and list, and the choices list's sections.
#include "ModelDataSupport.h"

#include "app/range/RangeCard.h"
#include "app/range/RangeCardShape.h"
#include "app/range/RangeChoices.h"
#include "app/range/RangeHalo.h"
#include "app/range/RangePanel.h"
#include "app/range/SlotsDropdown.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "ui/style/Motion.h"
#include <QRegularExpression>

namespace {

AdminPage rangeViewPage(const QString& id, const QString& title, const QList<Length>& lengths)
{
    AdminPage page;
    page.id = id;
    page.slug = id;
    page.title = title;
    page.lengths = lengths;
    page.defaultLength = Length::ofMinutes(45);
    return page;
}

RangeRow rowOf(const QString& id, bool enabled = true)
{
    RangeRow row;
    row.id = id;
    row.title = id;
    row.enabled = enabled;
    return row;
}

} // namespace

class RangeViewsTest : public ModelSuite {
    Q_OBJECT

    void offer(CalendarModel& model)
    {
        Structure structure = structureOf(u"s1"_s, u"Consulting"_s);
        structure.color = u"#3366cc"_s;
        structure.pages = { rangeViewPage(u"p1"_s, u"Intro"_s, { Length::ofMinutes(30), Length::ofMinutes(60) }),
            rangeViewPage(u"p2"_s, u"Deep dive"_s, {}) };
        Overview overview;
        overview.sites = { structure };
        model.setOverview(overview);
    }

private Q_SLOTS:
    // Entering the next card before leaving the last, or after: the next one is lit.
    void hoverRuleInEitherOrder_data()
    {
        QTest::addColumn<bool>("enterFirst");
        QTest::newRow("enter, then leave") << true;
        QTest::newRow("leave, then enter") << false;
    }
    void hoverRuleInEitherOrder()
    {
        QFETCH(bool, enterFirst);
        CalendarModel model;
        RangePanelState& state = model.rangePanel();
        const RangeRow a = rowOf(u"a"_s);
        const RangeRow b = rowOf(u"b"_s);
        light(state, a, true);
        if (enterFirst) {
            light(state, b, true);
            light(state, a, false);
        } else {
            light(state, a, false);
            light(state, b, true);
        }
        QCOMPARE(state.lit(), std::optional<QString>(u"b"_s));
        // A disabled row never takes the highlight; leaving a row the keys moved away from keeps it.
        light(state, rowOf(u"c"_s, false), true);
        QCOMPARE(state.lit(), std::optional<QString>(u"b"_s));
        state.setLit(u"d"_s);
        light(state, b, false);
        QCOMPARE(state.lit(), std::optional<QString>(u"d"_s));
    }

    void caretParity_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<bool>("shown");
        QTest::newRow("even half") << qint64(0) << true;
        QTest::newRow("just before odd") << qint64(499) << true;
        QTest::newRow("odd half") << qint64(500) << false;
        QTest::newRow("next even") << qint64(1000) << true;
    }
    void caretParity()
    {
        QFETCH(qint64, msecs);
        QFETCH(bool, shown);
        const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
        QCOMPARE(CaretBox::caretShown(epoch.addSecs(86400 * 9000).addMSecs(msecs)), shown);
    }

    // The box follows the manual clock: it flips at each half-second boundary.
    void caretFollowsTheClock()
    {
        const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
        m_env.clock->setNow(epoch.addSecs(86400 * 9000).addMSecs(200));
        CaretBox box;
        QVERIFY(box.caretShownNow());
        m_env.clock->advance(std::chrono::milliseconds(300));
        QVERIFY(!box.caretShownNow());
        m_env.clock->advance(std::chrono::milliseconds(500));
        QVERIFY(box.caretShownNow());
    }

    void dropdownFace()
    {
        CalendarModel model;
        offer(model);
        SlotsDropdown face(model);
        QCOMPARE(face.faceText(), u"None"_s);
        model.setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::ofMinutes(60) });
        QCOMPARE(face.faceText(), u"Intro 1h"_s);
        // A pick whose structure is gone reads as none.
        model.setOverview(Overview {});
        QCOMPARE(face.faceText(), u"None"_s);
    }

    // Clicking a length chooses it; a page without lengths offers its default alone.
    void listChoosesAPage()
    {
        CalendarModel model;
        offer(model);
        model.setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::ofMinutes(30) });
        int closed = 0;
        SlotsList list(model, [&closed] { ++closed; });
        QCOMPARE(list.width(), SlotsList::listWidth);
        QVERIFY(list.height() <= SlotsList::listMaxHeight);
        auto* first = list.findChild<PageLine*>(u"pageLine:p1"_s);
        auto* second = list.findChild<PageLine*>(u"pageLine:p2"_s);
        QVERIFY(first && second);
        QVERIFY(first->chosen());
        QVERIFY(!second->chosen());
        QCOMPARE(second->findChildren<QWidget*>(QRegularExpression(u"^length:"_s)).size(), 1);
        QVERIFY(first->findChild<QWidget*>(u"length:30m"_s)->property("selected").toBool());
        QWidget* capsule = second->findChild<QWidget*>(u"length:45m"_s);
        list.show();
        QTest::mouseClick(capsule, Qt::LeftButton);
        QCOMPARE(model.rangeSlotsPick(), std::optional(RangeSlotsPick { u"s1"_s, u"p2"_s, Length::ofMinutes(45) }));
        QCOMPARE(closed, 1);
    }

    // The sections follow the model: "From slots" with live pages, "Resources" once one is free.
    void choicesSections()
    {
        CalendarModel model;
        model.setEditRanges(
            { { ModelEnvironment::local(2026, 12, 16, 9), ModelEnvironment::local(2026, 12, 16, 10) } });
        RangeChoices choices(model);
        QVERIFY(choices.findChild<RangeCard*>(u"rangeCard:new"_s));
        QVERIFY(choices.findChild<RangeCard*>(u"rangeCard:quickPoll"_s));
        QVERIFY(!choices.findChild<QWidget*>(u"fromSlots"_s));
        offer(model);
        QTRY_VERIFY(choices.findChild<QWidget*>(u"fromSlots"_s));
        QVERIFY(choices.findChild<RowLine*>(u"rowLine:bookingLink"_s));
        QVERIFY(!choices.findChild<QWidget*>(u"resources"_s));
        // Lighting a row only redraws: the list is not built again.
        const int builds = choices.builds();
        model.rangePanel().setLit(u"new"_s);
        ModelEnvironment::settle();
        QCOMPARE(choices.builds(), builds);
        QVERIFY(choices.findChild<RangeCard*>(u"rangeCard:new"_s)->lit());
    }

    // A move alone keeps the mask; a new size remakes it. A hide off screen
    // changes nothing; a show during a fading hide keeps the glow.
    void haloGenerations()
    {
        QWidget window;
        window.resize(900, 700);
        window.show();
        RangeHalo& halo = RangeHalo::shared();
        halo.hide();
        const quint64 before = halo.generation();
        halo.hide();
        QCOMPARE(halo.generation(), before);
        const int masks = halo.maskBuilds();
        halo.show(QRectF(300, 200, 340, 180), &window);
        halo.show(QRectF(320, 220, 340, 180), &window);
        QCOMPARE(halo.maskBuilds() - masks, 1);
        QVERIFY(halo.area()->contains(QPointF(310, 215)));
        QVERIFY(!halo.area()->contains(QPointF(300, 215)));
        halo.show(QRectF(320, 220, 340, 200), &window);
        QCOMPARE(halo.maskBuilds() - masks, 2);
        QVERIFY(halo.view()->testAttribute(Qt::WA_TransparentForMouseEvents));

        Motion::setReducedOverride(false);
        halo.hide(0.3);
        QVERIFY(!halo.area());
        halo.show(QRectF(320, 220, 340, 200), &window);
        QTest::qWait(450);
        QVERIFY(halo.onScreen());
        // Reduced motion: gone at once.
        Motion::setReducedOverride(true);
        halo.hide(0.3);
        QVERIFY(!halo.onScreen());
        // A faded glow shown again stays invisible until it fades back in.
        halo.fade(true);
        halo.show(QRectF(320, 220, 340, 200), &window);
        QVERIFY(halo.faded());
        halo.fade(false);
        QVERIFY(!halo.faded());
        Motion::setReducedOverride(std::nullopt);
        halo.hide();
    }

    // The card ground builds its dark shadows once per size.
    void groundShadowsAreKept()
    {
        QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        const int before = RangeCardShape::shadowBuilds();
        QPainter p(&image);
        RangeCardShape::paint(p, QRectF(20, 20, 300, 60), true);
        RangeCardShape::paint(p, QRectF(20, 100, 300, 60), true);
        RangeCardShape::paint(p, QRectF(20, 100, 300, 61), true, QColor(Qt::red));
        p.end();
        QCOMPARE(RangeCardShape::shadowBuilds() - before, 2);
        QCOMPARE(image.pixelColor(100, 50), QColor(0x1f, 0x1f, 0x1f));
        QCOMPARE(image.pixelColor(100, 130), QColor(Qt::red));
    }
};

QTEST_MAIN(RangeViewsTest)
#include "tst_RangeViews.moc"
