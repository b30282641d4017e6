#include "ModelServerSupport.h"
#include "TestMain.h"

#include "TestArtefacts.h"
#include "app/bookings/BookingDetailView.h"
#include "app/bookings/BookingsList.h"
#include "app/bookings/BookingsView.h"
#include "app/bookings/ClashList.h"
#include "app/window/ViewEnvironment.h"
#include "fakeserver/BookingServer.h"
#include "fakeserver/WorkspaceServer.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaArea.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaOptionsDropdown.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

const QString kSearch = FakeServer::adminPath(u"bookings"_s);
const QString kResourceSearch = FakeServer::adminPath(u"resource-bookings"_s);

QString iso(const QDateTime& instant)
{
    return instant.toUTC().toString(Qt::ISODate);
}

QDateTime localAt(QDate day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute), QTimeZone::systemTimeZone());
}

// Page and resource bookings on the test server, from the day after the
// suite's clock (16 December 2026).
struct Bookings {
    WorkspaceServer workspaces;
    BookingServer pages;

    explicit Bookings(FakeServer& server)
        : workspaces(server)
        , pages(server, &workspaces)
    {
        const QDate day(2026, 12, 17);
        workspaces.addWorkspace(QJsonObject { { u"id"_s, u"w1"_s }, { u"name"_s, u"Harbour"_s },
            { u"resources"_s,
                QJsonArray {
                    QJsonObject { { u"id"_s, u"room"_s }, { u"name"_s, u"Room 4"_s }, { u"eventName"_s, u"Room 4"_s } },
                    QJsonObject { { u"id"_s, u"press"_s }, { u"name"_s, u"Press"_s }, { u"eventName"_s, u"Press"_s },
                        { u"permissions"_s, QJsonArray { u"book"_s, u"see"_s } }, { u"role"_s, u"editor"_s } } } } });
        pages.addBooking(QJsonObject { { u"id"_s, u"b1"_s }, { u"reference"_s, u"IN-7K2D"_s },
            { u"bookingTypeId"_s, u"s1"_s }, { u"pageTitle"_s, u"Intro call"_s },
            { u"start"_s, iso(localAt(day, 0, 30)) }, { u"end"_s, iso(localAt(day, 1)) }, { u"status"_s, u"pending"_s },
            { u"customer"_s, QJsonObject { { u"name"_s, u"Maya Chen"_s }, { u"phone"_s, u"+1 555"_s } } },
            { u"manageUrl"_s, u"https://example.org/manage/b1"_s } });
        pages.addBooking(QJsonObject { { u"id"_s, u"b2"_s }, { u"bookingTypeId"_s, u"s9"_s },
            { u"start"_s, iso(localAt(day, 23, 30)) }, { u"end"_s, iso(localAt(day.addDays(1), 0, 30)) },
            { u"status"_s, u"confirmed"_s }, { u"customer"_s, QJsonObject { { u"name"_s, u""_s } } },
            { u"manageUrl"_s, u"http://example.org/manage/b2"_s }, { u"history"_s, QJsonArray {} } });
        workspaces.addBooking(u"room"_s,
            QJsonObject { { u"id"_s, u"r1"_s }, { u"reference"_s, u"RM-2J8X"_s }, { u"who"_s, u"Kai"_s },
                { u"start"_s, iso(localAt(day.addDays(1), 9)) }, { u"end"_s, iso(localAt(day.addDays(1), 10)) },
                { u"state"_s, u"pencilled"_s } });
        workspaces.addBooking(u"room"_s,
            QJsonObject { { u"id"_s, u"r2"_s }, { u"start"_s, iso(localAt(day.addDays(1), 9, 30)) },
                { u"end"_s, iso(localAt(day.addDays(1), 10, 30)) }, { u"state"_s, u"disputable"_s } });
        workspaces.addBooking(u"press"_s,
            QJsonObject { { u"id"_s, u"p1"_s }, { u"who"_s, u"Lee"_s }, { u"start"_s, iso(localAt(day.addDays(2), 9)) },
                { u"end"_s, iso(localAt(day.addDays(2), 10)) }, { u"state"_s, u"pencilled"_s } });
    }
};

