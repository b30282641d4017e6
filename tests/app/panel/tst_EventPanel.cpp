// The inspector controller against a model and a test server: what the
// panel shows, the detail prefetch, docks and throws.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditStateSection.h"

#include "base/Clock.h"

#include "app/panel/CardTitleField.h"
#include "app/panel/EditPanel.h"
#include "app/panel/EventCard.h"
#include "app/panel/EventPanel.h"
#include "app/panel/PanelOverlay.h"
#include "ui/controls/TolvaSelectableLabel.h"
#include "ui/style/Animator.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

namespace {

QString admin(const QString& path)
{
    return u"/api/v1/admin/"_s + path;
}

QDateTime at(int day, int hour, int minute = 0)
{
    return ModelEnvironment::local(2026, 12, day, hour, minute);
}

Selection eventSelection(const CalendarEvent& event, const QRectF& rect)
{
    return Selection { event.key(), Selection::Event { event }, rect };
}

EventDetail detailOf(const CalendarEvent& event)
{
    EventDetail detail;
    detail.calendarId = event.calendarId;
    detail.eventId = event.eventId.value_or(QString());
    detail.title = event.title;
    detail.location = u"Room 4"_s;
    detail.start = event.start;
    detail.end = event.end;
    return detail;
}

} // namespace

class TestInspector : public ServerModelSuite {
    Q_OBJECT

protected:
    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        FrameClock::shared().reset();
        FrameClock::shared().setManual(true);
        // Fades and the spring run on the stepped clock, whatever the desktop's setting.
        Motion::setReducedOverride(false);
        Inspector::shared().detach();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 800);
        m_window->show();
        m_model = std::make_unique<CalendarModel>();
        // The calendar area in the window: x 300...1200, below the title row.
        m_model->setCalendarFrame(QRectF(300, 46, 900, 754));
    }

    /// A selection rectangle given in the window's coordinates, as the canvas reports it (on the screen).
    QRectF onScreen(const QRectF& inWindow) const
    {
        return inWindow.translated(QPointF(m_window->mapToGlobal(QPoint(0, 0))));
    }

    QWidget* shownContent() const
    {
        InspectorPanel* panel = Inspector::shared().panel();
        return panel && panel->isVisible() ? panel->content() : nullptr;
    }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<CalendarModel> m_model;

