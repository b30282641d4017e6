// The links page and its cards over a model and the test server: the menus
// as data, what their items send, the questions before deleting, the
// switches, the chips, the card's menu on either click, the reveal of a
// link, and the sheet host with its header.
#include "ModelServerSupport.h"
#include "TestMain.h"

#include "app/sheets/ChipButton.h"
#include "app/sheets/LinkCard.h"
#include "app/sheets/LinkChip.h"
#include "app/sheets/LinkGroup.h"
#include "app/sheets/LinksSheet.h"
#include "app/sheets/PageCard.h"
#include "app/sheets/PollCard.h"
#include "app/sheets/PrivateLinkCard.h"
#include "app/sheets/SheetHeader.h"
#include "app/sheets/SheetView.h"
#include "model/polls/NewPollQuestion.h"
#include "model/polls/PollsSection.h"
#include "model/range/RangePanelSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"
#include "ui/controls/EditorHeader.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaListItemCard.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/style/Animator.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Shake.h"
#include "ui/style/ViewEffect.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The path joins the ids that structureWith and pageWith give by default, s1 and p1. Changing
// either default without this constant breaks the rows that expect a request to this path.
const QString kPage = FakeServer::adminPath(u"structures/s1/pages/p1"_s);

// The two optionals keep "absent" apart from an empty list or a false, because the menu treats an
// absent listed flag as listed. Passing {} for either gives the absent state, which openLink uses
// to reach the third argument.
AdminPage pageWith(std::optional<QList<AdminPage::LengthURL>> lengthUrls = std::nullopt,
    std::optional<bool> listed = std::nullopt, const QString& url = u"https://example.org/intro"_s)
{
    AdminPage page;
    page.id = u"p1"_s;
    page.slug = u"intro"_s;
    page.title = u"Intro call"_s;
    page.lengths = { Length::ofMinutes(30) };
    page.url = url;
    page.lengthUrls = std::move(lengthUrls);
    page.listed = listed;
    return page;
}

// The status is live, so cards built from it look on unless a test changes it. The menus quote
// name, "Intro calls", and not eventName, "Intro". A second structure in the same model needs its
// own id.
Structure structureWith(const QList<AdminPage>& pages, const QString& id = u"s1"_s)
{
    Structure structure;
    structure.id = id;
    structure.status = u"live"_s;
    structure.name = u"Intro calls"_s;
    structure.eventName = u"Intro"_s;
    structure.color = u"#8b5cf6"_s;
    structure.pages = pages;
    return structure;
}

// The booking type id is the default id of structureWith, so the poll finds its availability once
// fill() has put that structure in the model. A null shareUrl stands for a poll without a link.
Poll pollWith(const QString& id, const QString& status = u"open"_s,
    const std::optional<QString>& shareUrl = u"https://example.org/poll/coffee"_s)
{
    Poll poll;
    poll.id = id;
    poll.title = u"Coffee chat"_s;
    poll.status = status;
    poll.bookingType.id = u"s1"_s;
    poll.shareUrl = shareUrl;
    return poll;
}

// The window lasts two hours and starts the given number of days from ModelEnvironment::start().
// With -3 it is over well before that moment, with 1 it lies a day ahead. The creation time, 400
// days back, precedes the window for each value used here.
PrivateLink linkWith(const QString& token, int days, const QString& url = u"https://example.org/p/tok"_s)
{
    PrivateLink link;
    link.token = token;
    link.structureId = u"s1"_s;
    link.pageId = u"p1"_s;
    link.pageTitle = u"Intro call"_s;
    link.pageSlug = u"intro"_s;
    link.length = Length::ofMinutes(30);
    link.from = ModelEnvironment::start().addDays(days);
    link.to = link.from.addSecs(7200);
    link.url = url;
    link.createdAt = ModelEnvironment::start().addDays(-400);
    return link;
}

QStringList titlesOf(const LinkMenu& menu)
{
    QStringList titles;
    // The titles are read after linkmenu::shown has picked the items, so a missing title means
    // that the item is hidden. Separators become dashes to keep the grouping in the comparison,
    // and adjacent ones are not merged.
    for (const LinkMenuItem& item : linkmenu::shown(menu))
        titles.append(item.isSeparator() ? u"-"_s : item.title);
    return titles;
}

// Gives the same form as the overload for LinkMenu, dashes included, so that an open menu can be
// compared directly with the data it was built from.
QStringList titlesOf(const QMenu* menu)
{
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles.append(action->isSeparator() ? u"-"_s : action->text());
    return titles;
}

// Counts the questions and never calls the function it is handed, so a click on the add button
// ends here and no poll is created.
class RecordedPollQuestion : public NewPollQuestion {
public:
    int asked = 0;
    void ask(const QString&, int, std::function<void(QString, int)>) override { ++asked; }
};

} // namespace

