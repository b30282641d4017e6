// The range panel's views: the hover rule, the caret's blink, the page
// chooser's face and list, the choices list's sections and its search for
// free resources on the test server.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "WorkspaceTestSupport.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/navigation/NavigationSection.h"

#include "app/range/RangeCard.h"
#include "app/range/RangeCardShadows.h"
#include "app/range/RangeCardShape.h"
#include "app/range/RangeChoices.h"
#include "app/range/RangeHalo.h"
#include "app/range/RangeMorph.h"
#include "app/range/RangePanel.h"
#include "app/range/SlotsDropdown.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include "model/overlay/PeeksSection.h"
#include "model/range/RangePanelSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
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

// The frames of one morph: the card and its box, the editor and its title.
const QRectF morphCard(10, 20, 340, 44);
const QRectF morphLabel(24, 33, 70, 18);
const QRectF morphBox(110, 30, 220, 24);
const QRectF morphEditor(0, 0, 358, 420);
const QRectF morphTitle(14, 60, 330, 38);
const QRectF morphTitleText(24, 68, 310, 22);
constexpr double morphLine = 22;

/// Counts its paint events.
class PaintCounter : public QWidget {
public:
    PaintCounter(QWidget* parent, int& count)
        : QWidget(parent)
        , m_count(count)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override { ++m_count; }

private:
    int& m_count;
};

/// A stand-in editor: a card with a title box the way the inspector's is hooked.
class MorphTestEditor : public QWidget {
public:
    MorphTestEditor(RangePanelState& state)
    {
        setFixedHeight(300);
        box = new QWidget(this);
        box->setGeometry(14, 60, 330, 38);
        text = new QWidget(box);
        text->setGeometry(10, 8, 310, 22);
        rangemorph::rangeMorphTitle(box, state, QString());
        rangemorph::rangeMorphText(text, state);
    }
    QSize sizeHint() const override { return { 358, 300 }; }
    QWidget* box;
    QWidget* text;
};

} // namespace

class RangeViewsTest : public ServerModelSuite {
    Q_OBJECT

    static void pick(CalendarModel& model)
    {
        model.pickedRanges().setEditRanges(
            { { ModelEnvironment::local(2026, 12, 16, 9), ModelEnvironment::local(2026, 12, 16, 10) } });
        model.pickedRanges().setEditRangeRect(QRectF(100, 100, 80, 40));
    }

    static RangePanel::Hooks editorHooks(CalendarModel& model)
    {
        RangePanel::Hooks hooks;
        RangePanelState* state = &model.rangePanel();
        hooks.makeEditor = [state](const Selection&) -> QWidget* { return new MorphTestEditor(*state); };
        hooks.titleLine = morphLine;
        return hooks;
    }