// The window's ground behind the views, as the pages paint it.
class Ground : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TolvaPalette::of(this).ground()); }
};

} // namespace

class TestBookingsView : public ServerModelSuite {
    Q_OBJECT

private:
    std::unique_ptr<Bookings> m_bookings;
    std::unique_ptr<CalendarModel> m_model;
    std::unique_ptr<QWidget> m_host;
    ScriptedQuestions m_questions;
    FakeWindow m_window;

    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        // The last test's servers go only now: requests of its work still on
        // their way were answered by them until the catalogue came back.
        m_bookings = std::make_unique<Bookings>(m_server);
        m_questions = ScriptedQuestions();
        m_window = FakeWindow();
        m_model = std::make_unique<CalendarModel>();
        m_model->setQuestions(&m_questions);
        m_model->setWindow(&m_window);
        m_model->setConnection(connectionTo(m_server));
        m_host = std::make_unique<Ground>();
        ViewEnvironment::setModel(m_host.get(), m_model.get());
        new QVBoxLayout(m_host.get());
        m_host->resize(700, 900);
        // The workspaces' names, for the rows and the resource choices.
        nettest::runVoid(m_model->workspaces().reloadWorkspaces());
        QVERIFY(!m_model->workspaces().resources().isEmpty());
        m_env.settle();
        m_server.clearRequests();
    }

    BookingsView* showManager()
    {
        auto* view = new BookingsView;
        m_host->layout()->addWidget(view);
        m_host->show();
        return view;
    }

    /// Steps the clock past the debounce and waits for the searches.
    void loadNow(BookingsView& view)
    {
        m_env.clock->advance(BookingsView::loadDelay);
        QTRY_VERIFY(!view.finder().loading());
    }

    int searches() const { return int(m_server.requestsTo(kSearch).size()); }

    int patches(const QString& path) const
    {
        int count = 0;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(path)))
            count += request.method == u"PATCH"_s ? 1 : 0;
        return count;
    }

    static QStringList ids(const QList<ManagedBooking>& bookings)
    {
        QStringList list;
        for (const ManagedBooking& booking : bookings)
            list.append(booking.id());
        return list;
    }

    BookingDetailView* openDetail(BookingsView& view, const QString& id)
    {
        for (const ManagedBooking& booking : view.finder().found())
            if (booking.id() == id)
                view.finder().setOpened(booking);
        BookingDetailView* detail = view.detail();
        if (!detail)
            return nullptr;
        // The server's copy is in once its history (or the failure) is.
        for (int i = 0; i < 100 && detail->history().isEmpty() && !detail->error(); ++i)
            QTest::qWait(20);
        return detail;
    }

    void cleanupTest()
    {
        m_host.reset();
        m_model.reset();
    }