// Each test function, or each of its data rows, works on a new model and a new host widget. Model
// calls reach the fake server asynchronously, so expected requests are awaited with the QTRY
// macros, while immediate effects such as the toast are compared at once.
class TestLinksSheet : public ServerModelSuite {
    Q_OBJECT

private:
    std::unique_ptr<CalendarModel> m_model;
    std::unique_ptr<QWidget> m_host;
    ScriptedQuestions m_questions;
    FakeWindow m_window;
    RecordedPollQuestion m_pollQuestion;
    QStringList m_copied;

    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        // Without animations the cards take their final opacity and grey at once, which lets
        // offLookGreysTheCard compare exact values with no waiting. Only reveal turns them on
        // again.
        Animator::setAnimationsEnabled(false);
        // The fakes are reset by assignment and keep their addresses. The model receives pointers
        // to these members, so they must stay in place for as long as it lives.
        m_questions = ScriptedQuestions();
        m_window = FakeWindow();
        m_pollQuestion = RecordedPollQuestion();
        m_copied.clear();
        // Copied text lands in m_copied instead of the system clipboard. The function captures
        // this suite, which is why cleanup() takes it out again.
        Pasteboard::install([this](const QString& text) { m_copied.append(text); });
        m_model = std::make_unique<CalendarModel>();
        m_model->setQuestions(&m_questions);
        m_model->setWindow(&m_window);
        m_model->polls().setNewPollQuestion(&m_pollQuestion);
        m_model->setConnection(connectionTo(m_server));
        m_host = std::make_unique<QWidget>();
        // The layout belongs to the host, and a widget added to it becomes a child of the host.
        // That is why the tests create cards with a plain new and never delete them.
        new QVBoxLayout(m_host.get());
        m_host->resize(660, 500);
        m_env.settle();
        // Connecting may cause requests of its own. They are given time to finish and are then
        // forgotten, so that a test counts only what it caused itself.
        m_server.clearRequests();
    }

    /// The model's structures, polls and private links, as if loaded.
    void fill(
        const QList<Structure>& structures, const QList<Poll>& polls = {}, const QList<PrivateLink>& privateLinks = {})
    {
        // The polls and private links are replaced on each call too, also when their arguments are
        // left out: a second fill() with structures alone empties both lists.
        Overview overview;
        overview.timezone = u"Europe/Berlin"_s;
        overview.sites = structures;
        m_model->setOverview(overview);
        m_model->polls().setPolls(polls);
        m_model->structures().setPrivateLinks(privateLinks);
    }

    LinksSheet* showSheet()
    {
        auto* sheet = new LinksSheet(*m_model);
        m_host->layout()->addWidget(sheet);
        m_host->show();
        QApplication::setActiveWindow(m_host.get());
        // QVERIFY returns from the enclosing function without a value, which does not compile in
        // one that returns a pointer. The lambda gives it a void function to leave. A failure is
        // still recorded, but the sheet is returned all the same.
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_host.get())); }();
        return sheet;
    }

    // Leaves out the GET requests, as the model may read at moments a test does not control. The
    // list is built anew on each call, so QTRY_COMPARE(writes().size(), 1) sees requests that
    // arrive while it waits.
    QList<FakeServer::Request> writes() const
    {
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method != u"GET"_s)
                found.append(request);
        return found;
    }

    QJsonObject bodyOf(const FakeServer::Request& request) const
    {
        // A body that is empty or not a JSON object gives an empty object here, so comparing with
        // an empty object cannot tell these cases apart.
        return QJsonDocument::fromJson(request.body).object();
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and data row, also when a check has failed and
    // returned early, so no test needs to restore anything itself.
    void cleanup()
    {
        // The host goes first, because its sheets and cards were made with a reference to the
        // model and must not outlive it.
        m_host.reset();
        m_model.reset();
        Pasteboard::install(nullptr);
        // The clock and the animation switch are shared by the whole process. Left as reveal sets
        // them, they would carry over into the tests that follow.
        FrameClock::shared().setManual(false);
        Animator::setAnimationsEnabled(true);
    }

    void pageMenu_data()
    {
        QTest::addColumn<std::optional<QList<AdminPage::LengthURL>>>("lengthUrls");
        QTest::addColumn<std::optional<bool>>("listed");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<bool>("sendsListed");
        QTest::addColumn<QString>("stepName");

        // Only the copy and poll items between head and tail depend on the number of length links,
        // so the rows share these two lists and vary the middle.
        const QStringList head { u"Edit bookable slots \u201cIntro call\u201d\u2026"_s,
            u"Go to availability \u201cIntro calls\u201d"_s, u"-"_s, u"Open booking link"_s };
        const QStringList tail { u"Duplicate"_s, u"-"_s, u"Show on booking page"_s, u"-"_s, u"Archive"_s,
            u"Delete Link"_s };
        const QStringList single = head + QStringList { u"Copy link"_s, u"-"_s, u"Create poll"_s } + tail;
        // An absent listed flag counts as listed: the item shows a check mark, the click sends
        // false and the undo step is named for hiding.
        QTest::newRow("no length links, listed absent")
            << std::optional<QList<AdminPage::LengthURL>>() << std::optional<bool>() << single
            << QStringList { u"https://example.org/intro"_s } << false << u"Hide Bookable Slots"_s;
        // A single length link changes nothing in the menu. There is one "Copy link", and it
        // copies the page's own address, not the i30 address of that length.
        QTest::newRow("one length link, not listed")
            << std::optional(QList<AdminPage::LengthURL> { { Length::ofMinutes(30), u"https://example.org/i30"_s } })
            << std::optional(false) << single << QStringList { u"https://example.org/intro"_s } << true
            << u"Show Bookable Slots"_s;
        // From two length links on, each length gets its own copy and poll item, named after it,
        // and the plain "Copy link" is gone. The copies then hold i30 and iw, in menu order, and
        // not the page's address.
        QTest::newRow("two length links") << std::optional(QList<AdminPage::LengthURL> {
            { Length::ofMinutes(30), u"https://example.org/i30"_s }, { Length::whole(), u"https://example.org/iw"_s } })
                                          << std::optional(true)
                                          << head
                + QStringList { u"Copy 30m link"_s, u"Copy whole slot link"_s, u"-"_s, u"Create 30m poll"_s,
                      u"Create whole slot poll"_s }
                + tail << QStringList { u"https://example.org/i30"_s, u"https://example.org/iw"_s }
                                          << false << u"Hide Bookable Slots"_s;
    }
    void pageMenu()
    {
        QFETCH(std::optional<QList<AdminPage::LengthURL>>, lengthUrls);
        QFETCH(std::optional<bool>, listed);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, copies);
        QFETCH(bool, sendsListed);
        QFETCH(QString, stepName);
        const AdminPage page = pageWith(lengthUrls, listed);
        const Structure structure = structureWith({ page });
        const LinkMenu menu = PageCard::menu(*m_model, structure, page);
        QCOMPARE(titlesOf(menu), titles);

        // Runs each copy item in the order shown, so m_copied checks both which address an item
        // copies and the order of the items.
        for (const LinkMenuItem& item : linkmenu::shown(menu))
            if (item.title.startsWith(u"Copy"_s))
                item.action();
        QCOMPARE(m_copied, copies);
        QCOMPARE(m_model->toast(), std::optional(u"Link Copied"_s));

        const std::optional<LinkMenuItem> show = linkmenu::item(menu, u"Show on booking page"_s);
        // This asks whether the item has a check state at all, not whether it is checked. The
        // state is optional, and the next comparison reads its value.
        QVERIFY(show && show->checked);
        QCOMPARE(*show->checked, listed.value_or(true));
        show->action();
        // The item sends the opposite of what it shows. With listed false the mark is off and the
        // body is {"listed": true}; with true or absent it is {"listed": false}.
        QTRY_COMPARE(writes().size(), 1);
        QCOMPARE(writes().first().method, u"PATCH"_s);
        QCOMPARE(writes().first().path, kPage);
        QCOMPARE(bodyOf(writes().first()), (QJsonObject { { u"listed"_s, sendsListed } }));
        // The undo step is awaited on its own, since the stack may still be empty when the request
        // has already reached the server.
        QTRY_VERIFY(!m_model->undoHistory().undoStack().isEmpty());
        QCOMPARE(m_model->undoHistory().undoStack().last().name, stepName);
    }

    // Archiving goes straight to the server and leaves an undo step, unlike deleting, which asks
    // first. The list of questions is read only after the request has arrived, when a question put
    // before it would already be recorded.
    void archiveAsksNothing()
    {
        const AdminPage page = pageWith();
        const LinkMenu menu = PageCard::menu(*m_model, structureWith({ page }), page);
        linkmenu::item(menu, u"Archive"_s)->action();
        QTRY_COMPARE(writes().size(), 1);
        QVERIFY(m_questions.asked.isEmpty());
        QCOMPARE(bodyOf(writes().first()), (QJsonObject { { u"archived"_s, true } }));
        QTRY_VERIFY(!m_model->undoHistory().undoStack().isEmpty());
        QCOMPARE(m_model->undoHistory().undoStack().last().name, u"Archive Bookable Slots"_s);
    }

    void deleteAsksFirst_data()
    {
        // An empty "deleted" column means that no request may be sent. A null answer stands for a
        // question closed without choosing a button, which must have the same effect as Cancel.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("deleted");
        const QString page = FakeServer::adminPath(u"structures/s1/pages/p1"_s);
        const QString poll = FakeServer::adminPath(u"polls/coffee"_s);
        QTest::newRow("page, Delete") << u"page"_s << u"Delete"_s << page;
        QTest::newRow("page, Cancel") << u"page"_s << u"Cancel"_s << QString();
        QTest::newRow("page, dismissed") << u"page"_s << QString() << QString();
        QTest::newRow("poll, Delete") << u"poll"_s << u"Delete"_s << poll;
        QTest::newRow("poll, Cancel") << u"poll"_s << u"Cancel"_s << QString();
        QTest::newRow("poll, dismissed") << u"poll"_s << QString() << QString();
    }
    void deleteAsksFirst()
    {
        QFETCH(QString, card);
        QFETCH(QString, answer);
        QFETCH(QString, deleted);
        // The answer has to be in place before the item runs, because the question takes it from
        // this script.
        m_questions.answers = { answer };
        const AdminPage page = pageWith();
        const LinkMenu menu = card == u"page"_s ? PageCard::menu(*m_model, structureWith({ page }), page)
                                                : PollCard::menu(*m_model, pollWith(u"coffee"_s));
        linkmenu::item(menu, card == u"page"_s ? u"Delete Link"_s : u"Delete Poll"_s)->action();
        QTRY_COMPARE(m_questions.asked.size(), 1);
        const ScriptedQuestions::Asked asked = m_questions.asked.first();
        QCOMPARE(asked.buttons, (QStringList { u"Cancel"_s, u"Delete"_s }));
        if (card == u"page"_s) {
            QCOMPARE(asked.title, u"Delete Link?"_s);
            QCOMPARE(asked.message, u"Links cannot be recovered once deleted"_s);
        } else {
            QCOMPARE(asked.title, u"Delete Poll?"_s);
        }
        if (deleted.isEmpty()) {
            // Right after the answer the list of writes would be empty in any case. Only after
            // this wait does an empty list show that nothing was sent.
            settle();
            QCOMPARE(writes().size(), 0);
        } else {
            QTRY_COMPARE(writes().size(), 1);
            QCOMPARE(writes().first().method, u"DELETE"_s);
            QCOMPARE(writes().first().path, deleted);
        }
    }

    void openLink_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        // Seven addresses for each of three cards make 21 rows, named like "page, https". The
        // cards must agree on one rule: https opens for any host, http only on this machine, and
        // anything else does not open.
        for (const QString& card : { u"page"_s, u"poll"_s, u"private"_s }) {
            const auto row = [&](const char* name, const QString& address, bool opens) {
                // addRow builds the name from a printf format, so qPrintable is needed to hand the
                // QString over as plain characters.
                QTest::addRow("%s, %s", qPrintable(card), name) << card << address << opens;
            };
            row("https", u"https://example.org/book/intro"_s, true);
            row("http on this machine", u"http://127.0.0.1:8080/book/intro"_s, true);
            row("http elsewhere", u"http://example.org/book/intro"_s, false);
            row("a script", u"javascript:alert(1)"_s, false);
            row("a file", u"file:///etc/passwd"_s, false);
            row("another scheme", u"tolva://day/2026-12-16"_s, false);
            row("no address", u"not an address"_s, false);
        }
    }
    void openLink()
    {
        QFETCH(QString, card);
        QFETCH(QString, address);
        QFETCH(bool, opens);
        LinkMenu menu;
        QString title = u"Open booking link"_s;
        if (card == u"page"_s) {
            // The page carries no length links, so its menu has the single "Copy link" item that
            // the end of this test looks up.
            const AdminPage page = pageWith({}, {}, address);
            menu = PageCard::menu(*m_model, structureWith({ page }), page);
        } else if (card == u"poll"_s) {
            menu = PollCard::menu(*m_model, pollWith(u"coffee"_s, u"open"_s, address));
            title = u"Open poll link"_s;
        } else {
            menu = PrivateLinkCard::menu(*m_model, linkWith(u"tok"_s, 1, address));
        }
        const std::optional<LinkMenuItem> open = linkmenu::item(menu, title);
        QVERIFY(open);
        QCOMPARE(open->enabled, opens);
        // The action is run even when the item is disabled, so a refused address must stay closed
        // in the action as well and not only through the greyed item. An empty std::function would
        // throw when called, hence the check.
        if (open->action)
            open->action();
        QCOMPARE(m_window.opened, opens ? QList<QUrl> { QUrl(address) } : QList<QUrl>());
        // Copying is the same for every address.
        linkmenu::item(menu, u"Copy link"_s)->action();
        QCOMPARE(m_copied, QStringList { address });
        QCOMPARE(m_model->toast(), std::optional(card == u"private"_s ? u"Link copied"_s : u"Link Copied"_s));
    }

    // The items between the separators come and go with the poll's data. Without a link and an
    // availability both groups shrink, which leaves the two dashes side by side. The second half
    // adds both and gets the three missing items back, while the poll stays closed.
    void pollMenuWithoutLinkOrAvailability()
    {
        Poll poll = pollWith(u"coffee"_s, u"closed"_s, std::nullopt);
        poll.bookingType.id = u"quick-poll"_s;
        QCOMPARE(
            titlesOf(PollCard::menu(*m_model, poll)), (QStringList { u"Setup"_s, u"-"_s, u"-"_s, u"Delete Poll"_s }));
        // The poll holds only the id of its availability. The name in "Go to availability" comes
        // from the model, so the structure has to be loaded before the menu is built.
        fill({ structureWith({ pageWith() }) });
        poll.bookingType.id = u"s1"_s;
        poll.shareUrl = u"https://example.org/poll/coffee"_s;
        QCOMPARE(titlesOf(PollCard::menu(*m_model, poll)),
            (QStringList { u"Setup"_s, u"Go to availability \u201cIntro calls\u201d"_s, u"-"_s, u"Open poll link"_s,
                u"Copy link"_s, u"-"_s, u"Delete Poll"_s }));
    }

    void switches_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("wasOn");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        // The switch shows the opposite of the field it writes: turning it off sends off as true.
        // A poll has no such field, and its switch calls one of two addresses, close or reopen.
        QTest::newRow("page off") << u"page"_s << true << u"PATCH"_s << kPage << QJsonObject { { u"off"_s, true } };
        QTest::newRow("page on") << u"page"_s << false << u"PATCH"_s << kPage << QJsonObject { { u"off"_s, false } };
        QTest::newRow("poll closed") << u"poll"_s << true << u"POST"_s << FakeServer::adminPath(u"polls/coffee/close"_s)
                                     << QJsonObject();
        QTest::newRow("poll reopened") << u"poll"_s << false << u"POST"_s
                                       << FakeServer::adminPath(u"polls/coffee/reopen"_s) << QJsonObject();
    }
    void switches()
    {
        QFETCH(QString, card);
        QFETCH(bool, wasOn);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        AdminPage page = pageWith();
        // The flag stays untouched for a page that is on, so these rows also show that a page
        // without it counts as on.
        if (!wasOn)
            page.off = true;
        const Structure structure = structureWith({ page });
        fill({ structure });
        TolvaSwitch* toggle = nullptr;
        if (card == u"page"_s) {
            auto* made = new PageCard(*m_model, structure, page, std::nullopt);
            m_host->layout()->addWidget(made);
            toggle = made->offSwitch();
            // The grey look is the reverse of the switch here: with wasOn false the card is off.
            // This holds under a live availability; a paused one greys the card whatever the
            // switch shows.
            QCOMPARE(made->card()->off(), !wasOn);
        } else {
            auto* made = new PollCard(*m_model, pollWith(u"coffee"_s, wasOn ? u"open"_s : u"closed"_s));
            m_host->layout()->addWidget(made);
            toggle = made->openSwitch();
            QCOMPARE(made->card()->off(), !wasOn);
        }
        m_host->show();
        QCOMPARE(toggle->isOn(), wasOn);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        QTRY_VERIFY(!writes().isEmpty());
        QCOMPARE(writes().first().method, method);
        QCOMPARE(writes().first().path, path);
        // The poll rows expect no particular body, so theirs is left unchecked.
        if (!body.isEmpty())
            QCOMPARE(bodyOf(writes().first()), body);
    }

    void switchFallsBackWhenRefused_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("page") << u"page"_s << u"PATCH"_s << kPage;
        QTest::newRow("poll") << u"poll"_s << u"POST"_s << FakeServer::adminPath(u"polls/coffee/close"_s);
    }
    void switchFallsBackWhenRefused()
    {
        QFETCH(QString, card);
        QFETCH(QString, method);
        QFETCH(QString, path);
        const AdminPage page = pageWith();
        const Structure structure = structureWith({ page });
        // The poll is put in the model as well as on the card, because the card returns to the
        // state found in the model after a refusal.
        fill({ structure }, { pollWith(u"coffee"_s) });
        TolvaSwitch* toggle = nullptr;
        if (card == u"page"_s) {
            auto* made = new PageCard(*m_model, structure, page, std::nullopt);
            m_host->layout()->addWidget(made);
            toggle = made->offSwitch();
        } else {
            auto* made = new PollCard(*m_model, pollWith(u"coffee"_s));
            m_host->layout()->addWidget(made);
            toggle = made->openSwitch();
        }
        m_host->show();
        // The refusal must be set up before the click and applies to the next request to this path
        // only. A second request would therefore get a normal answer.
        m_server.failNextTo(method, path, FakeServer::Reply::error(500, u"It cannot change now."_s));
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        // No waiting here: the switch has to move at the click, before the server has answered.
        // The refusal then turns it back on.
        QVERIFY(!toggle->isOn());
        QTRY_VERIFY(m_model->error());
        // Nobody hands the card its values again: it goes back to the state
        // the model holds by itself.
        QTRY_VERIFY(toggle->isOn());
        // One request in all: going back to the old state must not count as a new click and send a
        // second change.
        QCOMPARE(m_server.requestsTo(path).size(), 1);
    }

    void offLookGreysTheCard()
    {
        AdminPage page = pageWith();
        // The page itself stays on and only its availability is paused. This separates the two
        // causes of the off look: the card greys, yet its switch keeps showing the page's own
        // state.
        Structure paused = structureWith({ page });
        paused.status = u"paused"_s;
        auto* card = new PageCard(*m_model, paused, page, std::nullopt);
        m_host->layout()->addWidget(card);
        // Off under a paused availability, while its own switch shows on.
        QVERIFY(card->card()->off());
        QVERIFY(card->offSwitch()->isOn());
        QCOMPARE(ViewEffect::on(card->card()->leading())->opacity(), 0.4);
        QCOMPARE(ViewEffect::on(card->card()->ground())->grey(), 1.0);
        // The same card is given a live availability, so the effects must be taken back on
        // existing widgets and not only be right on new ones.
        card->setValues(structureWith({ page }), page, std::nullopt);
        QVERIFY(!card->card()->off());
        QCOMPARE(ViewEffect::on(card->card()->leading())->opacity(), 1.0);
        QCOMPARE(ViewEffect::on(card->card()->ground())->grey(), 0.0);

        // An amount of 1 must leave no colour, so the three channels of a pixel are equal, while
        // the alpha stays 255. An amount of 0 must give the red back unchanged.
        QImage red(2, 1, QImage::Format_ARGB32_Premultiplied);
        red.fill(QColor(220, 30, 30));
        const QImage grey = ViewEffect::greyed(red, 1);
        const QColor drawn = grey.pixelColor(0, 0);
        QCOMPARE(drawn.red(), drawn.green());
        QCOMPARE(drawn.green(), drawn.blue());
        QCOMPARE(drawn.alpha(), 255);
        QCOMPARE(ViewEffect::greyed(red, 0).pixelColor(1, 0), QColor(220, 30, 30));
    }

    void chipCopiesTheWholeAddress()
    {
        const AdminPage page = pageWith();
        // The count of 1 produces the chip "1 slot", in the singular, which the last check of this
        // test looks for.
        auto* card = new PageCard(*m_model, structureWith({ page }), page, SlotCount { 1, std::nullopt });
        m_host->layout()->addWidget(card);
        m_host->show();
        LinkChip* chip = card->findChild<LinkChip*>();
        QVERIFY(chip);
        // Every text of the row gets its natural width on a wide card.
        QTRY_VERIFY(chip->width() > 0);
        for (TolvaLabel* text : card->findChildren<TolvaLabel*>())
            QVERIFY2(text->width() >= text->sizeHint().width(), qPrintable(text->text()));
        // The chips draw their text themselves and do not count as labels. An additional
        // TolvaLabel on the card makes this number wrong.
        QCOMPARE(card->findChildren<TolvaLabel*>().size(), 2); // the title and the lengths
        QCOMPARE(chip->text(), u"/intro"_s);
        QCOMPARE(chip->tip(), std::optional(u"Copy link"_s));
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        QCOMPARE(m_copied, QStringList { u"https://example.org/intro"_s });
        QCOMPARE(m_model->toast(), std::optional(u"Link Copied"_s));
        // A click on a chip opens no menu.
        QVERIFY(!card->card()->shownMenu());
        // A chip without a colour is drawn faded until hovered; one with a colour is not.
        const QList<ChipButton*> chips = card->findChildren<ChipButton*>();
        for (ChipButton* each : chips)
            QCOMPARE(each->inkOpacity() == 1.0, each->color().has_value());
        QVERIFY(std::any_of(chips.begin(), chips.end(), [](ChipButton* c) { return c->text() == u"1 slot"_s; }));
    }

    void bothClicksOpenTheSameMenu()
    {
        const AdminPage page = pageWith();
        fill({ structureWith({ page }) });
        LinksSheet* sheet = showSheet();
        PageCard* card = sheet->pageCard(u"p1"_s);
        QVERIFY(card);
        LinkCard* face = card->card();
        // Beside the texts, before the controls.
        const QPoint at = face->leading()->mapTo(face, QPoint(face->leading()->width() + 4, 4));
        QVERIFY(!face->childAt(at) || !qobject_cast<QAbstractButton*>(face->childAt(at)));
        QTest::mouseClick(face, Qt::LeftButton, {}, at);
        QPointer<QMenu> primary = face->shownMenu();
        QVERIFY(primary);
        const QStringList titles = titlesOf(primary);
        QCOMPARE(titles, titlesOf(PageCard::menu(*m_model, structureWith({ page }), page)));
        const QPoint primaryAt = face->shownAt();
        QCOMPARE(primaryAt, face->mapToGlobal(at));
        primary->close();
        // The QPointer turns null when the menu is deleted, so this waits until the first menu is
        // really gone before the next click.
        QTRY_VERIFY(!primary);
        // A click opens the menu only while a window is active, as the end of this test shows, so
        // the host is made active again after each popup.
        QApplication::setActiveWindow(m_host.get());
        QTRY_VERIFY(QApplication::activeWindow());

        // The event is sent straight to the card with the same point in local and global
        // coordinates. The menu must have the same items and open at the same place as after the
        // left click.
        QContextMenuEvent secondary(QContextMenuEvent::Mouse, at, face->mapToGlobal(at));
        QApplication::sendEvent(face, &secondary);
        QPointer<QMenu> second = face->shownMenu();
        QVERIFY(second);
        QCOMPARE(titlesOf(second), titles);
        QCOMPARE(face->shownAt(), primaryAt);
        second->close();
        QTRY_VERIFY(!second);

        // A secondary click through the window, as the desktop sends it.
        QApplication::setActiveWindow(m_host.get());
        QTRY_VERIFY(QApplication::activeWindow());
        // Here the click goes to the native window in the host's coordinates, so Qt has to find
        // the widget and create the context menu event itself.
        QTest::mouseClick(m_host->windowHandle(), Qt::RightButton, {}, face->mapTo(m_host.get(), at));
        QPointer<QMenu> third = face->shownMenu();
        // The assignment inside the macro is intended: each attempt reads the shown menu again, as
        // it may open only after events have been handled.
        QTRY_VERIFY(third = face->shownMenu());
        QCOMPARE(titlesOf(third), titles);
        third->close();
        QTRY_VERIFY(!third);

        // Without an active window a click does nothing.
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!QApplication::activeWindow());
        QTest::mouseClick(face, Qt::LeftButton, {}, at);
        QVERIFY(!face->shownMenu());
    }

    void groups()
    {
        Structure divided = structureWith({ pageWith() });
        Structure whole = structureWith({}, u"s2"_s);
        // The mode decides the group: manual puts the pages under "Whole", and auto puts them with
        // the divided ones, which is tried further down.
        whole.mode = u"manual"_s;
        AdminPage workshop = pageWith();
        // pageWith gives every page the id p1. The second page needs its own id, because the sheet
        // looks its cards up by page id.
        workshop.id = u"w1"_s;
        workshop.slug = u"workshop"_s;
        whole.pages = { workshop };
        fill({ divided, whole }, {}, { linkWith(u"ended"_s, -3) });
        LinksSheet* sheet = showSheet();
        QVERIFY(sheet->dividedGroup()->isVisible());
        QVERIFY(sheet->wholeGroup()->isVisible());
        QCOMPARE(sheet->wholeGroup()->header()->titleLabel()->text(), u"Whole"_s);
        // No polls: the group still shows with its text, which has no action;
        // its add button makes a poll.
        QVERIFY(sheet->pollsGroup()->isVisible());
        QVERIFY(sheet->noPolls()->isVisible());
        QCOMPARE(sheet->noPolls()->text(), u"There are currently no open polls, click to create one."_s);
        // Only the presence of a tooltip is checked, not its wording: any text turns into "tip",
        // while an empty tooltip stays empty and fails.
        QCOMPARE(sheet->pollsGroup()->addButton()->toolTip().isEmpty() ? QString() : u"tip"_s, u"tip"_s);
        QTest::mouseClick(sheet->noPolls(), Qt::LeftButton, {}, sheet->noPolls()->rect().center());
        QCOMPARE(m_pollQuestion.asked, 0);
        QTest::mouseClick(
            sheet->pollsGroup()->addButton(), Qt::LeftButton, {}, sheet->pollsGroup()->addButton()->rect().center());
        QCOMPARE(m_pollQuestion.asked, 1);
        // Only ended private links: no group.
        QVERIFY(!sheet->privateGroup()->isVisible());
        QVERIFY(!sheet->dividedGroup()->addButton());

        // Cards stay the same widgets across changes.
        QPointer<PageCard> kept = sheet->pageCard(u"p1"_s);
        m_model->polls().setPolls({ pollWith(u"coffee"_s) });
        m_env.settle();
        QVERIFY(!sheet->noPolls()->isVisible());
        QVERIFY(sheet->pollCard(u"coffee"_s));
        // An entry of the order is the kind, a colon and the page id. It is set while w1 is still
        // in the other group and must hold after the page has moved.
        m_model->structures().setLinksOrder({ u"page:w1"_s });
        m_env.settle();
        QCOMPARE(sheet->pageCard(u"p1"_s), kept.data());
        whole.mode = u"auto"_s;
        // With mode auto the second availability joins the divided group and the whole group
        // disappears. The group then has two cards, with w1 first because of the stored order,
        // although its structure comes second in the list.
        fill({ divided, whole }, {}, {});
        m_env.settle();
        QVERIFY(!sheet->wholeGroup()->isVisible());
        QCOMPARE(sheet->pageCard(u"p1"_s), kept.data());
        QCOMPARE(sheet->dividedGroup()->content()->count(), 2);
        QCOMPARE(sheet->dividedGroup()->content()->itemAt(0)->widget(), sheet->pageCard(u"w1"_s));
    }

    // The test asks for nothing itself: showing the page must make it read the private links and
    // the slot counts. The counts are found by the page's slug, intro, and not by its id.
    void loadsWhileShown()
    {
        fill({ structureWith({ pageWith() }) });
        showSheet();
        QTRY_VERIFY(!m_server.requestsTo(FakeServer::adminPath(u"private-links"_s)).isEmpty());
        QTRY_VERIFY(m_model->structures().slotCounts().contains(u"intro"_s));
    }

    void reveal()
    {
        QList<PrivateLink> privateLinks;
        for (int i = 0; i < 30; ++i)
            privateLinks.append(linkWith(u"tok%1"_s.arg(i), i + 1));
        fill({ structureWith({ pageWith() }) }, {}, privateLinks);
        LinksSheet* sheet = showSheet();
        // The page reads the links again when shown; the server's list is not this test's.
        QTRY_VERIFY(!m_server.requestsTo(FakeServer::adminPath(u"private-links"_s)).isEmpty());
        m_env.settle();
        // The answer to that read would replace the 30 links. It gets time to arrive, and the
        // links are then set again, so that the card looked up below does not vanish in the middle
        // of the test.
        QTest::qWait(100);
        m_model->structures().setPrivateLinks(privateLinks);
        m_env.settle();
        QTRY_VERIFY(sheet->verticalScrollBar()->maximum() > 0);
        // The manual clock comes last, after loading and layout are done. From here the scroll and
        // the shake move only through advance(), whose steps are in seconds, and can be checked at
        // exact times.
        FrameClock::shared().setManual(true);
        Animator::setAnimationsEnabled(true);
        QScrollBar* bar = sheet->verticalScrollBar();
        const QString token = u"tok20"_s;

        QWidget* card = sheet->privateLinkCard(token);
        QVERIFY(card);
        // The card's own shake, watched from before it starts.
        Shake* shake = Shake::of(card);
        // The request reaches the page through the model's linkToShow, which the page empties when
        // it takes it. Because of that the same token can be set again later and still count as a
        // change.
        m_model->rangePanel().showPrivateLink(token);
        m_env.settle();
        // Taken as soon as the change reaches the page.
        QCOMPARE(m_model->linkToShow(), std::optional<QString>());
        FrameClock::shared().advance(0.28);
        QCOMPARE(bar->value(), 0);
        FrameClock::shared().advance(0.14);
        // Scrolling since 0.3 s; no shake before 0.45 s.
        QVERIFY(bar->value() > 0);
        QCOMPARE(shake->shakes(), 0.0);
        // The steps add up from the request: 0.28, 0.42, 0.46 and 0.76 s. The short step to 0.46 s
        // passes the start of the shake, so that the next one of 0.3 s falls within it.
        FrameClock::shared().advance(0.04);
        FrameClock::shared().advance(0.3);
        // The middle of the card is measured in the coordinates of the scrolled content, as is the
        // bar's value. In a viewport 400 high, a card with its middle at 1000 needs the value 800.
        // One pixel is allowed for rounding.
        const int middle = card->mapTo(sheet->widget(), card->rect().center()).y();
        QVERIFY2(std::abs(bar->value() + sheet->viewport()->height() / 2 - middle) <= 1,
            qPrintable(QString::number(bar->value())));
        // The count grows through fractions during a shake and rests on a whole number. At 0.76 s
        // it is between 0 and 1, and at 0.96 s it is exactly 1.
        QVERIFY(shake->shakes() > 0 && shake->shakes() < 1);
        FrameClock::shared().advance(0.2);
        QCOMPARE(shake->shakes(), 1.0);

        // Asked again, the card shakes once more.
        m_model->setLinkToShow(token);
        m_env.settle();
        // The same delay applies again: 0.5 s is just past the start of the shake, and after 0.9 s
        // the count has reached 2.
        FrameClock::shared().advance(0.5);
        QVERIFY(shake->shakes() > 1);
        FrameClock::shared().advance(0.4);
        QCOMPARE(shake->shakes(), 2.0);

        // An identity of no card scrolls nothing and shakes no card, yet is taken.
        const int before = bar->value();
        m_model->setLinkToShow(u"nothing"_s);
        m_env.settle();
        QCOMPARE(m_model->linkToShow(), std::optional<QString>());
        // 0.8 s is well past the start of both the scroll and the shake, so either would show by
        // now if the unknown token had caused it.
        FrameClock::shared().advance(0.8);
        QCOMPARE(bar->value(), before);
        QCOMPARE(shake->shakes(), 2.0);
    }

    void header_data()
    {
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("title and close") << false << false << QStringList { u"Links"_s, u"Close"_s };
        QTest::newRow("everything") << true << true << QStringList { u"Back"_s, u"Links"_s, u"Delete"_s, u"Close"_s };
    }
    void header()
    {
        QFETCH(bool, back);
        QFETCH(bool, remove);
        QFETCH(QStringList, order);
        int closed = 0;
        // An empty std::function means that the header has no such button, while an empty lambda
        // is a function that does nothing and does bring the button.
        auto* header = new SheetHeader(u"Links"_s, back ? [] {} : std::function<void()>(),
            remove ? [] {} : std::function<void()>(), [&closed] { ++closed; });
        m_host->layout()->addWidget(header);
        m_host->show();
        QApplication::setActiveWindow(m_host.get());
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        // From the leading edge.
        QList<std::pair<int, QString>> placed;
        for (TolvaIconButton* button : header->findChildren<TolvaIconButton*>())
            placed.append({ button->mapTo(header, QPoint()).x(), button->toolTip() });
        EditorHeader* title = header->findChild<EditorHeader*>();
        placed.append({ title->titleLabel()->mapTo(header, QPoint()).x(), title->titleLabel()->text() });
        // The pairs sort by their x position first, so the names come out in the order seen on
        // screen, whatever order findChildren returns.
        std::sort(placed.begin(), placed.end());
        QStringList seen;
        for (const auto& [x, name] : placed)
            seen.append(name);
        QCOMPARE(seen, order);
        // The host has no shortcut for Escape here, so the header takes the key and closes. The
        // click on the button must then close a second time.
        QTest::keyClick(m_host.get(), Qt::Key_Escape);
        QCOMPARE(closed, 1);
        QTest::mouseClick(header->closeButton(), Qt::LeftButton, {}, header->closeButton()->rect().center());
        QCOMPARE(closed, 2);
    }

    void headerLeavesEscapeToItsHost()
    {
        int hostClosed = 0;
        int closed = 0;
        // Qt activates neither of two shortcuts that match the same key and reports them as
        // ambiguous. The header must therefore leave Escape alone when its host has a shortcut for
        // it. This one exists before the header is made.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_host.get());
        connect(escape, &QShortcut::activated, this, [&hostClosed] { ++hostClosed; });
        auto* header = new SheetHeader(u"Links"_s, {}, {}, [&closed] { ++closed; });
        m_host->layout()->addWidget(header);
        m_host->show();
        QApplication::setActiveWindow(m_host.get());
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        QVERIFY(!header->takesEscape());
        QTest::keyClick(m_host.get(), Qt::Key_Escape);
        QCOMPARE(hostClosed, 1);
        QCOMPARE(closed, 0);
    }

    void sheetView_data()
    {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("content");
        // Only the links sheet brings content of its own; for the others content() must be null.
        // The sizes are those of the whole view, header included.
        QTest::newRow("links") << Sheet::Links << u"Links"_s << QSize(660, 720) << true;
        QTest::newRow("bookings") << Sheet::Bookings << u"Bookings"_s << QSize(660, 720) << false;
        QTest::newRow("settings") << Sheet::Settings << u"Settings"_s << QSize(420, 780) << false;
        QTest::newRow("configure") << Sheet::Configure << u"Configure"_s << QSize(420, 320) << false;
    }
    void sheetView()
    {
        QFETCH(Sheet, sheet);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        QFETCH(bool, content);
        // The sheet is also set in the model, so that the last check can see the close button
        // clear it.
        m_model->setSheet(sheet);
        auto* view = new SheetView(sheet, *m_model);
        m_host->layout()->addWidget(view);
        m_host->show();
        QCOMPARE(view->header()->title(), title);
        QVERIFY(!view->header()->hasBack());
        QVERIFY(!view->header()->hasDelete());
        // The host starts at 660 by 500 and its layout would stretch or squeeze an ordinary
        // widget. The comparison therefore shows that the view keeps its own size, for example 420
        // by 780.
        QCOMPARE(view->size(), size);
        QCOMPARE(view->content() != nullptr, content);
        for (const bool dark : { true, false }) {
            ColorScheme::setDark(view, dark);
            QCOMPARE(view->ground(), dark ? QColor(u"#242424"_s) : QColor(u"#ffffff"_s));
        }
        QTest::mouseClick(
            view->header()->closeButton(), Qt::LeftButton, {}, view->header()->closeButton()->rect().center());
        QCOMPARE(m_model->sheet(), std::optional<Sheet>());
    }

private:
    // For checks that nothing happens, where there is no result to wait for. The pause of 150 ms
    // gives late events a chance to arrive, and the second settling handles what they set off.
    void settle()
    {
        m_env.settle();
        QTest::qWait(150);
        m_env.settle();
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header; without it the test slots would have no meta-object code.
TOLVA_TEST_MAIN(TestLinksSheet)
#include "tst_LinksSheet.moc"