private Q_SLOTS:
    void cleanup()
    {
        Inspector::shared().detach();
        m_model.reset();
        m_window.reset();
        Motion::setReducedOverride(std::nullopt);
        m_env.tearDown();
    }

    // The first match wins: booking, floating editor, range, card; hidden
    // whenever a sheet covers the calendar.
    void contentChoice_data()
    {
        QTest::addColumn<bool>("booking");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QString>("expected");
        const QString key = eventOf(u"Standup"_s, u"c1"_s, at(16, 9), at(16, 10)).key();
        QTest::newRow("booking wins") << true << true << true << false << u"booking"_s;
        QTest::newRow("edit with a selection: the card") << false << true << true << false << key;
        QTest::newRow("selection") << false << false << true << false << key;
        QTest::newRow("nothing") << false << false << false << false << QString();
        QTest::newRow("covered by a sheet") << true << false << true << true << QString();
    }
    void contentChoice()
    {
        QFETCH(bool, booking);
        QFETCH(bool, edit);
        QFETCH(bool, selected);
        QFETCH(bool, sheet);
        QFETCH(QString, expected);
        CalendarModel& model = *m_model;
        if (booking)
            model.editState().setOwnBooking(OwnBooking {});
        if (edit)
            model.editState().assignEdit(EditState { u"s1"_s });
        if (selected)
            model.editState().setSelection(
                eventSelection(eventOf(u"Standup"_s, u"c1"_s, at(16, 9), at(16, 10)), QRectF()));
        if (sheet)
            model.setSheet(Sheet::Settings);
        const auto key = Inspector::contentKey(model);
        QCOMPARE(key.value_or(QString()), expected);
    }

    // A floating editor (not docked, nothing selected) is keyed by what it edits.
    void editorKey()
    {
        CalendarModel& model = *m_model;
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p2"_s, std::nullopt });
        // The editor docks in the window while there is room: no floating panel.
        QCOMPARE(Inspector::contentKey(model), std::nullopt);
    }

    void cachedDetailShowsAtOnce()
    {
        CalendarModel& model = *m_model;
        model.setConnection(connectionTo(m_server));
        Inspector::shared().attach(m_window.get(), &model);
        const CalendarEvent event = eventOf(u"Review"_s, u"c1"_s, at(16, 11), at(16, 12));
        model.eventDetails().detailCache().insert(*event.ref(), detailOf(event));
        model.editState().setSelection(eventSelection(event, onScreen(QRectF(400, 200, 120, 60))));
        ModelEnvironment::settle();
        QWidget* card = shownContent();
        QVERIFY(card);
        QCOMPARE(card->property("selectionKey").toString(), event.key());
        QVERIFY(card->property("hasDetail").toBool());
        // No prefetch: the one request is the shown card refreshing its detail.
        QCOMPARE(m_server.requestsTo(admin(u"calendar-events/detail"_s)).size(), 1);
    }

    // Another event refills the card shown: its rows follow the new event,
    // the rows that show the same stay.
    void anotherEventRefillsTheCard()
    {
        CalendarModel& model = *m_model;
        Inspector::shared().attach(m_window.get(), &model);
        const CalendarEvent first = eventOf(u"Review"_s, u"c1"_s, at(16, 11), at(16, 12));
        const CalendarEvent second = eventOf(u"Retro"_s, u"c1"_s, at(17, 14), at(17, 15));
        model.eventDetails().detailCache().insert(*first.ref(), detailOf(first));
        EventDetail secondDetail = detailOf(second);
        secondDetail.location = u"Hall"_s;
        model.eventDetails().detailCache().insert(*second.ref(), secondDetail);
        model.editState().setSelection(eventSelection(first, onScreen(QRectF(400, 200, 120, 60))));
        ModelEnvironment::settle();
        auto* card = qobject_cast<InspectorCard*>(shownContent());
        QVERIFY(card);
        QCOMPARE(card->view().title(), u"Review"_s);
        const QPointer<QWidget> header = card->section(u"header"_s);
        const QPointer<QWidget> when = card->section(u"when"_s);
        QVERIFY(header && when);

        model.editState().setSelection(eventSelection(second, onScreen(QRectF(600, 300, 120, 60))));
        ModelEnvironment::settle();
        QCOMPARE(shownContent(), card);
        QCOMPARE(card->property("selectionKey").toString(), second.key());
        QVERIFY(card->property("hasDetail").toBool());
        QCOMPARE(card->view().selection().key, second.key());
        QCOMPARE(card->view().title(), u"Retro"_s);
        QCOMPARE(card->view().location(), u"Hall"_s);
        QCOMPARE(card->view().start(), second.start);
        // What the title section shows is the new event's.
        QWidget* title = card->section(u"title"_s);
        QVERIFY(title);
        const auto* field = qobject_cast<CardTitleField*>(title);
        const auto* label = qobject_cast<TolvaSelectableLabel*>(title);
        QVERIFY(field || label);
        QCOMPARE(field ? field->text() : label->text(), u"Retro"_s);
        // The header shows nothing of the event and stays; the times are
        // built again for the new event.
        QCOMPARE(card->section(u"header"_s), header.data());
        QVERIFY(!when || card->section(u"when"_s) != when.data());
        QVERIFY(card->section(u"when"_s));
    }

    // A held answer: the card waits 0.2 s, then shows without detail; the
    // late answer still fills the cache; one request per key.
    void prefetchWaitsAFifthOfASecond()
    {
        CalendarModel& model = *m_model;
        model.setConnection(connectionTo(m_server));
        Inspector::shared().attach(m_window.get(), &model);
        const CalendarEvent event = eventOf(u"Review"_s, u"c1"_s, at(16, 11), at(16, 12));
        m_server.holdNext(admin(u"calendar-events/detail"_s));
        model.editState().setSelection(eventSelection(event, onScreen(QRectF(400, 200, 120, 60))));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        QCOMPARE(shownContent(), nullptr);
        // Another update for the same key sends nothing more.
        model.editState().setSelection(eventSelection(event, onScreen(QRectF(400, 210, 120, 60))));
        ModelEnvironment::settle();
        QCOMPARE(m_server.requestsTo(admin(u"calendar-events/detail"_s)).size(), 1);

        m_env.clock->advance(std::chrono::milliseconds(199));
        QCOMPARE(shownContent(), nullptr);
        m_env.clock->advance(std::chrono::milliseconds(1));
        QWidget* card = shownContent();
        QVERIFY(card);
        QVERIFY(!card->property("hasDetail").toBool());

        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return model.eventDetails().detailCache().contains(*event.ref()); }));
        // The card already shown stays as it is; the second request is its own refresh.
        QCOMPARE(shownContent(), card);
        QCOMPARE(m_server.requestsTo(admin(u"calendar-events/detail"_s)).size(), 2);
    }

    // A detail read for one account is that account's: after the event's
    // card was shown and closed, another account (of the same server or
    // another) opening the same event sees none of it, neither while its own
    // read is out nor once that read is refused.
    void fetchedDetailStaysWithItsScope_data()
    {
        QTest::addColumn<bool>("sameServer");
        QTest::addColumn<bool>("refused"); // else the next read is held
        for (const bool sameServer : { false, true })
            for (const bool refused : { false, true })
                QTest::addRow("%s, %s", sameServer ? "same server, other account" : "other server",
                    refused ? "its read refused" : "its read out")
                    << sameServer << refused;
    }
    void fetchedDetailStaysWithItsScope()
    {
        QFETCH(bool, sameServer);
        QFETCH(bool, refused);
        const QString path = admin(u"calendar-events/detail"_s);
        const QByteArray first = "{\"calendarId\":\"c1\",\"eventId\":\"e1\",\"title\":\"Review\","
                                 "\"description\":\"First account's notes\",\"location\":\"First account's room\","
                                 "\"free\":false,\"visibility\":\"default\",\"allDay\":false,"
                                 "\"start\":\"2026-12-16T10:00:00Z\",\"end\":\"2026-12-16T11:00:00Z\","
                                 "\"reminders\":{\"useDefault\":true,\"overrides\":[]},\"defaultReminders\":[],"
                                 "\"attendees\":[],\"canEdit\":true}";
        const FakeServer::Handler answer = [first](const FakeServer::Request& request) {
            if (request.header("authorization") == "Bearer k1")
                return FakeServer::Reply::json(first);
            return FakeServer::Reply::error(403, u"Not yours"_s);
        };
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s, answer);
        m_other.onAdmin(u"GET"_s, u"calendar-events/detail"_s, FakeServer::Reply::error(403, u"Not yours"_s));
        CalendarModel& model = *m_model;
        model.setConnection(connectionTo(m_server));
        Inspector::shared().attach(m_window.get(), &model);
        const CalendarEvent event = eventOf(u"Review"_s, u"c1"_s, at(16, 11), at(16, 12), false, u"e1"_s);
        model.editState().setSelection(eventSelection(event, onScreen(QRectF(400, 200, 120, 60))));
        QVERIFY(nettest::pumpUntil([&] { return shownContent() && shownContent()->property("hasDetail").toBool(); }));
        model.editState().setSelection(std::nullopt);
        ModelEnvironment::settle();

        const Connection next = sameServer ? Connection { m_server.origin(), u"k2"_s } : connectionTo(m_other);
        FakeServer& nextServer = sameServer ? m_server : m_other;
        model.setConnection(next);
        ModelEnvironment::settle();
        if (!refused)
            nextServer.holdNext(path);
        model.editState().setSelection(eventSelection(event, onScreen(QRectF(400, 200, 120, 60))));
        if (refused)
            settleRequests(30);
        else
            QVERIFY(nettest::pumpUntil([&] { return nextServer.held(path) == 1; }));
        m_env.clock->advance(std::chrono::milliseconds(200));
        QVERIFY(nettest::pumpUntil([&] { return shownContent() != nullptr; }));
        settleRequests(30);
        auto* card = qobject_cast<InspectorCard*>(shownContent());
        QVERIFY(card);
        QVERIFY(!card->property("hasDetail").toBool());
        QVERIFY(card->view().location() != u"First account's room"_s);
        if (!refused)
            nextServer.release();
    }

    // Holds and drafts have no detail to wait for.
    void holdsAndDraftsShowAtOnce()
    {
        CalendarModel& model = *m_model;
        model.setConnection(connectionTo(m_server));
        Inspector::shared().attach(m_window.get(), &model);
        CalendarEvent hold = eventOf(u"Held"_s, u"c1"_s, at(16, 14), at(16, 15));
        hold.hold = true;
        model.editState().setSelection(eventSelection(hold, onScreen(QRectF(400, 300, 120, 60))));
        ModelEnvironment::settle();
        QVERIFY(shownContent());
        model.editState().setSelection(Selection::draft(at(16, 16), at(16, 17), onScreen(QRectF(400, 400, 120, 60))));
        ModelEnvironment::settle();
        QVERIFY(shownContent());
        QCOMPARE(Inspector::shared().shownKey(), Selection::draftKey(at(16, 16), at(16, 17)));
        // No prefetch: the one request is the hold's card refreshing its detail.
        QCOMPARE(m_server.requestsTo(admin(u"calendar-events/detail"_s)).size(), 1);
    }

    // The card keeps clear of the selected item; a sheet hides it once faded.
    void placedClearAndHiddenUnderASheet()
    {
        CalendarModel& model = *m_model;
        Inspector& inspector = Inspector::shared();
        inspector.attach(m_window.get(), &model);
        const CalendarEvent event = eventOf(u"Review"_s, u"c1"_s, at(16, 11), at(16, 12));
        // Under the default dock (outside-top, inside the window's right edge).
        const QRectF item(900, 100, 150, 80);
        model.editState().setSelection(eventSelection(event, onScreen(item)));
        ModelEnvironment::settle();
        QVERIFY(shownContent());
        QVERIFY(!inspector.cardInWindow().intersects(item));
        QVERIFY(QRectF(m_window->rect()).contains(inspector.cardInWindow()));
        QCOMPARE(inspector.shownDock(), (Inspector::Dock { Inspector::Side::Left, Inspector::Row::Top }));
        FrameClock::shared().advance(0.2); // faded in

        model.setSheet(Sheet::Settings);
        ModelEnvironment::settle();
        QVERIFY(inspector.panel()->isVisible());
        FrameClock::shared().advance(0.2);
        QVERIFY(!inspector.panel()->isVisible());
        QCOMPARE(inspector.shownKey(), std::nullopt);
    }

    // A drag released low on the left lands at left-bottom, saved for the next run.
    void throwSavesTheDock()
    {
        CalendarModel& model = *m_model;
        Inspector& inspector = Inspector::shared();
        inspector.attach(m_window.get(), &model);
        model.editState().setSelection(
            eventSelection(eventOf(u"Review"_s, u"c1"_s, at(16, 11), at(16, 12)), onScreen(QRectF(600, 300, 100, 40))));
        ModelEnvironment::settle();
        QVERIFY(shownContent());
        const QRectF start = inspector.cardInWindow();
        const QPointF grab = start.topLeft() + QPointF(20, 10);
        inspector.beginDrag(grab);
        // Slowly to the lower left of the calendar area.
        const QPointF to(310 + 20, 800 - 200 + 10);
        for (int i = 1; i <= 10; ++i) {
            FrameClock::shared().advance(0.05);
            inspector.dragged(grab + (to - grab) * (i / 10.0));
        }
        FrameClock::shared().advance(0.2);
        inspector.endDrag();
        const Inspector::Dock leftBottom { Inspector::Side::Left, Inspector::Row::Bottom };
        QCOMPARE(inspector.eventDock(), leftBottom);
        QCOMPARE(m_env.settings().string(u"inspectorDock"_s), u"left-bottom"_s);
        QCOMPARE(Inspector::savedDock(Inspector::eventDockKey(), {}), leftBottom);
        // The spring carries it there and stops.
        for (int i = 0; i < 240 && inspector.springing(); ++i)
            FrameClock::shared().advance(1.0 / 60);
        QVERIFY(!inspector.springing());
        const QRectF rest = inspector.cardInWindow();
        QCOMPARE(rest.bottom(), 800.0 - 8);
        QCOMPARE(rest.left(), 272.0);
    }

    // Without room to dock, an open editor floats in the panel at the
    // editor's width and left-middle; its growing editor re-places the panel.
    void floatingEditorRefitsAsItGrows()
    {
        CalendarModel& model = *m_model;
        Inspector& inspector = Inspector::shared();
        inspector.attach(m_window.get(), &model);
        Overview overview;
        overview.sites = { structureOf(u"s1"_s, u"Consulting"_s) };
        model.setOverview(overview);
        // Without the sidebar the docked editor would take the calendar's room.
        model.setSidebarShown(false);
        model.calendarWidthChanged(590, true);
        model.editState().assignEdit(EditState { u"s1"_s });
        ModelEnvironment::settle();
        QVERIFY(!model.editorDocked());
        auto* panel = qobject_cast<EditPanel*>(shownContent());
        QVERIFY(panel);
        QCOMPARE(inspector.shownKey(), u"edit:s1:structure::"_s);
        QCOMPARE(inspector.editorDock(), (Inspector::Dock { Inspector::Side::Left, Inspector::Row::Middle }));
        QCOMPARE(inspector.cardInWindow().width(), Inspector::editorWidth);
        const double before = inspector.cardInWindow().height();

        // The editor grows by 150 (the availability editor starts at its own height).
        panel->editor()->setMinimumHeight(panel->editor()->sizeHint().height() + 150);
        QTRY_VERIFY2(inspector.cardInWindow().height() > before + 100,
            qPrintable(u"%1 after %2"_s.arg(inspector.cardInWindow().height()).arg(before)));
        // Capped: the calendar is 754 high, so the area stays at 454 and the card within the calendar.
        panel->editor()->setMinimumHeight(2000);
        QTRY_COMPARE(panel->area()->height(), 454);
        QVERIFY(inspector.cardInWindow().height() < 754);
    }

    // An editor opening over today's column moves today to the middle column
    // and back when it closes, unless the user navigated meanwhile.
    void todayKeptInView_data()
    {
        QTest::addColumn<bool>("navigate");
        QTest::newRow("put back") << false;
        QTest::newRow("navigated meanwhile") << true;
    }
    void todayKeptInView()
    {
        QFETCH(bool, navigate);
        CalendarModel& model = *m_model;
        Inspector::shared().attach(m_window.get(), &model);
        Overview overview;
        overview.sites = { structureOf(u"s1"_s) };
        model.setOverview(overview);
        model.setSidebarShown(false);
        model.calendarWidthChanged(590, true);
        // Seven columns of about 129 from x 10; the editor at left-middle covers x 6...278.
        model.setCalendarFrame(QRectF(10, 46, 900, 754));
        QCOMPARE(model.dayCount(), 7);
        const QDateTime today = CalendarModel::startOfDay(Clock::shared().now());
        const QDateTime first = CalendarModel::addDays(today, -1);
        model.setAnchor(first);
        ModelEnvironment::settle();

        model.editState().assignEdit(EditState { u"s1"_s });
        ModelEnvironment::settle();
        QVERIFY(qobject_cast<EditPanel*>(shownContent()));
        QCOMPARE(model.anchor(), CalendarModel::addDays(today, -3));
        const QDateTime elsewhere = CalendarModel::addDays(today, 7);
        if (navigate)
            model.setAnchor(elsewhere);
        model.editState().assignEdit(std::nullopt);
        ModelEnvironment::settle();
        QCOMPARE(model.anchor(), navigate ? elsewhere : first);
    }

    // A quick flick throws the panel to the far side; the same flick held
    // still before the release throws nothing.
    void flickOrHold_data()
    {
        QTest::addColumn<double>("held");
        QTest::addColumn<bool>("thrown");
        QTest::newRow("released moving") << 0.0 << true;
        QTest::newRow("held before the release") << 0.2 << false;
    }
    void flickOrHold()
    {
        QFETCH(double, held);
        QFETCH(bool, thrown);
        CalendarModel& model = *m_model;
        Inspector& inspector = Inspector::shared();
        inspector.attach(m_window.get(), &model);
        model.editState().setSelection(
            eventSelection(eventOf(u"Review"_s, u"c1"_s, at(16, 11), at(16, 12)), onScreen(QRectF(400, 300, 100, 40))));
        ModelEnvironment::settle();
        QVERIFY(shownContent());
        const QRectF start = inspector.cardInWindow();
        QVERIFY2(start.left() > 600, qPrintable(QString::number(start.left())));
        const QPointF grab = start.topLeft() + QPointF(20, 10);
        inspector.beginDrag(grab);
        for (int i = 1; i <= 3; ++i) {
            FrameClock::shared().advance(0.01);
            inspector.dragged(grab - QPointF(40 * i, 0));
        }
        FrameClock::shared().advance(0.01 + held);
        inspector.endDrag();
        QCOMPARE(inspector.eventDock().side == Inspector::Side::Left, thrown);
    }

    // Escape over the panel is the model's.
    void escapeGoesToTheModel()
    {
        CalendarModel& model = *m_model;
        Inspector::shared().attach(m_window.get(), &model);
        model.editState().setSelection(
            eventSelection(eventOf(u"Review"_s, u"c1"_s, at(16, 11), at(16, 12)), onScreen(QRectF(600, 300, 100, 40))));
        ModelEnvironment::settle();
        QVERIFY(shownContent());
        QTest::keyClick(shownContent(), Qt::Key_Escape);
        ModelEnvironment::settle();
        QVERIFY(!model.editState().selection());
    }
};

TOLVA_TEST_MAIN(TestInspector)
#include "tst_EventPanel.moc"
