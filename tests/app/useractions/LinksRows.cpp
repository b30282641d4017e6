// The links page through the window: the menu key opens it with the demo's
// booking pages, polls and private links; a card's menu opens at the
// pointer; a page's switch turns its slots off on the server; a private
// link asked for is scrolled to and shaken; deleting one asks first. The
// configure sheet's host is pictured too.
#include "UserActionsScene.h"
#include "base/Clock.h"

#include "app/sheets/LinkCard.h"
#include "app/sheets/LinkGroup.h"
#include "app/sheets/LinksSheet.h"
#include "app/sheets/PageCard.h"
#include "app/sheets/PollCard.h"
#include "app/sheets/PrivateLinkCard.h"
#include "app/sheets/SheetHeader.h"
#include "app/sheets/SheetView.h"
#include "model/polls/PollsSection.h"
#include "model/range/RangePanelSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/Shake.h"

#include <QLocale>
#include <QPointer>
#include <QScrollBar>

namespace useractions {

namespace linkspage {

    /// The links page on screen, once it shows.
    LinksSheet* shown(Scene& s)
    {
        for (LinksSheet* sheet : s.window().findChildren<LinksSheet*>())
            if (sheet->isVisible())
                return sheet;
        return nullptr;
    }

    /// Opens the links page with its menu key and waits for the demo's lists.
    LinksSheet* open(Scene& s)
    {
        if (!shown(s))
            s.key(Qt::Key_2, Qt::ControlModifier);
        LinksSheet* sheet = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((sheet = shown(s)), 5'000); }();
        if (!sheet)
            return nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(sheet->privateLinkCard(u"pl-consult"_s), 10'000); }();
        return sheet;
    }

    void close(Scene& s)
    {
        if (shown(s))
            s.key(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().sheet(), 5'000);
        QTRY_VERIFY_WITH_TIMEOUT(!shown(s), 5'000);
    }

    /// A point of the card between its texts and its controls, in the window.
    QPoint freeSpot(Scene& s, LinkCard* card)
    {
        QWidget* leading = card->leading();
        return leading->mapTo(&s.window(), QPoint(leading->width() + 4, leading->height() / 2));
    }

    QStringList cardTitles(const QVBoxLayout* layout)
    {
        QStringList titles;
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            if (auto* page = qobject_cast<PageCard*>(widget))
                titles.append(page->page().title);
            else if (auto* poll = qobject_cast<PollCard*>(widget))
                titles.append(poll->poll().title);
            else if (auto* link = qobject_cast<PrivateLinkCard*>(widget))
                titles.append(link->link().token);
        }
        return titles;
    }

    /// What the rows' clipboard was given last.
    QString& copied()
    {
        static QString text;
        return text;
    }

    /// The server's polls while a row lists none.
    QJsonArray& savedPolls()
    {
        static QJsonArray polls;
        return polls;
    }

    /// Chooses `text` in the open menu with the mouse.
    void choose(const QString& text)
    {
        QMenu* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* item = endtoend::withText(menu->actions(), text);
        QVERIFY2(item, qPrintable(text));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_VERIFY(!menu->isVisible());
    }

} // namespace linkspage

void addLinksRows(const Row& row)
{
    // The menu key opens the page: divided and whole pages in the links
    // order, polls not booked (open first) and private links by their start.
    row(
        "links page lists pages, polls and private links", [](Scene& s) { linkspage::open(s); },
        [](Scene& s) {
            LinksSheet* sheet = linkspage::shown(s);
            QVERIFY(sheet);
            // The page the links order names first; the others in the order of their availabilities.
            QStringList divided = linkspage::cardTitles(sheet->dividedGroup()->content());
            QCOMPARE(divided.value(0), u"Priority consultation"_s);
            const QStringList availabilities = [&] {
                QStringList ids;
                for (const Structure& structure : s.model().structures().list())
                    ids.append(structure.id);
                return ids;
            }();
            QCOMPARE(divided.mid(1),
                availabilities.indexOf(u"intro"_s) < availabilities.indexOf(u"consult"_s)
                    ? (QStringList { u"Intro call"_s, u"Consultation"_s })
                    : (QStringList { u"Consultation"_s, u"Intro call"_s }));
            QCOMPARE(linkspage::cardTitles(sheet->wholeGroup()->content()), QStringList { u"Workshop"_s });
            const QStringList polls = linkspage::cardTitles(sheet->pollsGroup()->content());
            QVERIFY2(polls.indexOf(u"Coffee chat"_s) >= 0
                    && polls.indexOf(u"Coffee chat"_s) < polls.indexOf(u"Project kickoff"_s),
                qPrintable(polls.join(u", "_s)));
            QVERIFY(!polls.contains(u"Board meeting"_s));
            const QStringList privateLinks = linkspage::cardTitles(sheet->privateGroup()->content());
            QCOMPARE(privateLinks.size(), 10);
            QCOMPARE(privateLinks.first(), u"pl-intro"_s);
            QCOMPARE(privateLinks.at(1), u"pl-priority-1"_s);
            QCOMPARE(privateLinks.last(), u"pl-consult"_s);
            // The closed poll takes the off look.
            QVERIFY(sheet->pollCard(u"kickoff"_s)->card()->off());
            // The pages' bookable slots were counted while the page showed.
            QTRY_VERIFY_WITH_TIMEOUT(s.model().structures().slotCounts().contains(u"workshop"_s), 10'000);
            linkspage::close(s);
        });

    // A click on a card beside its texts opens its menu at the pointer;
    // "Copy link" copies the page's whole address.
    row(
        "a link card's menu opens at the pointer",
        [](Scene& s) {
            LinksSheet* sheet = linkspage::open(s);
            QVERIFY(sheet);
            PageCard* card = sheet->pageCard(u"intro-page"_s);
            QVERIFY(card);
            const QPoint at = linkspage::freeSpot(s, card->card());
            s.seenPointer = s.window().mapToGlobal(at);
            Pasteboard::install([](const QString& text) { linkspage::copied() = text; });
            QTest::mouseMove(s.window().windowHandle(), at);
            QTest::mouseClick(s.window().windowHandle(), Qt::LeftButton, {}, at);
        },
        [](Scene& s) {
            QMenu* menu = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            // Popped up at the pointer, wherever the screen lets it sit.
            LinkCard* card = linkspage::shown(s)->pageCard(u"intro-page"_s)->card();
            QCOMPARE(card->shownMenu(), menu);
            QCOMPARE(card->shownAt(), s.seenPointer);
            QVERIFY(menu->geometry().adjusted(-2, -2, 2, 2).contains(s.seenPointer)
                || menu->geometry().adjusted(-2, -2, 2, 2).intersects(QRect(s.seenPointer, QSize(1, 1))));
            QVERIFY(endtoend::withText(menu->actions(), u"Edit bookable slots \u201cIntro call\u201d\u2026"_s));
            linkspage::choose(u"Copy link"_s);
            QTRY_COMPARE_WITH_TIMEOUT(s.model().toast(), std::optional(u"Link Copied"_s), 3'000);
            QCOMPARE(linkspage::copied(), s.server->origin().toString() + u"/book/intro"_s);
            Pasteboard::install(nullptr);
            linkspage::close(s);
        });

    // The page's switch turns its bookable slots off on the server; the card
    // greys out once the model has the server's page again.
    row(
        "switch a booking page off from its card",
        [](Scene& s) {
            LinksSheet* sheet = linkspage::open(s);
            QVERIFY(sheet);
            TolvaSwitch* toggle = sheet->pageCard(u"intro-page"_s)->offSwitch();
            QVERIFY(toggle->isOn());
            s.clickThrough(toggle);
        },
        [](Scene& s) {
            const QString path = u"/api/v1/admin/structures/intro/pages/intro-page"_s;
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(path).isEmpty(), 5'000);
            QCOMPARE(QJsonDocument::fromJson(s.server->requestsTo(path).last().body).object(),
                (QJsonObject { { u"off"_s, true } }));
            LinksSheet* sheet = linkspage::shown(s);
            QTRY_VERIFY_WITH_TIMEOUT(sheet->pageCard(u"intro-page"_s)->card()->off(), 10'000);
            QVERIFY(!sheet->pageCard(u"intro-page"_s)->offSwitch()->isOn());
            // Off pages come after the others of their group.
            QTRY_COMPARE_WITH_TIMEOUT(
                linkspage::cardTitles(sheet->dividedGroup()->content()).last(), u"Intro call"_s, 5'000);
            sheet->verticalScrollBar()->setValue(0);
            s.pictureBothSchemes(u"links-page-off-card"_s);
            // Back on, as the demo had it.
            TolvaSwitch* toggle = sheet->pageCard(u"intro-page"_s)->offSwitch();
            s.clickThrough(toggle);
            QTRY_VERIFY_WITH_TIMEOUT(!linkspage::shown(s)->pageCard(u"intro-page"_s)->card()->off(), 10'000);
            linkspage::close(s);
        });

    // Offline, edits are off: a click on a poll's or a page's switch shows
    // the note, sends nothing, and the switch keeps showing the model's state.
    row(
        "a refused switch keeps the state of its poll or page",
        [](Scene& s) {
            LinksSheet* sheet = linkspage::open(s);
            QVERIFY(sheet);
            // The server stops answering: Refresh finds it gone.
            s.server->failAll(FakeServer::Reply::error(503, u"Down."_s));
            s.app->commands().action(u"Refresh"_s)->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(s.model().reach().editsOff(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading(), 5'000);
            s.server->clearRequests();
            for (TolvaSwitch* toggle :
                { sheet->pollCard(u"kickoff"_s)->openSwitch(), sheet->pageCard(u"intro-page"_s)->offSwitch() }) {
                s.seen.append(toggle->isOn() ? u"on"_s : u"off"_s);
                s.clickThrough(toggle);
            }
        },
        [](Scene& s) {
            LinksSheet* sheet = linkspage::shown(s);
            QCOMPARE(s.seen, (QStringList { u"off"_s, u"on"_s }));
            QVERIFY(!sheet->pollCard(u"kickoff"_s)->openSwitch()->isOn());
            QVERIFY(sheet->pageCard(u"intro-page"_s)->offSwitch()->isOn());
            QTRY_VERIFY_WITH_TIMEOUT(s.model().toast().has_value(), 3'000);
            s.settle();
            QVERIFY2(writes(*s.server).isEmpty(), qPrintable(describe(writes(*s.server))));
            linkspage::close(s);
            s.server->failAll(std::nullopt);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().reach().offline(), 20'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading(), 5'000);
        });

    // The server goes down while the user is online: it refuses a poll's
    // and a page's switch, and the reload after each refusal fails too, so
    // nothing the page shows is read again. Each switch still goes back to
    // the state the model holds.
    row(
        "a switch the server refuses shows the state of its poll or page again",
        [](Scene& s) {
            LinksSheet* sheet = linkspage::open(s);
            QVERIFY(sheet);
            QVERIFY(!s.model().reach().editsOff());
            // The page has counted its slots.
            s.settle();
            // Both changes are sent before the first refusal comes back.
            s.server->holdNext(FakeServer::adminPath(u"polls/kickoff/reopen"_s));
            s.server->holdNext(FakeServer::adminPath(u"structures/intro/pages/intro-page"_s));
            s.server->failAll(FakeServer::Reply::error(500, u"Something broke."_s));
            s.server->clearRequests();
            for (TolvaSwitch* toggle :
                { sheet->pollCard(u"kickoff"_s)->openSwitch(), sheet->pageCard(u"intro-page"_s)->offSwitch() }) {
                s.seen.append(toggle->isOn() ? u"on"_s : u"off"_s);
                s.clickThrough(toggle);
                s.seen.append(toggle->isOn() ? u"on"_s : u"off"_s);
            }
            QTRY_COMPARE_WITH_TIMEOUT(s.server->held(), 2, 5'000);
            s.server->stopHolding();
        },
        [](Scene& s) {
            // Each switch moved as it was clicked.
            QCOMPARE(s.seen, (QStringList { u"off"_s, u"on"_s, u"on"_s, u"off"_s }));
            QTRY_VERIFY_WITH_TIMEOUT(s.model().error(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(FakeServer::adminPath(u"overview"_s)).isEmpty(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 5'000);
            s.settle();
            LinksSheet* sheet = linkspage::shown(s);
            QVERIFY(sheet);
            QVERIFY(!sheet->pollCard(u"kickoff"_s)->openSwitch()->isOn());
            QVERIFY(sheet->pollCard(u"kickoff"_s)->card()->off());
            QVERIFY(sheet->pageCard(u"intro-page"_s)->offSwitch()->isOn());
            QVERIFY(!sheet->pageCard(u"intro-page"_s)->card()->off());
            linkspage::close(s);
            // The server is back: a refresh reads everything again.
            s.server->failAll(std::nullopt);
            s.model().setError(std::nullopt);
            s.app->commands().action(u"Refresh"_s)->trigger();
            s.waitForLoad();
        });

    // A private link of whole days in one month names the month once, on the
    // side the locale writes it (the month first here: "Mar 6–7").
    row(
        "a private link of days in one month names the month once",
        [](Scene& s) {
            const QDate later = Clock::shared().now().toLocalTime().date().addMonths(2);
            const QDate first(later.year(), later.month(), 6);
            QList<QJsonObject> links = s.demo->privateLinks();
            QJsonObject days = links.first();
            days.insert(u"token"_s, u"pl-days"_s);
            days.insert(u"from"_s, QDateTime(first, QTime(0, 0)).toUTC().toString(Qt::ISODate));
            days.insert(u"to"_s, QDateTime(first.addDays(2), QTime(0, 0)).toUTC().toString(Qt::ISODate));
            days.insert(u"url"_s, QString(days.value(u"url"_s).toString() + u"-days"_s));
            s.seen = { QLocale(u"en_US"_s).toString(first, u"MMM d"_s) + u"\u20137"_s };
            links.append(days);
            s.demo->setPrivateLinks(links);
            s.model().refresh();
            linkspage::open(s);
        },
        [](Scene& s) {
            LinksSheet* sheet = linkspage::shown(s);
            QVERIFY(sheet);
            QTRY_VERIFY_WITH_TIMEOUT(sheet->privateLinkCard(u"pl-days"_s), 10'000);
            QStringList texts;
            for (const TolvaLabel* label : sheet->privateLinkCard(u"pl-days"_s)->findChildren<TolvaLabel*>())
                texts.append(label->text());
            QVERIFY2(texts.contains(s.seen.value(0)), qPrintable(texts.join(u" | "_s)));
            linkspage::close(s);
            QList<QJsonObject> links = s.demo->privateLinks();
            links.removeIf([](const QJsonObject& each) { return each.value(u"token"_s) == u"pl-days"_s; });
            s.demo->setPrivateLinks(links);
            s.model().refresh();
            QTRY_VERIFY_WITH_TIMEOUT(std::none_of(s.model().structures().privateLinks().cbegin(),
                                         s.model().structures().privateLinks().cend(),
                                         [](const PrivateLink& link) { return link.token == u"pl-days"_s; }),
                10'000);
        });

    // A private link asked for (as its span on the calendar asks) opens the
    // page, which scrolls its card to the middle and shakes it.
    row(
        "reveal a private link on the links page",
        [](Scene& s) {
            LinksSheet* sheet = linkspage::open(s);
            QVERIFY(sheet);
            // A short window, so the page has to scroll.
            s.seen = { QString::number(s.window().height()) };
            s.window().resize(s.window().width(), 560);
            QTRY_VERIFY_WITH_TIMEOUT(sheet->verticalScrollBar()->maximum() > 0, 5'000);
            sheet->verticalScrollBar()->setValue(0);
            linkspage::close(s);
            s.model().rangePanel().showPrivateLink(u"pl-consult"_s);
        },
        [](Scene& s) {
            QCOMPARE(s.model().sheet(), std::optional(Sheet::Links));
            LinksSheet* sheet = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((sheet = linkspage::shown(s)), 5'000);
            // The card shakes once, to the end of its swing.
            const auto shaken = [sheet] {
                QWidget* shown = sheet->privateLinkCard(u"pl-consult"_s);
                return shown ? Shake::of(shown)->shakes() : 0.0;
            };
            QTRY_COMPARE_WITH_TIMEOUT(shaken(), 1.0, 5'000);
            QVERIFY(!s.model().linkToShow());
            QWidget* card = sheet->privateLinkCard(u"pl-consult"_s);
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(sheet->verticalScrollBar()->value() + sheet->viewport()->height() / 2
                                         - card->mapTo(sheet->widget(), card->rect().center()).y())
                        <= 2
                    || sheet->verticalScrollBar()->value() == sheet->verticalScrollBar()->maximum(),
                3'000);
            QVERIFY(sheet->verticalScrollBar()->value() > 0);
            linkspage::close(s);
            s.window().resize(s.window().width(), s.seen.value(0).toInt());
        });

    // Deleting a private link asks first: "Cancel" sends nothing, "Delete"
    // deletes it on the server and the card goes.
    row(
        "delete a private link from its card",
        [](Scene& s) {
            LinksSheet* sheet = linkspage::open(s);
            QVERIFY(sheet);
            PrivateLinkCard* card = sheet->privateLinkCard(u"pl-intro"_s);
            QVERIFY(card);
            const QPoint at = linkspage::freeSpot(s, card->card());
            QTest::mouseClick(s.window().windowHandle(), Qt::LeftButton, {}, at);
            linkspage::choose(u"Delete\u2026"_s);
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().state(), WindowModal::State::Open, 5'000);
            QAbstractButton* cancel = nullptr;
            QTRY_VERIFY((cancel
                = endtoend::withText(WindowModal::shared().overlay()->findChildren<TolvaButton*>(), u"Cancel"_s)));
            endtoend::click(cancel);
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().state(), WindowModal::State::Closed, 5'000);
            s.settle();
            QVERIFY(s.server->requestsTo(u"/api/v1/admin/private-links/pl-intro"_s).isEmpty());
            QTest::mouseClick(s.window().windowHandle(), Qt::LeftButton, {}, at);
            linkspage::choose(u"Delete\u2026"_s);
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().state(), WindowModal::State::Open, 5'000);
            QAbstractButton* remove = nullptr;
            QTRY_VERIFY((remove
                = endtoend::withText(WindowModal::shared().overlay()->findChildren<TolvaButton*>(), u"Delete"_s)));
            endtoend::click(remove);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(
                s.server->requestsTo(u"/api/v1/admin/private-links/pl-intro"_s).size(), qsizetype(1), 5'000);
            QCOMPARE(s.server->requestsTo(u"/api/v1/admin/private-links/pl-intro"_s).first().method, u"DELETE"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!linkspage::shown(s)->privateLinkCard(u"pl-intro"_s), 5'000);
            QVERIFY(linkspage::shown(s)->privateLinkCard(u"pl-consult"_s));
            linkspage::close(s);
        });

    // Without polls the group still shows, with a line that only says so: a
    // click on it makes no poll; the group's add button does.
    row(
        "links page without polls",
        [](Scene& s) {
            linkspage::savedPolls() = s.demo->polls();
            s.server->keepPolls(QJsonArray());
            s.model().refresh();
            LinksSheet* sheet = linkspage::open(s);
            QVERIFY(sheet);
            QTRY_VERIFY_WITH_TIMEOUT(sheet->noPolls()->isVisible(), 10'000);
            sheet->verticalScrollBar()->setValue(sheet->verticalScrollBar()->maximum());
            s.pictureBothSchemes(u"links-page-no-polls"_s);
            s.clickThrough(sheet->noPolls());
            QTest::qWait(300);
            QCOMPARE(WindowModal::shared().state(), WindowModal::State::Closed);
            sheet->ensureWidgetVisible(sheet->pollsGroup()->addButton());
            endtoend::click(sheet->pollsGroup()->addButton());
        },
        [](Scene& s) {
            // The new-poll question: named and backed out of.
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().state(), WindowModal::State::Open, 5'000);
            s.key(Qt::Key_Escape);
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().state(), WindowModal::State::Closed, 5'000);
            QVERIFY(!s.model().polls().pollDraft());
            linkspage::close(s);
            s.server->keepPolls(linkspage::savedPolls());
            s.model().refresh();
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().polls().list().isEmpty(), 10'000);
        });

    // The sheet host over the window, as the configure sheet shows it.
    row(
        "configure sheet host", [](Scene& s) { s.model().setSheet(Sheet::Configure); },
        [](Scene& s) {
            SheetView* view = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((view = s.window().findChild<SheetView*>()) && view->isVisible(), 5'000);
            QCOMPARE(view->size(), QSize(420, 320));
            QCOMPARE(view->header()->title(), u"Configure"_s);
            QTest::qWait(400);
            s.pictureBothSchemes(u"configure-sheet"_s);
            s.key(Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().sheet(), 5'000);
        });
}

} // namespace useractions