    /// A range panel on screen for a picked range, its choices measured.
    RangePanel* showPanel(CalendarModel& model)
    {
        pick(model);
        auto* panel = new RangePanel(model, false, editorHooks(model));
        panel->resize(panel->sizeHint());
        panel->show();
        static_cast<void>(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::processEvents();
        return panel;
    }

    static void closePanel(RangePanel* panel)
    {
        delete panel;
        FrameClock::shared().setManual(false);
        Motion::setReducedOverride(std::nullopt);
    }

    /// Connects the model to the test server, whose one resource is free the whole week.
    void offerResource(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        model.workspaces().setWorkspaces({ workspacetest::workspace({ workspacetest::resource(u"r1"_s, u"Room"_s) }) });
        const QJsonArray free { QJsonObject {
            { u"start"_s, ModelEnvironment::local(2026, 12, 14, 0).toUTC().toString(Qt::ISODate) },
            { u"end"_s, ModelEnvironment::local(2026, 12, 21, 0).toUTC().toString(Qt::ISODate) } } };
        const QJsonObject answer { { u"resourceId"_s, u"r1"_s }, { u"windows"_s, free }, { u"free"_s, free } };
        m_server.onAdmin(u"GET"_s, u"resources/{id}/availability"_s,
            FakeServer::Reply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    }

    /// The days the resource availability requests began on, in order.
    QStringList availabilityDays() const
    {
        QStringList days;
        for (const FakeServer::Request& request : m_server.requests())
            if (request.path.endsWith(u"/availability"_s))
                days.append(request.query().value(u"from"_s));
        return days;
    }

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
        model.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::ofMinutes(60) });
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
        model.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::ofMinutes(30) });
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
        QCOMPARE(model.rangePanel().rangeSlotsPick(),
            std::optional(RangeSlotsPick { u"s1"_s, u"p2"_s, Length::ofMinutes(45) }));
        QCOMPARE(closed, 1);
    }

    // Each group of the list is headed by its availability's colour dot, drawn
    // left of its name; an availability without a colour has none.
    void listGroupsShowTheirDots()
    {
        CalendarModel model;
        Structure coloured = structureOf(u"s1"_s, u"Consulting"_s);
        coloured.color = u"#3366cc"_s;
        coloured.pages = { rangeViewPage(u"p1"_s, u"Intro"_s, {}) };
        Structure plain = structureOf(u"s2"_s, u"Studio"_s);
        plain.pages = { rangeViewPage(u"p2"_s, u"Tour"_s, {}) };
        Overview overview;
        overview.sites = { coloured, plain };
        model.setOverview(overview);
        SlotsList list(model, {});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QWidget* withDot = list.findChild<QWidget*>(u"slotsGroup:s1"_s);
        QWidget* without = list.findChild<QWidget*>(u"slotsGroup:s2"_s);
        QVERIFY(withDot && without);
        QCOMPARE(slotsGroupDot(withDot), std::optional(QColor(u"#3366cc"_s)));
        QCOMPARE(slotsGroupDot(without), std::nullopt);
        // The rows stand on the popover's card, not on a ground of the window's palette.
        QVERIFY(!list.findChild<QScrollArea*>()->widget()->autoFillBackground());
        // The dot is painted: 7 points wide, 6 in from the header's start.
        const QImage header = withDot->grab().toImage();
        const QPoint centre(int(std::lround((6 + 3.5) * header.devicePixelRatio())), header.height() / 2);
        QCOMPARE(header.pixelColor(centre), QColor(u"#3366cc"_s));
    }

    // The cards of the list: "New Event"'s caret box takes the card's width,
    // and the small cards keep their whole titles inside the column, starting
    // a second line when the font makes them too wide for one.
    void cardsFitTheColumn()
    {
        CalendarModel model;
        pick(model);
        offer(model);
        RangeChoices choices(model);
        choices.show();
        QVERIFY(QTest::qWaitForWindowExposed(&choices));
        auto* card = choices.findChild<RangeCard*>(u"rangeCard:new"_s);
        auto* box = choices.findChild<CaretBox*>();
        QVERIFY(card && box);
        QCOMPARE(box->mapTo(card, QPoint(box->width(), 0)).x(), card->width() - 10);
        auto* poll = choices.findChild<RangeCard*>(u"rangeCard:quickPoll"_s);
        auto* copy = choices.findChild<RangeCard*>(u"rangeCard:copyMessage"_s);
        QVERIFY(poll && copy);
        for (const RangeCard* small : { poll, copy }) {
            QCOMPARE(small->width(), small->sizeHint().width());
            QVERIFY2(small->geometry().right() < choices.width(), qPrintable(small->objectName()));
        }
        const bool oneLine = poll->sizeHint().width() + 8 + copy->sizeHint().width() <= int(RangePanel::width);
        QCOMPARE(poll->y() == copy->y(), oneLine);
    }

    // Where the panel leaves room around the cards (a see-through host, as
    // the inspector's panel is), their shadows are drawn behind them and show
    // beyond the cards' own rectangles; without one a card draws its own.
    void cardShadowsReachPastTheCard()
    {
        CalendarModel model;
        pick(model);
        QWidget window;
        window.resize(460, 420);
        ColorScheme::setDark(&window, true);
        QPalette grey = window.palette();
        grey.setColor(QPalette::Window, QColor(128, 128, 128));
        window.setPalette(grey);
        window.setAutoFillBackground(true);
        auto* host = new QWidget(&window);
        host->setAttribute(Qt::WA_TranslucentBackground);
        host->setGeometry(window.rect());
        auto* choices = new RangeChoices(model, host);
        choices->move(40, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* card = choices->findChild<RangeCard*>(u"rangeCard:new"_s);
        QVERIFY(card);
        QTRY_VERIFY(RangeCardShadows::behind(card) && RangeCardShadows::behind(card)->cards() >= 2);
        const QImage shot = window.grab().toImage();
        const double ratio = shot.devicePixelRatio();
        const auto at = [&](QPoint point) { return shot.pixelColor((QPointF(point) * ratio).toPoint()); };
        const QColor ground = at(QPoint(450, 410));
        // In the gap under the card, where its shadow falls 4 points down.
        const QColor under = at(card->mapTo(&window, QPoint(card->width() / 2, card->height() + 3)));
        QVERIFY2(under.lightness() < ground.lightness() - 10,
            qPrintable(QString::number(under.lightness()) + u" vs "_s + QString::number(ground.lightness())));

        RangeChoices alone(model);
        alone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alone));
        auto* own = alone.findChild<RangeCard*>(u"rangeCard:new"_s);
        QVERIFY(own);
        QVERIFY(!RangeCardShadows::behind(own));
    }

    // The sections follow the model: "From slots" with live pages, "Resources" once one is free.
    void choicesSections()
    {
        CalendarModel model;
        model.pickedRanges().setEditRanges(
            { { ModelEnvironment::local(2026, 12, 16, 9), ModelEnvironment::local(2026, 12, 16, 10) } });
        RangeChoices choices(model);
        QVERIFY(choices.findChild<RangeCard*>(u"rangeCard:new"_s));
        QVERIFY(choices.findChild<RangeCard*>(u"rangeCard:quickPoll"_s));
        QVERIFY(!choices.findChild<QWidget*>(u"fromSlots"_s));
        offer(model);
        QTRY_VERIFY(choices.findChild<QWidget*>(u"fromSlots"_s));
        QVERIFY(choices.findChild<RowLine*>(u"rowLine:bookingLink"_s));
        QVERIFY(!choices.findChild<QWidget*>(u"resources"_s));
        // Lighting a row only redraws: the list is not built again, its cards stay.
        const QPointer<RangeCard> built = choices.findChild<RangeCard*>(u"rangeCard:new"_s);
        model.rangePanel().setLit(u"new"_s);
        ModelEnvironment::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(built);
        QVERIFY(built->lit());
        // A range on another day reads the same, yet its cards are its own.
        model.pickedRanges().setEditRanges(
            { { ModelEnvironment::local(2026, 12, 17, 9), ModelEnvironment::local(2026, 12, 17, 10) } });
        ModelEnvironment::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!built);
        QVERIFY(choices.findChild<RangeCard*>(u"rangeCard:new"_s));
        // Each time the list shows again, what was typed for an earlier draft is gone.
        model.rangePanel().setTyped(u"lunch"_s);
        model.rangePanel().newEventLit = true;
        model.pickedRanges().setEditRanges({});
        ModelEnvironment::settle();
        QCOMPARE(model.rangePanel().typed(), u"lunch"_s);
        model.pickedRanges().setEditRanges(
            { { ModelEnvironment::local(2026, 12, 18, 9), ModelEnvironment::local(2026, 12, 18, 10) } });
        ModelEnvironment::settle();
        QCOMPARE(model.rangePanel().typed(), QString());
        QVERIFY(!model.rangePanel().newEventLit);
    }

    // Ranges dropped while the panel stays: the list empties, the page's
    // slots it showed on hover are withdrawn and its frames leave the
    // panel's, as when the panel closes. A list that shows nothing touches
    // neither.
    void emptiedListWithdrawsPreviewAndFrames()
    {
        CalendarModel model;
        offer(model);
        model.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::ofMinutes(30) });
        RangePanel* panel = showPanel(model);
        QWidget* section = panel->choices()->findChild<QWidget*>(u"fromSlots"_s);
        QVERIFY(section);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(section, &enter);
        const auto pagePreview = [&model] {
            const std::optional<PeekPreview> preview = model.peeks().peekPreview();
            return preview && preview->kind == PeekPreview::Kind::Page;
        };
        QVERIFY(pagePreview());
        for (const QString& key : { u"card"_s, u"label"_s, u"box"_s })
            QVERIFY2(model.rangePanel().frames.contains(key), qPrintable(key));

        model.pickedRanges().setEditRanges({});
        ModelEnvironment::settle();
        QVERIFY(!panel->choices()->findChild<QWidget*>(u"fromSlots"_s));
        QVERIFY(!pagePreview());
        for (const QString& key : { u"card"_s, u"label"_s, u"box"_s })
            QVERIFY2(!model.rangePanel().frames.contains(key), qPrintable(key));

        // Empty, the list leaves another's preview and frames alone.
        model.rangePanel().previewRangeSlots(true);
        model.rangePanel().frames.insert(u"card"_s, morphCard);
        model.pickedRanges().setEditRangeRect(QRectF(100, 100, 80, 40));
        ModelEnvironment::settle();
        QVERIFY(pagePreview());
        QCOMPARE(model.rangePanel().frames.value(u"card"_s), morphCard);
        closePanel(panel);
    }

    // The card's frames are the panel's exactly while the list shows: gone
    // while the draft's editor covers it or after its panel left, however
    // its rows change meanwhile; written again, as laid out then, when it
    // shows again.
    void framesOnlyWhileShown_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("covered") << true;
        QTest::newRow("panel left") << false;
    }
    void framesOnlyWhileShown()
    {
        QFETCH(bool, covered);
        CalendarModel model;
        RangePanel* panel = showPanel(model);
        RangeChoices* choices = panel->choices();
        const QStringList keys { u"card"_s, u"label"_s, u"box"_s };
        const auto written = [&model, &keys] {
            QStringList found;
            for (const QString& key : keys)
                if (model.rangePanel().frames.contains(key))
                    found.append(key);
            return found;
        };
        QCOMPARE(written(), keys);
        if (covered) {
            choices->cover();
            choices->hide();
        } else {
            panel->leave();
        }
        QCOMPARE(written(), QStringList());
        // New rows (a "From slots" section) and other ranges lay it out anew.
        offer(model);
        model.pickedRanges().setEditRanges(
            { { ModelEnvironment::local(2026, 12, 17, 9), ModelEnvironment::local(2026, 12, 17, 11) } });
        ModelEnvironment::settle();
        choices->resize(choices->width(), choices->height() + 40);
        QVERIFY(choices->findChild<QWidget*>(u"fromSlots"_s));
        QCOMPARE(written(), QStringList());

        choices->reappear();
        choices->show();
        QCoreApplication::processEvents();
        if (!covered) {
            QCOMPARE(written(), QStringList());
            closePanel(panel);
            return;
        }
        QCOMPARE(written(), keys);
        const auto* card = choices->findChild<RangeCard*>(u"rangeCard:new"_s);
        QVERIFY(card);
        QCOMPARE(model.rangePanel().frames.value(u"card"_s), QRectF(card->mapTo(panel, QPoint(0, 0)), card->size()));
        closePanel(panel);
        QCOMPARE(written(), QStringList());
    }

    // What the panel learnt of free resources goes when it closes; a panel
    // made again in its place while the range is still picked keeps it.
    void closedPanelDropsFreeResources()
    {
        CalendarModel model;
        offerResource(model);
        RangePanel* panel = showPanel(model);
        const QString key = RangePanelSection::rangeKey(model.rangePanel().pickedSpans().value(0));
        const std::optional<QSet<QString>> room(QSet<QString> { u"r1"_s });
        QTRY_COMPARE(model.rangePanel().freeResources(key), room);
        QVERIFY(model.rangePanel().rangePanelShown());
        delete panel;
        QCOMPARE(model.rangePanel().freeResources(key), room);
        panel = showPanel(model);
        model.pickedRanges().setEditRanges({});
        QVERIFY(!model.rangePanel().rangePanelShown());
        closePanel(panel);
        QCOMPARE(model.rangePanel().freeResources(key), std::nullopt);
        // Picked again, the range is asked afresh.
        m_server.clearRequests();
        panel = showPanel(model);
        QTRY_COMPARE(model.rangePanel().freeResources(key), room);
        QVERIFY(availabilityDays().contains(u"2026-12-16"_s));
        closePanel(panel);
    }

    // A new pick cancels the search for the old ranges: it asks nothing more
    // for the ranges it had not reached and writes nothing, while the new
    // search decides the new range.
    void cancelledSearchStopsAsking()
    {
        CalendarModel model;
        offerResource(model);
        const auto day = [](int date) {
            return Span { ModelEnvironment::local(2026, 12, date, 9), ModelEnvironment::local(2026, 12, date, 10) };
        };
        const std::optional<QSet<QString>> room(QSet<QString> { u"r1"_s });
        model.pickedRanges().setEditRanges({ { day(16).start, day(16).end } });
        RangeChoices choices(model);
        QTRY_COMPARE(model.rangePanel().freeResources(RangePanelSection::rangeKey(day(16))), room);
        ModelEnvironment::settle();
        m_server.clearRequests();
        // Two ranges, the first one's answer held back.
        m_server.holdNext(FakeServer::adminPath(u"resources/r1/availability"_s));
        model.pickedRanges().setEditRanges({ { day(17).start, day(17).end }, { day(18).start, day(18).end } });
        QTRY_COMPARE(m_server.held(), 1);
        model.pickedRanges().setEditRanges({ { day(19).start, day(19).end } });
        QTRY_COMPARE(model.rangePanel().freeResources(RangePanelSection::rangeKey(day(19))), room);
        // The held answer comes late: the old search is over by then.
        m_server.release();
        QTest::qWait(200);
        QCOMPARE(availabilityDays(), (QStringList { u"2026-12-17"_s, u"2026-12-19"_s }));
        QCOMPARE(model.rangePanel().freeResources(RangePanelSection::rangeKey(day(17))), std::nullopt);
        QCOMPARE(model.rangePanel().freeResources(RangePanelSection::rangeKey(day(18))), std::nullopt);
    }

    // The list's search goes with the list: covered by the draft's editor,
    // or its panel closed while it stays made, the request under way is
    // cancelled and its answer kept nowhere. Uncovered, the list asks
    // afresh; closed, it asks nothing more.
    void goneListStopsItsSearch_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("covered") << true;
        QTest::newRow("panel closed") << false;
    }
    void goneListStopsItsSearch()
    {
        QFETCH(bool, covered);
        CalendarModel model;
        offerResource(model);
        const QString path = FakeServer::adminPath(u"resources/r1/availability"_s);
        RangePanel* panel = showPanel(model);
        const std::optional<QSet<QString>> room(QSet<QString> { u"r1"_s });
        QTRY_COMPARE(
            model.rangePanel().freeResources(RangePanelSection::rangeKey(model.rangePanel().pickedSpans().value(0))),
            room);
        ModelEnvironment::settle();
        // Another range picked: the list's search for it waits for its answer.
        m_server.holdNext(path);
        const Span range { ModelEnvironment::local(2026, 12, 17, 9), ModelEnvironment::local(2026, 12, 17, 10) };
        const QString key = RangePanelSection::rangeKey(range);
        model.pickedRanges().setEditRanges({ { range.start, range.end } });
        QTRY_COMPARE(m_server.held(path), 1);
        if (covered)
            panel->choices()->cover();
        else
            panel->leave();
        m_server.release();
        QTest::qWait(200);
        QCOMPARE(model.rangePanel().freeResources(key), std::nullopt);

        m_server.clearRequests();
        if (covered) {
            panel->choices()->reappear();
            QTRY_COMPARE(model.rangePanel().freeResources(key), room);
        } else {
            const Span next { range.start.addDays(1), range.end.addDays(1) };
            model.pickedRanges().setEditRanges({ { next.start, next.end } });
            QTest::qWait(200);
            QCOMPARE(model.rangePanel().freeResources(RangePanelSection::rangeKey(next)), std::nullopt);
        }
        QCOMPARE(availabilityDays().size(), covered ? 1 : 0);
        closePanel(panel);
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
        // A new size makes a new mask, a move keeps it (the copies held here
        // keep the old images' data, so their keys are never reused).
        const QImage firstMask = halo.maskImage();
        halo.show(QRectF(300, 200, 340, 180), &window);
        const QImage sized = halo.maskImage();
        QVERIFY(!sized.isNull());
        QVERIFY(sized.cacheKey() != firstMask.cacheKey());
        halo.show(QRectF(320, 220, 340, 180), &window);
        QCOMPARE(halo.maskImage().cacheKey(), sized.cacheKey());
        QVERIFY(halo.area()->contains(QPointF(310, 215)));
        QVERIFY(!halo.area()->contains(QPointF(300, 215)));
        halo.show(QRectF(320, 220, 340, 200), &window);
        QVERIFY(halo.maskImage().cacheKey() != sized.cacheKey());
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

    // A hide fades the glow out over its length of the frame clock, then takes it off screen.
    void haloFadesOnTheFrameClock()
    {
        FrameClock::shared().setManual(true);
        Motion::setReducedOverride(false);
        QWidget window;
        window.resize(900, 700);
        window.show();
        RangeHalo& halo = RangeHalo::shared();
        halo.show(QRectF(300, 200, 340, 180), &window);
        QVERIFY(halo.onScreen());
        halo.hide(0.3);
        FrameClock::shared().advance(0.2);
        QVERIFY(halo.onScreen());
        FrameClock::shared().advance(0.15);
        QVERIFY(!halo.onScreen());
        // A show during the fade keeps the glow.
        halo.show(QRectF(300, 200, 340, 180), &window);
        halo.hide(0.3);
        FrameClock::shared().advance(0.1);
        halo.show(QRectF(300, 200, 340, 180), &window);
        FrameClock::shared().advance(0.5);
        QVERIFY(halo.onScreen());
        halo.hide();
        Motion::setReducedOverride(std::nullopt);
        FrameClock::shared().setManual(false);
    }

    // The card ground builds its dark shadows once per size.
    void groundShadowsAreKept()
    {
        QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        RangeCardShape::paint(p, QRectF(20, 20, 300, 60), true);
        const QImage shadow = RangeCardShape::darkShadow(QSizeF(300, 60), 1);
        RangeCardShape::paint(p, QRectF(20, 100, 300, 60), true);
        RangeCardShape::paint(p, QRectF(20, 100, 300, 61), true, QColor(Qt::red));
        p.end();
        // One picture per card size, kept across paints and places.
        QVERIFY(!shadow.isNull());
        QCOMPARE(RangeCardShape::darkShadow(QSizeF(300, 60), 1).cacheKey(), shadow.cacheKey());
        QVERIFY(RangeCardShape::darkShadow(QSizeF(300, 61), 1).cacheKey() != shadow.cacheKey());
        QCOMPARE(image.pixelColor(100, 50), QColor(0x1f, 0x1f, 0x1f));
        QCOMPARE(image.pixelColor(100, 130), QColor(Qt::red));
    }

    // ---- The morph of the "New Event" card into the editor ----

    // The ghosts and the reveal at the start, half way and the end.
    void morphValues_data()
    {
        const double small = 14.0 / 17.0;
        QTest::addColumn<double>("p");
        QTest::addColumn<QRectF>("card");
        QTest::addColumn<double>("label");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("textAt");
        QTest::addColumn<double>("caret");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("shift");
        QTest::addColumn<QRectF>("clip");
        QTest::newRow("start: the card itself, the editor unseen")
            << 0.0 << morphCard << 1.0 << morphBox << small
            << QPointF(morphBox.left() + 8, morphBox.center().y() - morphLine * small / 2) << morphLine / small << 0.0
            << 8.0 << morphCard;
        QTest::newRow("half way: the label just gone")
            << 0.5 << QRectF(5, 10, 349, 232) << 0.0 << QRectF(62, 45, 275, 31) << (small + 1) / 2
            << QPointF((118 + 24) / 2.0, (morphBox.center().y() - morphLine * small / 2 + 68) / 2)
            << (morphLine + 16) / 2 / ((small + 1) / 2) << 0.2 / 0.7 << 4.0 << QRectF(5, 10, 349, 232);
        QTest::newRow("end: the editor, its title at the field's text")
            << 1.0 << morphEditor << 0.0 << morphTitle << 1.0 << morphTitleText.topLeft() << 16.0 << 1.0 << 0.0
            << QRectF(0, 0, 358, 420);
    }
    void morphValues()
    {
        QFETCH(double, p);
        QFETCH(QRectF, card);
        QFETCH(double, label);
        QFETCH(QRectF, box);
        QFETCH(double, scale);
        QFETCH(QPointF, textAt);
        QFETCH(double, caret);
        QFETCH(double, opacity);
        QFETCH(double, shift);
        QFETCH(QRectF, clip);
        const MorphFrom from { morphCard, morphLabel, morphBox, false };
        const GhostCard::Look ghost = GhostCard { p, from, morphEditor }.look(true);
        QCOMPARE(ghost.rect, card);
        QCOMPARE(ghost.label, label);
        const GhostBox::Look ghostBox
            = GhostBox { p, morphBox, morphTitle, morphTitleText, u"Lunch"_s }.look(morphLine, 17);
        QCOMPARE(ghostBox.rect, box);
        QCOMPARE(ghostBox.scale, scale);
        QCOMPARE(ghostBox.textAt, textAt);
        QCOMPARE(ghostBox.caretHeight, caret);
        QCOMPARE(ghostBox.placeholder, 0.0);
        const MorphReveal reveal { p, morphCard, morphEditor };
        QCOMPARE(reveal.opacity(), opacity);
        QCOMPARE(reveal.shift(), shift);
        // The clip is the growing card in the editor's own coordinates.
        QCOMPARE(reveal.clip(), std::optional(clip.translated(-morphEditor.topLeft())));
    }

    // Missing frames and other edges never fail: the ghosts fall back, the reveal hides or shows plainly.
    void morphFallbacks()
    {
        QCOMPARE(rangemorph::to(2, 4, 1.5), 5.0);
        QCOMPARE(rangemorph::to(QRectF(0, 0, 10, 10), QRectF(10, 10, 20, 20), -1), QRectF(-10, -10, 0, 0));
        // No title text measured: the text ends inset 10 in the field, centred on its line.
        const GhostBox::Look end = GhostBox { 1, morphBox, morphTitle, std::nullopt, QString() }.look(morphLine, 17);
        QCOMPARE(end.textAt, QPointF(morphTitle.left() + 10, morphTitle.top() + (morphTitle.height() - morphLine) / 2));
        // Without text the placeholder fades in.
        const GhostBox empty { 0.25, morphBox, morphTitle, std::nullopt, QString() };
        QCOMPARE(empty.look(morphLine, 17).placeholder, 0.25);
        // The editor not measured yet: nothing of it shows.
        const MorphReveal unmeasured { 0.8, morphCard, std::nullopt };
        QCOMPARE(unmeasured.clip(), std::optional(QRectF()));
        // No morph: shown plainly, unclipped.
        const MorphReveal plain { 1, std::nullopt, morphEditor };
        QCOMPARE(plain.opacity(), 1.0);
        QCOMPARE(plain.shift(), 0.0);
        QCOMPARE(plain.clip(), std::nullopt);
        QVERIFY(MorphClip {}.path(QRectF(0, 0, 10, 10)).contains(QPointF(-5000, 9000)));
        QVERIFY(!MorphClip { QRectF(0, 0, 100, 100) }.path(QRectF()).contains(QPointF(1, 1)));
        // Light: one floating ground throughout; dark: the range ground gives way to it.
        const MorphFrom lit { morphCard, std::nullopt, morphBox, true };
        const GhostCard::Look light = GhostCard { 0.3, lit, morphEditor }.look(false);
        QCOMPARE(light.rangeGround, 0.0);
        QCOMPARE(light.floatingGround, 1.0);
        QCOMPARE(light.hover, 0.7);
        QCOMPARE(light.label, 0.0);
        const GhostCard::Look dark = GhostCard { 0.3, lit, morphEditor }.look(true);
        QCOMPARE(dark.rangeGround, 0.7);
        QCOMPARE(dark.floatingGround, 0.3);
        const GhostCard unlit { 0.3, MorphFrom { morphCard, morphLabel, morphBox, false }, morphEditor };
        QCOMPARE(unlit.look(true).hover, 0.0);
    }

    void morphStartFrames()
    {
        CalendarModel model;
        RangePanelState& state = model.rangePanel();
        Motion::setReducedOverride(false);
        QCOMPARE(MorphFrom::now(state), std::nullopt);
        state.frames.insert(u"card"_s, morphCard);
        QCOMPARE(MorphFrom::now(state), std::nullopt);
        state.frames.insert(u"box"_s, morphBox);
        state.newEventLit = true;
        const MorphFrom unlabelled { morphCard, std::nullopt, morphBox, true };
        QCOMPARE(MorphFrom::now(state), std::optional(unlabelled));
        state.frames.insert(u"label"_s, morphLabel);
        QCOMPARE(MorphFrom::now(state)->label, std::optional(morphLabel));
        Motion::setReducedOverride(true);
        QCOMPARE(MorphFrom::now(state), std::nullopt);
        Motion::setReducedOverride(std::nullopt);
    }

    // The ghosts' grounds and fills by scheme, and the hover fill of a lit card.
    void ghostsPaint_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<QColor>("card");
        QTest::addColumn<QColor>("box");
        QTest::newRow("dark") << true << false << QColor(0x1f, 0x1f, 0x1f) << QColor(0x2b, 0x2b, 0x2b);
        QTest::newRow("dark, lit") << true << true << QColor(0x26, 0x26, 0x26) << QColor(0x2b, 0x2b, 0x2b);
        QTest::newRow("light") << false << false << QColor(Qt::white) << QColor(0xeb, 0xea, 0xe8);
        QTest::newRow("light, lit") << false << true << QColor(0xf7, 0xf7, 0xf6) << QColor(0xeb, 0xea, 0xe8);
    }
    void ghostsPaint()
    {
        QFETCH(bool, dark);
        QFETCH(bool, lit);
        QFETCH(QColor, card);
        QFETCH(QColor, box);
        MorphGhosts ghosts(QFont(), morphLine);
        const MorphFrom from { morphCard, morphLabel, morphBox, lit };
        ghosts.set(GhostCard { 0, from, morphEditor }, GhostBox { 0, morphBox, morphTitle, morphTitleText, QString() });
        QImage image(400, 460, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        ghosts.paintGhosts(p, dark);
        p.end();
        // Right of the label, left of the box: the card's ground.
        QCOMPARE(image.pixelColor(100, 60), card);
        // The right end of the box, away from its text and caret.
        QCOMPARE(image.pixelColor(320, 42), box);
        // Nothing beyond the card but its shadow.
        QCOMPARE(image.pixelColor(200, 300).alpha(), 0);
    }

    // The title box draws nothing while morphing and reports its frames in the panel's coordinates.
    void titleHooks()
    {
        CalendarModel model;
        QWidget panel;
        panel.setProperty("rangePanelSpace", true);
        panel.resize(400, 400);
        auto* card = new MorphTestEditor(model.rangePanel());
        card->setParent(&panel);
        card->move(0, 30);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTRY_COMPARE(model.rangePanel().frames.value(u"title"_s), morphTitle.translated(0, 30));
        QCOMPARE(model.rangePanel().frames.value(u"titleText"_s), morphTitleText.translated(0, 30));
        card->move(0, 50);
        QTRY_COMPARE(model.rangePanel().frames.value(u"title"_s), morphTitle.translated(0, 50));
        // A change of the title goes to the ghost's text; the first one given did not.
        QCOMPARE(model.rangePanel().typed(), QString());
        rangemorph::setRangeMorphTitle(card->box, u"Lunch"_s);
        QCOMPARE(model.rangePanel().typed(), u"Lunch"_s);
        // Drawn only while not morphing: a grab of the box paints its text only then.
        int painted = 0;
        auto* counter = new PaintCounter(card->text, painted);
        counter->resize(20, 20);
        counter->show();
        card->setProperty(rangemorph::morphingProperty, true);
        QVERIFY(!rangemorph::rangeMorphCard(card->text));
        static_cast<void>(card->box->grab());
        QCOMPARE(painted, 0);
        card->setProperty(rangemorph::morphingProperty, false);
        QVERIFY(rangemorph::rangeMorphCard(card->text));
        static_cast<void>(card->box->grab());
        QCOMPARE(painted, 1);
    }

    // Clicking "New Event" (or typing) while the choices show grows the card
    // into the editor on a spring; the morph then goes and leaves the editor plain.
    void newDraftMorphs()
    {
        CalendarModel model;
        Motion::setReducedOverride(false);
        FrameClock::shared().setManual(true);
        RangePanel* panel = showPanel(model);
        QVERIFY(model.rangePanel().frames.contains(u"card"_s));
        model.rangePanel().typeOverRange(u"Lu"_s);
        ModelEnvironment::settle();
        QVERIFY(model.gridDrafts().drafting());
        QCOMPARE(panel->morphProgress(), std::optional(0.0));
        QVERIFY(panel->ghosts()->isVisible());
        QVERIFY(panel->editor()->property(rangemorph::morphingProperty).toBool());
        QVERIFY(panel->reveal());
        QCOMPARE(panel->reveal()->reveal().opacity(), 0.0);
        QCOMPARE(panel->ghosts()->box().text, u"Lu"_s);
        // The editor's frame is known, and the ghost card aims at it.
        QCOMPARE(panel->ghosts()->card().to, QRectF(panel->editor()->geometry()));
        QVERIFY(!panel->choices()->isVisible());
        // The choices keep their height under the editor while it grows.
        QVERIFY(panel->sizeHint().height() >= panel->choices()->sizeHint().height());
        FrameClock::shared().advance(0.1);
        QVERIFY(panel->morphProgress() && *panel->morphProgress() > 0 && *panel->morphProgress() < 1);
        FrameClock::shared().advance(2);
        QCOMPARE(panel->morphProgress(), std::nullopt);
        QVERIFY(!panel->ghosts()->isVisible());
        QVERIFY(!panel->editor()->property(rangemorph::morphingProperty).toBool());
        QVERIFY(!panel->editor()->graphicsEffect());
        closePanel(panel);
    }

    void reducedMotionShowsTheEditorAtOnce()
    {
        CalendarModel model;
        Motion::setReducedOverride(true);
        RangePanel* panel = showPanel(model);
        model.rangePanel().typeOverRange(u"Lu"_s);
        ModelEnvironment::settle();
        QCOMPARE(panel->morphProgress(), std::nullopt);
        QVERIFY(!panel->ghosts()->isVisible());
        QVERIFY(!panel->editor()->graphicsEffect());
        QVERIFY(panel->editor()->isVisible());
        closePanel(panel);
    }

    // A draft dropped during its morph brings the choices back at once; the
    // old morph's pending steps touch neither them nor the next morph.
    void droppedDraftEndsTheMorph()
    {
        CalendarModel model;
        Motion::setReducedOverride(false);
        FrameClock::shared().setManual(true);
        RangePanel* panel = showPanel(model);
        model.rangePanel().typeOverRange(u"Lu"_s);
        ModelEnvironment::settle();
        QVERIFY(panel->morphProgress());
        model.navigation().escape();
        ModelEnvironment::settle();
        FrameClock::shared().advance(1);
        QVERIFY(!model.gridDrafts().drafting());
        QCOMPARE(panel->morphProgress(), std::nullopt);
        QVERIFY(!panel->editor());
        QVERIFY(panel->choices()->isVisible());
        QVERIFY(!panel->ghosts()->isVisible());
        // The next draft's morph starts from its own beginning.
        pick(model);
        ModelEnvironment::settle();
        model.rangePanel().typeOverRange(u"Di"_s);
        ModelEnvironment::settle();
        QCOMPARE(panel->morphProgress(), std::optional(0.0));
        FrameClock::shared().advance(0.05);
        QVERIFY(panel->morphProgress() && *panel->morphProgress() > 0);
        FrameClock::shared().advance(2);
        QCOMPARE(panel->morphProgress(), std::nullopt);
        QVERIFY(panel->editor() && panel->editor()->isVisible());
        closePanel(panel);
    }

    // The choices come back when the draft's editor goes while a range is
    // picked (one picked over the draft drops it): what was typed for that
    // draft, and the lit card, are gone, so "New Event" from the range's time
    // menu grows an empty title.
    void choicesBackForgetTheTyping()
    {
        CalendarModel model;
        Motion::setReducedOverride(false);
        FrameClock::shared().setManual(true);
        RangePanel* panel = showPanel(model);
        model.rangePanel().setLit(u"new"_s);
        model.rangePanel().typeOverRange(u"lunch"_s);
        ModelEnvironment::settle();
        QVERIFY(model.rangePanel().newEventLit);
        FrameClock::shared().advance(2);
        QVERIFY(panel->editor());
        pick(model);
        ModelEnvironment::settle();
        QVERIFY(!model.gridDrafts().drafting());
        QVERIFY(!panel->editor());
        QVERIFY(model.pickedRanges().editRange());
        QVERIFY(panel->choices()->isVisible());
        QCOMPARE(model.rangePanel().typed(), QString());
        QVERIFY(!model.rangePanel().newEventLit);

        const std::optional<PickedRange> range = model.pickedRanges().editRange();
        const QList<TimeChoice> menu = model.rangePanel().timeChoices(range->start, range, false, {});
        QVERIFY(!menu.isEmpty());
        QCOMPARE(menu.first().title, u"New Event"_s);
        menu.first().run();
        ModelEnvironment::settle();
        QVERIFY(model.gridDrafts().drafting());
        QCOMPARE(panel->morphProgress(), std::optional(0.0));
        QCOMPARE(panel->ghosts()->box().text, QString());
        QVERIFY(!panel->ghosts()->card().from.lit);
        closePanel(panel);
    }

    // A panel replaced by another (the range's other side, or shown again)
    // and deleted after it came leaves the frames of the one on screen.
    void replacedPanelLeavesTheMorph()
    {
        CalendarModel model;
        Motion::setReducedOverride(false);
        FrameClock::shared().setManual(true);
        RangePanel* old = showPanel(model);
        RangePanel* panel = showPanel(model);
        // The old list, still there, measures last: the panel on screen morphs from its own card.
        const QRectF own = model.rangePanel().frames.value(u"card"_s);
        old->choices()->putFrames();
        model.rangePanel().frames.insert(u"card"_s, QRectF(1, 2, 3, 4));
        delete old;
        QVERIFY(!model.rangePanel().frames.contains(u"card"_s));
        model.rangePanel().typeOverRange(u"Lu"_s);
        ModelEnvironment::settle();
        QCOMPARE(panel->morphProgress(), std::optional(0.0));
        QCOMPARE(panel->ghosts()->card().from.card, own);
        closePanel(panel);
    }

    // A panel first shown with its draft already there shows the editor, with no morph.
    void panelShownOverADraftStartsNoMorph()
    {
        CalendarModel model;
        Motion::setReducedOverride(false);
        pick(model);
        model.rangePanel().frames.insert(u"card"_s, morphCard);
        model.rangePanel().frames.insert(u"box"_s, morphBox);
        model.rangePanel().typeOverRange(u"Lu"_s);
        RangePanel panel(model, false, editorHooks(model));
        QCOMPARE(panel.morphProgress(), std::nullopt);
        QVERIFY(panel.editor());
        QVERIFY(!panel.editor()->graphicsEffect());
        Motion::setReducedOverride(std::nullopt);
    }
};

TOLVA_TEST_MAIN(RangeViewsTest)
#include "tst_RangeViews.moc"