private Q_SLOTS:
    void cleanup()
    {
        cleanupTest();
        m_env.tearDown();
    }

    // No search in the first 250 ms; then the list, grouped by the local day
    // of the start: 00:30 and 23:30 of one day share a header.
    void firstLoadAndDays()
    {
        BookingsView* view = showManager();
        m_env.clock->advance(BookingsView::loadDelay - 1ms);
        m_env.settle();
        QCOMPARE(searches(), 0);
        loadNow(*view);
        QCOMPARE(searches(), 1);
        const QUrlQuery query(m_server.requestsTo(kSearch).first().rawQuery);
        QCOMPARE(query.queryItemValue(u"from"_s), u"2026-12-16"_s);
        QCOMPARE(query.queryItemValue(u"to"_s), u"2027-04-15"_s);
        QCOMPARE(ids(view->finder().found()),
            (QStringList { u"page:b1"_s, u"page:b2"_s, u"resource:r1"_s, u"resource:r2"_s, u"resource:p1"_s }));
        QCOMPARE(view->list()->headers(),
            (QStringList { u"Thursday, December 17"_s, u"Friday, December 18"_s, u"Saturday, December 19"_s }));
        QVERIFY(view->noneLine()->parentWidget()->isHidden());
        m_env.settle();
        Artefacts::keep(m_host->grab().toImage(), u"bookings-list-light.png"_s);
        ColorScheme::setDark(m_host.get(), true);
        m_env.settle();
        Artefacts::keep(m_host->grab().toImage(), u"bookings-list-dark.png"_s);
    }

    // Five keystrokes closer together than the delay give one search, for the
    // whole text, 250 ms after the last.
    void typingDebounced()
    {
        BookingsView* view = showManager();
        loadNow(*view);
        m_server.clearRequests();
        view->searchField()->editor()->setFocus();
        for (const QChar character : u"Maya "_s) {
            QTest::keyClicks(view->searchField()->editor(), QString(character));
            m_env.clock->advance(100ms);
            m_env.settle();
        }
        m_env.clock->advance(149ms);
        m_env.settle();
        QCOMPARE(searches(), 0);
        loadNow(*view);
        QCOMPARE(searches(), 1);
        QCOMPARE(QUrlQuery(m_server.requestsTo(kSearch).first().rawQuery).queryItemValue(u"q"_s), u"Maya "_s);
        QCOMPARE(ids(view->finder().found()), QStringList { u"page:b1"_s });
    }

    // The kind hides the dropdown of the other kind, whose pick stays in the filter.
    void dropdowns()
    {
        BookingsView* view = showManager();
        QStringList labels;
        for (const TolvaOptionsDropdown::Option& option : view->stateDropdown()->options())
            labels.append(option.label);
        QCOMPARE(labels,
            (QStringList {
                u"Any state"_s, u"Pending"_s, u"Confirmed"_s, u"Pencilled"_s, u"Disputable"_s, u"Cancelled"_s }));
        QCOMPARE(view->resourceDropdown()->options().size(), 3);

        Q_EMIT view->pageDropdown()->chosen(u"intro"_s);
        Q_EMIT view->kindDropdown()->chosen(u"resources"_s);
        QVERIFY(view->pageDropdown()->isHidden());
        QVERIFY(!view->resourceDropdown()->isHidden());
        QCOMPARE(view->finder().filter().page, u"intro"_s);
        Q_EMIT view->kindDropdown()->chosen(u"pages"_s);
        QVERIFY(!view->pageDropdown()->isHidden());
        QVERIFY(view->resourceDropdown()->isHidden());
        Q_EMIT view->stateDropdown()->chosen(u""_s);
        QCOMPARE(view->finder().filter().state, u""_s);
        // Three picks in one burst: one search.
        loadNow(*view);
        QCOMPARE(searches(), 1);

        // The To day refuses days before From.
        const QDateTime from = view->finder().filter().from;
        view->pickTo(from.addDays(-1));
        QCOMPARE(view->finder().filter().to, BookingFilter().to);
        view->pickTo(from);
        QCOMPARE(view->finder().filter().to, from);
    }

    // Return tries a reference only when the text has its form; an unknown
    // one says so until the text changes; a known one opens at once.
    void references()
    {
        BookingsView* view = showManager();
        loadNow(*view);
        TolvaLineEdit* field = view->searchField()->editor();
        field->setFocus();
        QTest::keyClicks(field, u"kai"_s);
        QTest::keyClick(field, Qt::Key_Return);
        m_env.settle();
        QVERIFY(m_server.requestsTo(FakeServer::adminPath(u"references/KAI"_s)).isEmpty());
        QVERIFY(!view->notFound());

        field->clear();
        QTest::keyClicks(field, u"zz-9999"_s);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(view->notFound());
        QVERIFY(!view->notFoundLine()->isHidden());
        QTest::keyClicks(field, u"9"_s);
        QVERIFY(!view->notFound());
        QVERIFY(view->notFoundLine()->isHidden());

        field->clear();
        QTest::keyClicks(field, u" rm 2j8x"_s);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(view->detail());
        QCOMPARE(view->detail()->booking().id(), u"resource:r1"_s);
    }

    void bookingToShow_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("while shown") << true;
        QTest::newRow("while hidden") << false;
    }

    // Another part of the application asks for a booking: the manager opens
    // it when shown, at once or on its next showing, and clears the request.
    void bookingToShow()
    {
        QFETCH(bool, shown);
        BookingsView* view = showManager();
        if (!shown)
            m_host->hide();
        Booking booking;
        booking.id = u"b1"_s;
        booking.start = localAt(QDate(2026, 12, 17), 0, 30);
        booking.end = booking.start.addSecs(1800);
        booking.customer.name = u"Maya Chen"_s;
        m_model->setBookingToShow(ManagedBooking(booking));
        m_env.settle();
        QCOMPARE(view->detail() != nullptr, shown);
        QCOMPARE(m_model->bookingToShow().has_value(), !shown);
        if (!shown) {
            m_host->show();
            m_env.settle();
            QVERIFY(view->detail());
            QVERIFY(!m_model->bookingToShow());
        }
        QCOMPARE(view->detail()->booking().id(), u"page:b1"_s);
        // Back to the list with the filter as it was.
        Q_EMIT view->detail()->backButton()->clicked();
        m_env.settle();
        QVERIFY(!view->finder().opened());
        QCOMPARE(view->currentIndex(), 0);
    }

    // The page booking's detail: the server's copy, its rows and history; the
    // client's page offered only for an address the desktop may open.
    void pageDetail()
    {
        BookingsView* view = showManager();
        loadNow(*view);
        BookingDetailView* detail = openDetail(*view, u"page:b1"_s);
        QVERIFY(detail);
        QCOMPARE(detail->title(), u"Maya Chen"_s);
        const QList<std::pair<QString, QString>> rows = detail->rows();
        QCOMPARE(rows.at(0), std::pair(u"Reference"_s, u"IN-7K2D"_s));
        QCOMPARE(rows.at(2).first, u"State"_s);
        QCOMPARE(rows.at(3), std::pair(u"Client"_s, u"Maya Chen · +1 555"_s));
        QCOMPARE(rows.at(4), std::pair(u"Page"_s, u"Intro call"_s));
        QVERIFY(detail->clientLink());
        QCOMPARE(detail->historyLines().first(), u"Created · Maya Chen"_s);
        QVERIFY(!detail->confirmButton()->isHidden());
        QVERIFY(detail->deleteButton());
        m_env.settle();
        Artefacts::keep(m_host->grab().toImage(), u"bookings-page-detail-light.png"_s);
        ColorScheme::setDark(m_host.get(), true);
        m_env.settle();
        Artefacts::keep(m_host->grab().toImage(), u"bookings-page-detail-dark.png"_s);
        Q_EMIT detail->clientLink()->clicked();
        QCOMPARE(m_window.opened, QList<QUrl> { QUrl(u"https://example.org/manage/b1"_s) });

        // No name and no reference: "Booking"; an address on another computer over http: no link.
        Q_EMIT detail->backButton()->clicked();
        m_env.settle();
        detail = openDetail(*view, u"page:b2"_s);
        QVERIFY(detail);
        QCOMPARE(detail->title(), u"Booking"_s);
        QVERIFY(!detail->clientLink());
        QCOMPARE(detail->historyLines(), QStringList { u"None"_s });
        QCOMPARE(detail->rows().at(3), std::pair(u"Page"_s, QString()));
    }

    // Until the first read, the pickers hold the booking's own times: "Move"
    // is not offered for the moment the detail opened.
    void moveStartsFromTheBooking()
    {
        m_model->setConnection(std::nullopt);
        Booking booking;
        booking.id = u"b1"_s;
        booking.start = localAt(QDate(2026, 12, 17), 9);
        booking.end = booking.start.addSecs(3600);
        booking.status = u"confirmed"_s;
        BookingDetailView detail(ManagedBooking(booking), {});
        QCOMPARE(detail.newStart(), booking.start);
        QVERIFY(!detail.moveButton()->isEnabled());
        detail.setNewStart(booking.start.addSecs(3600));
        QVERIFY(detail.moveButton()->isEnabled());
    }

    // The confirm, restate, notes, move and cancel steps reach the server and
    // the detail shows the server's copy after each.
    void pageActions()
    {
        BookingsView* view = showManager();
        loadNow(*view);
        BookingDetailView* detail = openDetail(*view, u"page:b1"_s);
        QVERIFY(detail);
        Q_EMIT detail->confirmButton()->clicked();
        QTRY_COMPARE(m_bookings->pages.booking(u"b1"_s).value(u"status"_s).toString(), u"confirmed"_s);
        QTRY_VERIFY(!detail->busy());
        QTRY_VERIFY(detail->confirmButton()->isHidden());

        detail->setNewStart(detail->booking().start().addDays(1));
        Q_EMIT detail->moveButton()->clicked();
        QTRY_VERIFY(!detail->busy());
        const QJsonObject moved = m_bookings->pages.booking(u"b1"_s);
        QCOMPARE(moved.value(u"start"_s).toString(), iso(localAt(QDate(2026, 12, 18), 0, 30)));
        QVERIFY(!detail->moveButton()->isEnabled());

        m_questions.answers = { u"Cancel booking"_s };
        detail->setTell(false);
        detail->setReason(u"  Ill \n"_s);
        Q_EMIT detail->cancelButton()->clicked();
        QTRY_COMPARE(m_bookings->pages.booking(u"b1"_s).value(u"status"_s).toString(), u"cancelled"_s);
        QCOMPARE(m_questions.asked.last().title, u"Cancel booking?"_s);
        QCOMPARE(m_questions.asked.last().message, u"They won’t be told."_s);
        const QJsonObject body
            = QJsonDocument::fromJson(m_server.requestsTo(FakeServer::adminPath(u"bookings/b1/cancel"_s)).last().body)
                  .object();
        QCOMPARE(body.value(u"notify"_s), QJsonValue(false));
        QCOMPARE(body.value(u"reason"_s).toString(), u"Ill \n"_s);
        QTRY_VERIFY(detail->moveSection()->isHidden());
        QVERIFY(detail->cancelSection()->isHidden());
    }

    // Deleting asks, sends what the tell switch says, and closes the detail.
    void deleting()
    {
        BookingsView* view = showManager();
        loadNow(*view);
        BookingDetailView* detail = openDetail(*view, u"page:b1"_s);
        QVERIFY(detail);
        m_questions.answers = { u"Cancel"_s };
        Q_EMIT detail->deleteButton()->clicked();
        QTRY_COMPARE(m_questions.asked.size(), 1);
        QCOMPARE(m_questions.asked.first().title, u"Delete Booking?"_s);
        QCOMPARE(m_questions.asked.first().buttons, (QStringList { u"Cancel"_s, u"Delete"_s }));
        m_env.settle();
        QVERIFY(!m_bookings->pages.booking(u"b1"_s).isEmpty());

        detail->setTell(false);
        m_questions.answers = { u"Delete"_s };
        const QString named = u"“"_s + detail->title() + u"”"_s;
        Q_EMIT detail->deleteButton()->clicked();
        QTRY_VERIFY(m_bookings->pages.booking(u"b1"_s).isEmpty());
        QCOMPARE(m_questions.asked.last().message, named);
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"bookings/b1"_s)).last().rawQuery, u"notify=0"_s);
        QTRY_VERIFY(!view->detail());
        QTRY_VERIFY(!ids(view->finder().found()).contains(u"page:b1"_s));
    }

    // The delete question names the booking under its title and says nothing
    // more, whichever way the tell switch stands.
    void deleteQuestionTexts()
    {
        m_model->setQuestions(nullptr);
        struct Recording : Questions {
            QStringList texts;
            QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString> subtitle,
                std::optional<QString> message, bool, QList<ModalButton>) override
            {
                texts.append(title + u'|' + subtitle.value_or(u"-"_s) + u'|' + message.value_or(u"-"_s));
                co_return std::nullopt;
            }
        } questions;
        m_model->setQuestions(&questions);
        BookingsView* view = showManager();
        loadNow(*view);
        BookingDetailView* detail = openDetail(*view, u"page:b1"_s);
        QVERIFY(detail);
        const QString asked = u"Delete Booking?|“"_s + detail->title() + u"”|-"_s;
        detail->deleteIt();
        detail->setTell(false);
        detail->deleteIt();
        QTRY_COMPARE(questions.texts, (QStringList { asked, asked }));
        m_model->setQuestions(&m_questions);
    }

    // A resource booking: its facts and clashes (a clash that can't be read is
    // left out), "Decline" for someone else's pencilled booking, a state change.
    void resourceDetail()
    {
        BookingsView* view = showManager();
        loadNow(*view);
        BookingDetailView* detail = openDetail(*view, u"resource:r1"_s);
        QVERIFY(detail);
        QVERIFY(!detail->deleteButton());
        QCOMPARE(detail->cancelTitle(), u"Decline"_s);
        QVERIFY(detail->clashList());
        QTRY_COMPARE(detail->clashList()->lines(), QStringList { u"— · 09:30–10:30 · Disputable"_s });
        QCOMPARE(detail->rows().at(3), std::pair(u"Resource"_s, u"Room 4"_s));
        QVERIFY(!detail->stateMenu()->isDisabled());
        m_env.settle();
        Artefacts::keep(m_host->grab().toImage(), u"bookings-resource-detail-light.png"_s);
        ColorScheme::setDark(m_host.get(), true);
        m_env.settle();
        Artefacts::keep(m_host->grab().toImage(), u"bookings-resource-detail-dark.png"_s);

        // The same state again sends nothing; another one is saved and re-read.
        detail->chooseState(u"pencilled"_s);
        detail->chooseState(u"tentative"_s);
        m_env.settle();
        QCOMPARE(patches(u"resources/room/bookings/r1"_s), 0);
        Q_EMIT detail->stateMenu()->chosen(u"confirmed"_s);
        QTRY_COMPARE(detail->booking().state(), u"confirmed"_s);
        QCOMPARE(detail->cancelTitle(), u"Cancel booking"_s);
        QCOMPARE(detail->historyLines().first(), u"Confirmed · Demo"_s);
    }

    // Bookings of two resources may share an id: the detail opened for the
    // second is the second's own, and a change made there goes to it.
    void detailOfEachResourcesBooking()
    {
        const QDate day(2026, 12, 19);
        m_bookings->workspaces.addBooking(u"press"_s,
            QJsonObject { { u"id"_s, u"r1"_s }, { u"who"_s, u"Ada"_s }, { u"start"_s, iso(localAt(day, 11)) },
                { u"end"_s, iso(localAt(day, 12)) }, { u"state"_s, u"pencilled"_s } });
        BookingsView* view = showManager();
        loadNow(*view);
        const auto open = [&](const QString& resource) -> BookingDetailView* {
            for (const ManagedBooking& booking : view->finder().found())
                if (booking.resource() && booking.resource()->id == u"r1"_s
                    && booking.resource()->resourceId == resource)
                    view->finder().setOpened(booking);
            return view->detail();
        };
        BookingDetailView* first = open(u"room"_s);
        QVERIFY(first);
        QTRY_VERIFY(!first->history().isEmpty());
        QCOMPARE(first->title(), u"Kai"_s);
        BookingDetailView* second = open(u"press"_s);
        QVERIFY(second);
        QCOMPARE(second->booking().resource()->resourceId, std::optional(u"press"_s));
        QCOMPARE(second->title(), u"Ada"_s);
        second->saveNotes(u"Bring the key"_s);
        QTRY_COMPARE(patches(u"resources/press/bookings/r1"_s), 1);
        QCOMPARE(patches(u"resources/room/bookings/r1"_s), 0);
        QTRY_COMPARE(
            m_bookings->workspaces.booking(u"press"_s, u"r1"_s).value(u"notes"_s).toString(), u"Bring the key"_s);
        QVERIFY(!m_bookings->workspaces.booking(u"room"_s, u"r1"_s).contains(u"notes"_s));
    }

    // A clash id whose booking can't be read is left out; the others keep their order.
    void clashListSkipsFailures()
    {
        m_bookings->workspaces.addBooking(u"room"_s,
            QJsonObject { { u"id"_s, u"r3"_s }, { u"who"_s, u""_s },
                { u"start"_s, iso(localAt(QDate(2026, 12, 18), 9, 45)) },
                { u"end"_s, iso(localAt(QDate(2026, 12, 18), 11)) }, { u"state"_s, u"confirmed"_s } });
        m_server.failNextTo(u"GET"_s, FakeServer::adminPath(u"resources/room/bookings/r2"_s),
            FakeServer::Reply::error(500, u"Down."_s));
        ClashList list(u"room"_s, { u"r2"_s, u"gone"_s, u"r3"_s });
        m_host->layout()->addWidget(&list);
        m_host->show();
        QTRY_COMPARE(list.lines(), QStringList { u" · 09:45–11:00 · Confirmed"_s });
        list.setParent(nullptr);
    }

    // Display gates, the server decides: a change the server refuses shows its
    // message below the card, and the re-read shows the server's copy.
    void refusedChange()
    {
        m_bookings->workspaces.setOwned(u"press"_s, false);
        BookingsView* view = showManager();
        loadNow(*view);
        BookingDetailView* detail = openDetail(*view, u"resource:p1"_s);
        QVERIFY(detail);
        // Permissions without "decide": the state menu is greyed out.
        QVERIFY(detail->stateMenu()->isDisabled());
        detail->notesArea()->editor()->setFocus();
        detail->saveNotes(u"Mine now"_s);
        QTRY_VERIFY(!detail->busy());
        QCOMPARE(detail->error(), u"Only an owner can change this."_s);
        QVERIFY(!detail->booking().resource()->notes);
        QVERIFY(!m_bookings->workspaces.booking(u"press"_s, u"p1"_s).contains(u"notes"_s));
    }

    // Without a connection the cancel asks nothing and sends nothing.
    void cancelWithoutConnection()
    {
        m_model->setConnection(std::nullopt);
        ResourceBooking booking;
        booking.id = u"r1"_s;
        booking.resourceId = u"room"_s;
        booking.state = BookingState::Pencilled;
        BookingDetailView detail(ManagedBooking(booking), {});
        m_host->layout()->addWidget(&detail);
        m_host->show();
        m_questions.fallback = u"Decline"_s;
        detail.cancelIt();
        m_env.settle();
        QVERIFY(m_questions.asked.isEmpty());
        detail.setParent(nullptr);
    }

    // The detail's booking is the scope's it was opened in: once the model
    // moved to another account, the read on its way is dropped and nothing
    // more is asked or sent, to either account.
    void detailEndsWithItsScope()
    {
        BookingsView* view = showManager();
        loadNow(*view);
        const QString read = FakeServer::adminPath(u"bookings/b1"_s);
        m_server.holdNext(read);
        for (const ManagedBooking& booking : view->finder().found())
            if (booking.id() == u"page:b1"_s)
                view->finder().setOpened(booking);
        BookingDetailView* detail = view->detail();
        QVERIFY(detail);
        QTRY_COMPARE(m_server.held(read), 1);

        Connection other = connectionTo(m_server);
        other.key = u"another-key"_s;
        m_model->setConnection(other);
        m_server.clearRequests();
        m_server.release(read);
        m_env.settle();
        QVERIFY(detail->history().isEmpty());
        QVERIFY(!detail->error());

        m_questions.fallback = u"Delete"_s;
        detail->confirm();
        detail->saveNotes(u"Late"_s);
        detail->deleteIt();
        m_env.settle();
        QVERIFY(!detail->busy());
        QVERIFY(m_questions.asked.isEmpty());
        for (const FakeServer::Request& request : m_server.requests())
            QVERIFY2(request.method == u"GET"_s, qPrintable(request.path));
        QVERIFY(m_server.requestsTo(read).isEmpty());
    }

    // A change or a deletion whose scope ends while its answer is on its way
    // leaves the detail free again, though nothing after the request runs.
    void detailFreedWhenItsScopeEnds_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("path");
        QTest::newRow("change") << false << u"bookings/b1/confirm"_s;
        QTest::newRow("deletion") << true << u"bookings/b1"_s;
    }

    void detailFreedWhenItsScopeEnds()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, path);
        Booking booking;
        booking.id = u"b1"_s;
        booking.status = u"pending"_s;
        BookingDetailView detail(ManagedBooking(booking), {});
        m_host->layout()->addWidget(&detail);
        m_host->show();
        QTRY_VERIFY(!detail.history().isEmpty());
        const QString held = FakeServer::adminPath(path);
        m_server.holdNext(held);
        m_questions.answers = { u"Delete"_s };
        if (deleting)
            detail.deleteIt();
        else
            detail.confirm();
        QTRY_COMPARE(m_server.held(held), 1);
        QVERIFY(detail.busy());

        QCOMPARE(m_server.release(held), 1);
        Connection other = connectionTo(m_server);
        other.key = u"another-key"_s;
        m_model->setConnection(other);
        QTRY_VERIFY(!detail.busy());
        m_env.settle();
        QVERIFY(!detail.error());
        detail.setParent(nullptr);
    }

    // Notes typed when the detail goes away with the area focused still reach
    // the server, also when a switch to another account took it away: then
    // with the key they were typed under, and a refusal is told to that
    // account when it is shown again, not to the next one.
    void notesKeptWhenTheDetailCloses_data()
    {
        QTest::addColumn<bool>("switched");
        QTest::addColumn<bool>("refused");
        QTest::newRow("closed") << false << false;
        QTest::newRow("closed by a switch") << true << false;
        QTest::newRow("closed by a switch, refused") << true << true;
    }
    void notesKeptWhenTheDetailCloses()
    {
        QFETCH(bool, switched);
        QFETCH(bool, refused);
        BookingsView* view = showManager();
        loadNow(*view);
        BookingDetailView* detail = openDetail(*view, u"page:b1"_s);
        QVERIFY(detail);
        const std::optional<Connection> first = m_model->connection();
        QVERIFY(first);
        QPlainTextEdit* editor = detail->notesArea()->editor();
        editor->setFocus();
        editor->setPlainText(u"Call first"_s);
        const QString notes = FakeServer::adminPath(u"bookings/b1"_s);
        if (refused)
            m_server.failNextTo(u"PATCH"_s, notes, FakeServer::Reply::error(422, u"Notes are closed"_s));
        m_server.clearRequests();
        if (switched) {
            Connection other = *first;
            other.key = u"another-key"_s;
            m_model->setConnection(other);
        }
        delete view;
        if (!refused) {
            QTRY_COMPARE(m_bookings->pages.booking(u"b1"_s).value(u"hostNotes"_s).toString(), u"Call first"_s);
        } else {
            QTRY_VERIFY(patches(u"bookings/b1"_s) == 1);
            m_env.settle();
            // Not the next account's to hear.
            QVERIFY(!m_model->error() || !m_model->error()->contains(u"Notes are closed"_s));
            m_model->setConnection(*first);
            m_env.clock->advance(std::chrono::seconds(1));
            QTRY_VERIFY(m_model->error() && m_model->error()->contains(u"Notes are closed"_s));
        }
        QCOMPARE(patches(u"bookings/b1"_s), 1);
        for (const FakeServer::Request& request : m_server.requestsTo(notes))
            if (request.method == u"PATCH"_s)
                QCOMPARE(request.header("authorization"), "Bearer " + first->key.toUtf8());
    }
};

TOLVA_TEST_MAIN(TestBookingsView)
#include "tst_BookingsView.moc"
