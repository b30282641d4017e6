// The import sheets against the test server (which reads the calendar texts
// with libical): a subscription link, a calendar file with its import, an
// invitation, the subscriptions manager, and the host that shows them.

#include "ImportTestSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"

#include "app/import/ImportSheets.h"
#include "app/import/ImportViews.h"
#include "app/import/Imports.h"
#include "app/window/ContentView.h"
#include "app/window/WindowSheets.h"
#include "fakeserver/ImportServer.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaSelectableLabel.h"
#include "ui/controls/TolvaSpinner.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/modal/TolvaModalBackdrop.h"
#include "ui/settings/SEBox.h"
#include "ui/settings/SESelect.h"
#include "ui/style/TextInk.h"
#include "ui/style/TolvaPalette.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

using namespace importtest;

namespace {

// Runs the import sheets against a recording test server, with `ImportServer` set up on top of it
// for `kMe`. A test connects a model, shows a sheet, waits for the asynchronous replies with the
// `QTRY_` macros, and compares what the sheet shows with what the server received. Closing a sheet
// is seen through a callback that counts in `m_dismissed`, the remembered calendar through the
// saved defaults, and a mail reply through a script found first on `PATH`. The shared `Imports`,
// the counter and the views outlive a test function, so they are reset before each one.
const QString kMe = u"me@tolva.test"_s;

// Sets the times and the all-day flag, which is what `when_data` varies; the title stays unset.
IcsPreview::Event previewEvent(const QDateTime& start, const QDateTime& end, bool allDay)
{
    IcsPreview::Event e;
    e.uid = u"u"_s;
    e.start = start;
    e.end = end;
    e.allDay = allDay;
    return e;
}

// Takes the clock time in Berlin and attaches the zone. `berlin(12, 15, 9)` is 9:00 on 15 December
// 2026, which is 8:00 UTC in winter.
QDateTime berlin(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

} // namespace

// Lets the type be a column of a Qt Test data table: `summary_data` adds it with `addColumn` and
// `QFETCH` reads it back.
Q_DECLARE_METATYPE(ImportResult)
Q_DECLARE_METATYPE(IcsPreview::Event)

class TestImportSheets : public ServerModelSuite {
    Q_OBJECT

    std::unique_ptr<ImportServer> m_imports;
    // One directory for the whole suite, holding the fake mail helper, its log and the cache; it
    // is removed together with this object.
    QTemporaryDir m_bin;
    // The `PATH` found at the start, which `setUpSuite` appends after the suite's own directory.
    QByteArray m_path;
    // A count and not a flag, so a sheet that asks to be closed twice shows as 2.
    int m_dismissed = 0;
    // Owns the sheets a test shows. The helpers hand out bare pointers to them, which end when
    // this is cleared.
    std::vector<std::unique_ptr<QWidget>> m_views;

    // Puts the calendars straight into the model, so a sheet needs no request for them. An empty
    // list is how `calendarsFromTheServer` makes the sheet ask.
    std::unique_ptr<CalendarModel> connectedModel(const QList<CalendarInfo>& infos = calendars())
    {
        auto model = std::make_unique<CalendarModel>();
        model->setConnection(connectionTo(m_server));
        model->calendars().setCalendarInfos(infos);
        return model;
    }

    OpenedView* show(CalendarModel& model, Opened opened)
    {
        // The callback just counts and leaves the view standing, so a test can still inspect a
        // sheet after it asked to be closed.
        auto* view = new OpenedView(&model, std::move(opened), [this] { ++m_dismissed; });
        m_views.emplace_back(view);
        view->show();
        return view;
    }

    // Returns once the text has been read or refused, so the caller has to check which of
    // `preview()` and `error()` is set.
    OpenedView* showFile(CalendarModel& model, const QString& text, const QString& name = u"file"_s)
    {
        OpenedView* view = show(model, Opened(Opened::File { name, text }));
        // On failure `QTRY_VERIFY` runs a bare `return`, which doesn't compile in a function that
        // returns a pointer; the lambda takes it instead. After a timeout the view is still
        // returned, with neither a preview nor an error.
        [&] { QTRY_VERIFY(view->preview() || view->error()); }();
        return view;
    }

    // Takes the path below the admin prefix and ignores the method, so reading the subscriptions
    // and adding one are both found under `calendar-subscriptions`.
    QList<FakeServer::Request> requestsTo(const QString& path) const
    {
        return m_server.requestsTo(FakeServer::adminPath(path));
    }

    // A failed check leaves this helper but not the calling test, which goes on with the failure
    // recorded. The check for enabled is there because a click on a disabled button would simply
    // do nothing.
    static void click(QWidget* widget)
    {
        QVERIFY(widget);
        QVERIFY(widget->isEnabled());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // A null `name` matches labels of any object name, so `visibleTexts(view, QString())` gives
    // the texts of the whole sheet. Labels hidden within the view are left out.
    static QStringList visibleTexts(QWidget* view, const QString& name)
    {
        QStringList texts;
        for (TolvaLabel* label : view->findChildren<TolvaLabel*>(name))
            if (label->isVisibleTo(view))
                texts.append(label->text());
        return texts;
    }

    // Reads the saved default itself, not through `Imports`, under this server's origin and the
    // account `k1`. It is empty as long as no choice has been stored for that account.
    std::optional<QString> remembered() const
    {
        return AppProfile::defaults().string(
            SavedState::key(SavedState::Setting::ImportCalendar, Account::of(m_server.origin(), u"k1"_s)));
    }

    // A fake mail helper that records its arguments, one per line.
    QString fakeMail()
    {
        const QString log = m_bin.filePath(u"mail.log"_s);
        // The script appends, so the log of an earlier test has to go before lines are counted.
        QFile::remove(log);
        // The name matters: the directory comes first on `PATH`, so this script is found before an
        // installed `xdg-email`.
        QFile script(m_bin.filePath(u"xdg-email"_s));
        script.open(QIODevice::WriteOnly);
        // `"$@"` keeps an argument with blanks on one line. An empty argument leaves a blank line,
        // which `lines()` drops.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + log.toUtf8() + "\"; done\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return log;
    }

    // A log that doesn't exist yet gives an empty list, so `QTRY_COMPARE` can poll the count until
    // the helper has written.
    static QStringList lines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

protected:
    void setUpSuite() override
    {
        ServerModelSuite::setUpSuite();
        QVERIFY(m_bin.isValid());
        m_path = qgetenv("PATH");
        // Child processes inherit this environment. The suite's directory goes first and the old
        // `PATH` stays behind it, so other programs are still found.
        qputenv("PATH", m_bin.path().toUtf8() + ':' + m_path);
        // Moves the cache into the temporary directory, so a test run leaves the user's own cache
        // alone.
        qputenv("XDG_CACHE_HOME", m_bin.filePath(u"cache"_s).toUtf8());
    }

    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        // Built on the server only after the base class has set up its part, and built anew so
        // that one test's subscriptions and invitations don't reach the next.
        m_imports = std::make_unique<ImportServer>(m_server, kMe);
        // `Imports::shared()` lives on between tests, so whatever an earlier one opened has to be
        // dropped here.
        Imports::shared().resetForTesting();
        // The app's own mail handler, which starts the fake mail helper.
        MailProgram::install(&Imports::mailReply);
        m_dismissed = 0;
        m_views.clear();
    }

private Q_SLOTS:
    void cleanup() { m_views.clear(); }

    // ---- Links ----

    void linkSubscribes()
    {
        auto model = connectedModel();
        // Mixed case, an escaped blank and a query: the request must carry the link letter for
        // letter, with scheme, host and escape unchanged.
        const QString link = u"WEBCAL://Feeds.X.org/Team%20A.ics?k=1"_s;
        OpenedView* view = show(*model, Opened(Opened::Link { link }));
        QTRY_VERIFY(view->loaded());
        // The model's calendars: no call at all, the primary one preselected.
        QCOMPARE(m_server.requests().size(), 0);
        // Two of the three calendars are offered, as `birthdays` has the role `reader`. `home` is
        // chosen for being primary although `work` comes first.
        QCOMPARE(view->calendars().size(), 2);
        QCOMPARE(view->calendarId(), std::optional(u"home"_s));
        QCOMPARE(view->picker()->select()->selected(), std::optional(u"home"_s));
        Q_EMIT view->picker()->select()->changed(u"work"_s);
        QCOMPARE(view->calendarId(), std::optional(u"work"_s));
        // Return presses "Subscribe".
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QTRY_VERIFY(view->hasFocus());
        // The key goes to the window and not to the view, so it travels by the focus as a real one
        // does. That is why activation and focus are waited for first.
        QTest::keyClick(view->windowHandle(), Qt::Key_Return);
        // This is the one wait needed: by the time the sheet asks to be closed, the request, the
        // toast and the remembered calendar must all be in place.
        QTRY_COMPARE(m_dismissed, 1);
        const QList<FakeServer::Request> sent = requestsTo(u"calendar-subscriptions"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(bodyOf(sent.first()).value(u"url"_s).toString(), link);
        QCOMPARE(bodyOf(sent.first()).value(u"calendarId"_s).toString(), u"work"_s);
        QCOMPARE(model->toast(), std::optional(u"Subscribed"_s));
        QCOMPARE(remembered(), std::optional(u"work"_s));
        // The remembered `work` now wins over the primary `home`, which was the first
        // preselection.
        QCOMPARE(Imports::defaultCalendar(Account::of(m_server.origin(), u"k1"_s), writableCalendars(calendars())),
            std::optional(u"work"_s));
    }

    // The opened link and each subscription's address can be selected with
    // the pointer and copied with Ctrl+C, as they are shown.
    void linkAndAddressesCopy()
    {
        const QString link = u"webcal://feeds.x.org/team.ics?k=1"_s;
        auto model = connectedModel();
        OpenedView* view = show(*model, Opened(Opened::Link { link }));
        QTRY_VERIFY(view->loaded());
        const auto selectAndCopy = [](TolvaSelectableLabel* label) {
            // Emptied each time, so the second label can't pass on the text the first one left
            // behind.
            QGuiApplication::clipboard()->clear();
            const QRect box = label->rect();
            // Pressing just inside the left edge and releasing past the right one selects the
            // whole text, whatever its width.
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, box.center().y()));
            // The move names no button of its own but reports the left one as held, which is what
            // makes it a drag.
            QMouseEvent drag(QEvent::MouseMove, QPointF(box.right() + 20, box.bottom()),
                label->mapToGlobal(QPointF(box.right() + 20, box.bottom())), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(label, &drag);
            QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(box.right() + 20, box.bottom()));
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            return QGuiApplication::clipboard()->text();
        };
        auto* shown = view->findChild<TolvaSelectableLabel*>(u"link"_s);
        QVERIFY(shown);
        QCOMPARE(selectAndCopy(shown), link);

        m_imports->setSubscriptions({ QJsonObject {
            { u"id"_s, u"s1"_s }, { u"url"_s, u"https://x.org/a.ics"_s }, { u"calendarId"_s, u"work"_s } } });
        auto* manager = new SubscriptionsView(model.get(), [this] { ++m_dismissed; });
        m_views.emplace_back(manager);
        manager->show();
        QTRY_COMPARE(manager->subscriptions().size(), 1);
        auto* address = manager->findChild<TolvaSelectableLabel*>(u"address:s1"_s);
        QVERIFY(address);
        QCOMPARE(selectAndCopy(address), u"https://x.org/a.ics"_s);
    }

    // A refused subscription shows the server's words and keeps the sheet;
    // pressing again clears them at once.
    void linkRefused()
    {
        auto model = connectedModel();
        OpenedView* view = show(*model, Opened(Opened::Link { u"webcal://x.org/a.ics"_s }));
        QTRY_VERIFY(view->loaded());
        // Queued once the sheet has loaded, so the failure meets the subscription request.
        m_server.failNext(FakeServer::Reply::error(422, u"Feeds are off"_s));
        click(view->button(u"Subscribe"_s));
        QTRY_COMPARE(view->error(), std::optional(u"Feeds are off"_s));
        QVERIFY(!view->working());
        QCOMPARE(m_dismissed, 0);
        QVERIFY(!model->toast());
        // A refusal must leave nothing behind: neither the toast nor a remembered calendar.
        QVERIFY(!remembered());
        QVERIFY(view->button(u"Subscribe"_s)->isEnabled());

        // Holding the reply freezes the sheet between the press and the answer, so its working
        // state can be checked without a race. Meanwhile "Subscribe" is blocked and "Cancel" is
        // not.
        m_server.holdNext(FakeServer::adminPath(u"calendar-subscriptions"_s));
        click(view->button(u"Subscribe"_s));
        QVERIFY(!view->error());
        QVERIFY(view->working());
        QVERIFY(!view->button(u"Subscribe"_s)->isEnabled());
        QVERIFY(view->button(u"Cancel"_s)->isEnabled());
        // The request has to reach the server before there is a reply to release.
        QTRY_COMPARE(m_server.held(), 1);
        m_server.release();
        QTRY_COMPARE(m_dismissed, 1);
    }

    // No writable calendar: nothing can be chosen and Return does nothing.
    void linkWithoutCalendars()
    {
        // One calendar fails by its role. The other has the role `owner` and fails as a generated
        // holiday calendar, so a check of the role alone would offer it.
        auto model = connectedModel({ calendarInfo(u"birthdays"_s, u"reader"_s),
            calendarInfo(u"en.german#holiday@group.v.calendar.google.com"_s, u"owner"_s) });
        OpenedView* view = show(*model, Opened(Opened::Link { u"webcal://x.org/a.ics"_s }));
        QTRY_VERIFY(view->loaded());
        QVERIFY(view->calendars().isEmpty());
        QVERIFY(!view->calendarId());
        QVERIFY(!view->button(u"Subscribe"_s)->isEnabled());
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view->windowHandle(), Qt::Key_Return);
        // That nothing happens can't be waited for, so the event loop gets 50 ms in which a
        // wrongly sent request would turn up.
        QTest::qWait(50);
        QCOMPARE(m_server.requests().size(), 0);
    }

    // Without the model's list the server's is asked for this sheet only.
    void calendarsFromTheServer()
    {
        auto model = connectedModel({});
        OpenedView* view = show(*model, Opened(Opened::Link { u"webcal://x.org/a.ics"_s }));
        QTRY_VERIFY(view->loaded());
        // One request is enough to fill the sheet, and the check on the model below shows that its
        // own list is not filled as a side effect.
        QCOMPARE(requestsTo(u"google/calendars"_s).size(), 1);
        QVERIFY(!view->calendars().isEmpty());
        QVERIFY(model->calendars().calendarInfos().isEmpty());
    }

    // ---- Files ----

    void fileImports()
    {
        auto model = connectedModel();
        const QString text = teamCalendar();
        OpenedView* view = showFile(*model, text, u"team-file"_s);
        QVERIFY(view->preview());
        QVERIFY(!view->error());
        QVERIFY(visibleTexts(view, QString()).contains(u"Team"_s));
        // The events the server lists (none without a start), an empty title as "(No title)".
        auto* list = view->findChild<EventListing*>();
        QVERIFY(list && list->isVisibleTo(view));
        // The file holds nine events. The seven without a start are not listed here and turn up as
        // failures after the import.
        QCOMPARE(list->rows().size(), 2);
        QCOMPARE(list->rows().at(0).id, u"a1"_s);
        QCOMPARE(list->rows().at(0).title, u"Review"_s);
        QCOMPARE(list->rows().at(1).title, u"(No title)"_s);
        // Compared with `when()` itself, so the check holds in any locale and zone; the wording
        // has its own test in `when`.
        QCOMPARE(list->rows().at(1).when, OpenedView::when(view->preview()->events.at(1)));
        QVERIFY(!view->button(u"Done"_s));
        click(view->button(u"Import"_s));
        QTRY_VERIFY(view->result());
        // Having a result and being done are two states, and the checks below need both.
        QTRY_VERIFY(!view->working());
        QCOMPARE(visibleTexts(view, u"summary"_s), QStringList { u"2 added, 7 failed"_s });
        const QStringList failures = visibleTexts(view, u"failure"_s);
        // The summary counts all seven failures, while just five are written out, beginning with
        // the first.
        QCOMPARE(failures.size(), 5);
        QCOMPARE(failures.first(), u"Broken 1: The event has no start."_s);
        QVERIFY(!view->button(u"Import"_s));
        const QList<FakeServer::Request> sent = requestsTo(u"calendar-import"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(bodyOf(sent.first()).value(u"ics"_s).toString(), text);
        QCOMPARE(bodyOf(sent.first()).value(u"calendarId"_s).toString(), u"home"_s);
        // An import with some failures still counts as done: the calendar is remembered, and the
        // sheet stays open so the result can be read.
        QCOMPARE(remembered(), std::optional(u"home"_s));
        QCOMPARE(m_dismissed, 0);
        // With the result up, the default action closes the sheet where it would have imported
        // before.
        view->pressDefault();
        QCOMPARE(m_dismissed, 1);
    }

    // Of 250 events the first 200 are listed; the import sends the whole file.
    void fileOfManyEvents()
    {
        QStringList events;
        // One event a day, numbered from 0, so file order and start order agree and the 200th row
        // is `Event 199`.
        for (int n = 0; n < 250; ++n)
            events.append(timedEvent(u"m%1"_s.arg(n), u"Event %1"_s.arg(n),
                QDateTime(QDate(2027, 1, 1), QTime(8, 0), Qt::UTC).addDays(n).toString(u"yyyyMMdd'T'HHmmss'Z'"_s),
                QDateTime(QDate(2027, 1, 1), QTime(9, 0), Qt::UTC).addDays(n).toString(u"yyyyMMdd'T'HHmmss'Z'"_s)));
        const QString text = calendarText(events);
        auto model = connectedModel();
        OpenedView* view = showFile(*model, text, u"many"_s);
        // The preview keeps all 250 events; the bound of 200 belongs to the listing.
        QCOMPARE(view->preview()->events.size(), 250);
        const QList<EventListing::Row>& rows = view->findChild<EventListing*>()->rows();
        QCOMPARE(rows.size(), 200);
        QCOMPARE(rows.last().title, u"Event 199"_s);
        click(view->button(u"Import"_s));
        QTRY_VERIFY(view->result());
        QCOMPARE(visibleTexts(view, u"summary"_s), QStringList { u"250 added"_s });
        QCOMPARE(bodyOf(requestsTo(u"calendar-import"_s).first()).value(u"ics"_s).toString(), text);
    }

    // A file the server can't read: the spinner stops, the reason shows and
    // "Cancel" closes the sheet.
    // A file past the bound is not sent: the sheet says so and can be closed.
    void fileTooLarge()
    {
        auto model = connectedModel();
        // The last field marks the file as too large and its text is empty, so the sheet must go
        // by the mark and not by the text.
        OpenedView* view = show(*model, Opened(Opened::File { u"big"_s, {}, true }));
        QTRY_COMPARE(view->error(), std::optional(u"This file is too large to import."_s));
        QVERIFY(!view->findChild<TolvaSpinner*>()->isVisibleTo(view));
        QVERIFY(requestsTo(u"calendar-import/read"_s).isEmpty());
        click(view->button(u"Cancel"_s));
        QCOMPARE(m_dismissed, 1);
    }

    // The text takes the normal reading path and comes back refused, so `showFile` ends its wait
    // on `error()`. The spinner has to stop in this case too, and no preview may be left.
    void fileUnreadable()
    {
        auto model = connectedModel();
        OpenedView* view = showFile(*model, u"hello"_s);
        QVERIFY(!view->preview());
        QCOMPARE(view->error(), std::optional(u"That file isn’t a calendar."_s));
        QVERIFY(!view->findChild<TolvaSpinner*>()->isVisibleTo(view));
        click(view->button(u"Cancel"_s));
        QCOMPARE(m_dismissed, 1);
    }

    // A failed import keeps the choice; a calendar with no events can't be imported.
    void fileImportFailsOrHasNothing()
    {
        auto model = connectedModel();
        OpenedView* view = showFile(*model, teamCalendar());
        // Queued after `showFile` has returned, so reading the file succeeds and the import is
        // what fails.
        m_server.failNext(FakeServer::Reply::error(500, u"Import is off"_s));
        click(view->button(u"Import"_s));
        QTRY_COMPARE(view->error(), std::optional(u"Import is off"_s));
        QVERIFY(!view->result());
        QVERIFY(!remembered());
        QVERIFY(view->button(u"Import"_s)->isEnabled());
        // The picker has to stay, so the same import can be tried again or sent to another
        // calendar.
        QVERIFY(view->picker()->isVisibleTo(view));

        // No name in the file: the file's own name heads the empty list.
        OpenedView* empty = showFile(*model, calendarText({}), u"nothing"_s);
        QVERIFY(empty->preview());
        QVERIFY(visibleTexts(empty, QString()).contains(u"nothing"_s));
        // A calendar without events is readable and gives a preview, not an error; the disabled
        // button is what keeps it from being imported.
        QVERIFY(!empty->button(u"Import"_s)->isEnabled());
    }

    // ---- Invitations ----

    void invitationNeedsCalendar()
    {
        // The helper has to be in place before the answer is given, because the reply starts it.
        const QString log = fakeMail();
        auto model = connectedModel();
        const QString text = invitation(kMe);
        OpenedView* view = showFile(*model, text);
        QVERIFY(view->preview()->asksForAnswer());
        // The answer buttons take the place of "Import". The picker is there because the server
        // doesn't hold this event yet; compare `invitationFound`.
        QVERIFY(!view->button(u"Import"_s));
        QVERIFY(view->picker());
        const QStringList shown = visibleTexts(view, QString());
        QVERIFY(shown.contains(u"Planning"_s));
        QVERIFY(shown.contains(u"Room 4"_s));
        QVERIFY(shown.contains(u"Olga"_s));
        // 13:00 UTC reads as 2:00 PM here, one hour ahead. The blank before "PM" may be a narrow
        // or a plain one, depending on the locale data, so both are accepted.
        QVERIFY(shown.contains(u"Thu, Dec 17, 2026, 2:00\u202fPM\u20133:00\u202fPM"_s)
            || shown.contains(u"Thu, Dec 17, 2026, 2:00 PM\u20133:00 PM"_s));
        click(view->button(u"Maybe"_s));
        QTRY_COMPARE(m_dismissed, 1);
        const QList<FakeServer::Request> sent = requestsTo(u"calendar-import/invite"_s);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = bodyOf(sent.first());
        // Comparing all the keys also shows that nothing else is sent. "Maybe" goes out as
        // `tentative`.
        QCOMPARE(body.keys(), (QStringList { u"calendarId"_s, u"ics"_s, u"response"_s }));
        QCOMPARE(body.value(u"response"_s).toString(), u"tentative"_s);
        QCOMPARE(body.value(u"calendarId"_s).toString(), u"home"_s);
        QCOMPARE(remembered(), std::optional(u"home"_s));
        // The helper is a process of its own and may write after the sheet has closed, so the log
        // is polled. The five lines are `--subject`, the title, `--attach`, its file and the
        // organizer's address from the invitation.
        QTRY_COMPARE(lines(log).size(), 5);
        QCOMPARE(lines(log).at(1), u"Planning"_s);
        QCOMPARE(lines(log).at(4), u"mailto:olga@x.org"_s);
    }

    // The mail program is the user's, not the account's: a reply the server
    // makes after a switch still reaches it, and nothing of the answer
    // reaches the next account.
    void invitationAnsweredAfterSwitch_data()
    {
        // Two ways to leave an account: for another server, or for a second key on the same one.
        // The second catches code that tells accounts apart by origin alone.
        QTest::addColumn<bool>("sameServer");
        QTest::addRow("other server") << false;
        QTest::addRow("same server, other account") << true;
    }
    void invitationAnsweredAfterSwitch()
    {
        QFETCH(bool, sameServer);
        const QString log = fakeMail();
        auto model = connectedModel();
        OpenedView* view = showFile(*model, invitation(kMe));
        const QString invite = FakeServer::adminPath(u"calendar-import/invite"_s);
        // Holding the reply keeps the request open while the account changes under it.
        m_server.holdNext(invite);
        click(view->button(u"Maybe"_s));
        // The switch has to wait until the request has arrived; otherwise it could come before the
        // answer was sent at all.
        QTRY_COMPARE(m_server.held(invite), 1);
        model->setConnection(sameServer ? Connection { m_server.origin(), u"k2"_s } : connectionTo(m_other));
        m_server.release(invite);
        QTRY_COMPARE(lines(log).size(), 5);
        QCOMPARE(lines(log).at(1), u"Planning"_s);
        QCOMPARE(lines(log).at(4), u"mailto:olga@x.org"_s);
        // One request means the answer is not repeated for the new account, and the check below
        // that none of its errors shows there.
        QCOMPARE(requestsTo(u"calendar-import/invite"_s).size(), 1);
        QCOMPARE(model->error(), std::nullopt);
    }

    // The server holds the event: no calendar to choose, none sent, none remembered.
    void invitationFound()
    {
        auto model = connectedModel({ calendarInfo(u"birthdays"_s, u"reader"_s) });
        const QString text = invitation(kMe, u"inv2"_s, QString());
        const AdminAPI api = connectionTo(m_server).unscopedClient();
        // Answers the invitation once through the API, so the server already holds `inv2` when the
        // sheet opens and no calendar has to be chosen.
        QCOMPARE(nettest::run(api.answerInvite(text, u"accepted"_s, u"work"_s)).failure(), u"value"_s);
        // Forgets the setup call, so that `first()` below is the sheet's own request.
        m_server.clearRequests();
        const QString log = fakeMail();
        OpenedView* view = showFile(*model, text);
        QVERIFY(view->preview()->invite->found);
        QVERIFY(!view->picker());
        QVERIFY(visibleTexts(view, QString()).contains(u"(No title)"_s));
        click(view->button(u"No"_s));
        QTRY_COMPARE(m_dismissed, 1);
        const QJsonObject body = bodyOf(requestsTo(u"calendar-import/invite"_s).first());
        // The `calendarId` key is absent, not empty.
        QCOMPARE(body.keys(), (QStringList { u"ics"_s, u"response"_s }));
        QVERIFY(!remembered());
        // The reply's subject is the title as the file gives it: empty.
        QTRY_COMPARE(lines(log).size(), 4);
        QCOMPARE(lines(log).first(), u"--subject"_s);
        QCOMPARE(lines(log).at(1), u"--attach"_s);
    }

    // The calendars are those of `invitationFound`, but here the server doesn't hold the event. An
    // answer would need a calendar and none is writable, so "Cancel" is all that is left.
    void invitationWithoutWritableCalendar()
    {
        auto model = connectedModel({ calendarInfo(u"birthdays"_s, u"reader"_s) });
        OpenedView* view = showFile(*model, invitation(kMe));
        QVERIFY(view->picker());
        for (const QString& answer : { u"Yes"_s, u"Maybe"_s, u"No"_s })
            QVERIFY(!view->button(answer)->isEnabled());
        QVERIFY(view->button(u"Cancel"_s)->isEnabled());
    }

    // ---- Words ----

    void summary_data()
    {
        QTest::addColumn<ImportResult>("result");
        QTest::addColumn<QString>("text");

        const auto failures = [](int n) {
            return QList<ImportResult::Failure>(n, ImportResult::Failure { u"u"_s, u"T"_s, u"M"_s });
        };
        QTest::newRow("nothing") << ImportResult {} << QString();
        QTest::newRow("one added") << ImportResult { 1, 0, 0, 0, {} } << u"1 added"_s;
        // The numbers are added, changed, unchanged and removed, followed by the failures. A count
        // of zero leaves its part out, so 2, 0, 5, 1 and three failures give four parts without
        // "changed".
        QTest::newRow("mixed") << ImportResult { 2, 0, 5, 1, failures(3) }
                               << u"2 added, 5 unchanged, 1 removed, 3 failed"_s;
        // 12345 has to come out as plain digits, without a thousands separator.
        QTest::newRow("no grouping") << ImportResult { 12345, 1, 0, 0, {} } << u"12345 added, 1 changed"_s;
        QTest::newRow("seven failed") << ImportResult { 0, 0, 0, 0, failures(7) } << u"7 failed"_s;
    }

    void summary()
    {
        QFETCH(ImportResult, result);
        QFETCH(QString, text);
        QCOMPARE(OpenedView::summary(result), text);
    }

    void when_data()
    {
        QTest::addColumn<IcsPreview::Event>("event");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("texts"); // the platform's short time may use a narrow blank

        const QString dash = QString(QChar(0x2013));
        QTest::newRow("timed, en_US") << previewEvent(berlin(12, 15, 9), berlin(12, 15, 10, 30), false) << u"en_US"_s
                                      << QStringList { u"Tue, Dec 15, 2026, 9:00\u202fAM"_s + dash + u"10:30\u202fAM"_s,
                                             u"Tue, Dec 15, 2026, 9:00 AM"_s + dash + u"10:30 AM"_s };
        QTest::newRow("timed, de_DE") << previewEvent(berlin(12, 15, 9), berlin(12, 15, 10, 30), false) << u"de_DE"_s
                                      << QStringList { u"Di., 15. Dez. 2026, 09:00"_s + dash + u"10:30"_s };
        // The end falls on the next day, but just its time is shown, so 23:00 to 01:00 names one
        // date.
        QTest::newRow("past midnight") << previewEvent(berlin(12, 15, 23), berlin(12, 16, 1), false) << u"de_DE"_s
                                       << QStringList { u"Di., 15. Dez. 2026, 23:00"_s + dash + u"01:00"_s };
        QTest::newRow("all day") << previewEvent(berlin(12, 15, 0), berlin(12, 16, 0), true) << u"en_US"_s
                                 << QStringList { u"Tue, Dec 15, 2026"_s };
        // An all-day end is the day after the last one, so 15 to 18 December covers three days.
        // The text still names the first day alone, without a range.
        QTest::newRow("all day, three days") << previewEvent(berlin(12, 15, 0), berlin(12, 18, 0), true) << u"de_DE"_s
                                             << QStringList { u"Di., 15. Dez. 2026"_s };
    }

    void when()
    {
        QFETCH(IcsPreview::Event, event);
        QFETCH(QString, locale);
        QFETCH(QStringList, texts);
        const QString text = OpenedView::when(event, QLocale(locale));
        // Several texts can be right, so this is a lookup and not a comparison; the message prints
        // the text that matched none.
        QVERIFY2(texts.contains(text), qPrintable(text));
    }

    void writable_data()
    {
        QTest::addColumn<QList<CalendarInfo>>("calendars");
        QTest::addColumn<QStringList>("ids");

        QTest::newRow("empty") << QList<CalendarInfo> {} << QStringList {};
        QTest::newRow("order kept") << QList<CalendarInfo> { calendarInfo(u"b"_s, u"owner"_s),
            calendarInfo(u"a"_s, u"reader"_s), calendarInfo(u"c"_s, u"writer"_s) }
                                    << QStringList { u"b"_s, u"c"_s };
        // A calendar without a role is not taken to be writable, and neither is one with
        // `freeBusyReader`.
        QTest::newRow("no role") << QList<CalendarInfo> { CalendarInfo { u"x"_s, u"X"_s, {}, {}, {} },
            calendarInfo(u"y"_s, u"freeBusyReader"_s) }
                                 << QStringList {};
        QTest::newRow("generated ones") << QList<CalendarInfo> {
            calendarInfo(u"en.german#holiday@group.v.calendar.google.com"_s, u"owner"_s),
            calendarInfo(u"x#contacts@group.v.calendar.google.com"_s, u"writer"_s),
            calendarInfo(u"x#weeknum@group.v.calendar.google.com"_s, u"owner"_s),
            calendarInfo(u"team@group.calendar.google.com"_s, u"owner"_s)
        } << QStringList { u"team@group.calendar.google.com"_s };
        // The function filters and doesn't merge, so the same id given twice comes back twice.
        QTest::newRow("duplicates kept") << QList<CalendarInfo> { calendarInfo(u"a"_s, u"owner"_s),
            calendarInfo(u"a"_s, u"owner"_s) }
                                         << QStringList { u"a"_s, u"a"_s };
    }

    void writable()
    {
        QFETCH(QList<CalendarInfo>, calendars);
        QFETCH(QStringList, ids);
        QStringList kept;
        for (const CalendarInfo& calendar : writableCalendars(calendars))
            kept.append(calendar.id);
        QCOMPARE(kept, ids);
    }

    // ---- Subscriptions ----

    void subscriptionsManage()
    {
        // `s1` lies in a calendar that is offered and `s2` in `gone`, which isn't; so the first
        // row's select has a selection and the second has none.
        m_imports->setSubscriptions({
            QJsonObject {
                { u"id"_s, u"s1"_s }, { u"url"_s, u"https://x.org/a.ics"_s }, { u"calendarId"_s, u"work"_s } },
            QJsonObject { { u"id"_s, u"s2"_s }, { u"url"_s, u"webcal://broken.x.org/b"_s },
                { u"calendarId"_s, u"gone"_s }, { u"name"_s, u"B"_s } },
        });
        auto model = connectedModel();
        auto* view = new SubscriptionsView(model.get(), [this] { ++m_dismissed; });
        m_views.emplace_back(view);
        view->show();
        QTRY_COMPARE(view->subscriptions().size(), 2);
        // Zero means that no action is under way. The test waits for it after each step before it
        // reads the list or the requests.
        QTRY_COMPARE(view->running(), 0);
        QVERIFY(view->findChild<QWidget*>(u"divider"_s)->isVisibleTo(view));
        QCOMPARE(view->rowSelect(u"s1"_s)->selected(), std::optional(u"work"_s));
        QVERIFY(!view->rowSelect(u"s2"_s)->selected());
        QVERIFY(visibleTexts(view, QString()).contains(u"x.org"_s));
        QCOMPARE(view->calendarId(), std::optional(u"home"_s));
        m_server.clearRequests();

        // The calendar it has already: nothing is sent.
        view->move(view->subscriptions().first(), u"work"_s);
        QTest::qWait(50);
        QCOMPARE(m_server.requests().size(), 0);
        // A calendar for the one whose calendar isn't offered moves it.
        Q_EMIT view->rowSelect(u"s2"_s)->changed(u"home"_s);
        QTRY_COMPARE(view->running(), 0);
        QCOMPARE(requestsTo(u"calendar-subscriptions/s2"_s).first().method, u"PATCH"_s);
        QCOMPARE(view->subscriptions().at(1).calendarId, u"home"_s);

        click(view->rowButton(u"s2"_s, u"Refresh"_s));
        QTRY_COMPARE(view->running(), 0);
        QCOMPARE(requestsTo(u"calendar-subscriptions/s2/refresh"_s).size(), 1);
        // The refresh request was answered; it is the feed that failed, so the words land on the
        // row's subscription and not on the sheet.
        QCOMPARE(view->subscriptions().at(1).error, std::optional(u"The feed answered 404."_s));
        QVERIFY(visibleTexts(view, QString()).contains(u"The feed answered 404."_s));

        // A removal the server refuses: its words show, and the list is read again.
        m_server.clearRequests();
        m_server.failNext(FakeServer::Reply::error(422, u"Nope"_s));
        click(view->rowButton(u"s1"_s, u"Remove"_s));
        QTRY_COMPARE(view->running(), 0);
        QCOMPARE(view->error(), std::optional(u"Nope"_s));
        // The removal goes to a path with the id, so the one request counted here is the reload of
        // the list.
        QCOMPARE(requestsTo(u"calendar-subscriptions"_s).size(), 1);
        QCOMPARE(view->subscriptions().size(), 2);
        // Then a failed reload after it: the reload's words replace the removal's.
        m_server.failNext(FakeServer::Reply::error(422, u"Nope"_s));
        m_server.failNext(FakeServer::Reply::error(422, u"Down"_s));
        click(view->rowButton(u"s1"_s, u"Remove"_s));
        QTRY_COMPARE(view->running(), 0);
        QCOMPARE(view->error(), std::optional(u"Down"_s));
        QCOMPARE(view->subscriptions().size(), 2);

        // No failure is queued now. The row has to go from the view and from the server, and the
        // old error with it.
        click(view->rowButton(u"s1"_s, u"Remove"_s));
        QTRY_COMPARE(view->running(), 0);
        QVERIFY(!view->error());
        QCOMPARE(view->subscriptions().size(), 1);
        QCOMPARE(m_imports->subscriptions().size(), 1);
    }

    // A row's pop-up shows every calendar's name whole, however long, and
    // its error line reads on the card.
    void subscriptionRowsRead()
    {
        m_imports->setSubscriptions({ QJsonObject { { u"id"_s, u"s1"_s }, { u"url"_s, u"https://x.org/a.ics"_s },
            { u"calendarId"_s, u"north"_s }, { u"error"_s, u"The feed answered 410."_s } } });
        auto model = connectedModel({ calendarInfo(u"north"_s, u"owner"_s), calendarInfo(u"ana"_s, u"owner"_s) });
        // Replaces the calendars made above, because `calendarInfo` derives the name from the id,
        // as `north` gives `North`, and that is too short to test the width.
        model->calendars().setCalendarInfos({ CalendarInfo { u"north"_s, u"North Office Rota"_s, u"owner"_s },
            CalendarInfo { u"ana"_s, u"Ana Lindqvist Private"_s, u"owner"_s } });
        auto* view = new SubscriptionsView(model.get(), [this] { ++m_dismissed; });
        m_views.emplace_back(view);
        view->show();
        QTRY_COMPARE(view->subscriptions().size(), 1);
        QTRY_COMPARE(view->running(), 0);
        SESelect* select = view->rowSelect(u"s1"_s);
        QVERIFY(select);
        QCOMPARE(select->text(), u"North Office Rota"_s);
        // The face's text stops the caret and its gap (15) before the box's padding.
        const QFontMetricsF metrics(SEBox::font());
        // The menu is built and never opened; its texts are all that is measured, and it is
        // deleted here.
        std::unique_ptr<QMenu> menu(select->buildMenu());
        QCOMPARE(menu->actions().size(), 2);
        // Both names have to fit, not just the selected one, since choosing the other puts it on
        // the face. The room is the box's width less the padding on both sides and the 15.
        for (const QAction* action : menu->actions())
            QVERIFY2(metrics.horizontalAdvance(action->text()) <= select->width() - 2 * SEBox::padding - 15,
                qPrintable(action->text()));

        TolvaLabel* error = nullptr;
        for (TolvaLabel* label : view->findChildren<TolvaLabel*>())
            if (label->text() == u"The feed answered 410."_s && label->isVisibleTo(view))
                error = label;
        QVERIFY(error);
        const QColor card = TolvaPalette::of(view).card();
        QVERIFY2(TextInk::contrast(error->ink(), card) >= 3, qPrintable(error->ink().name()));
        // Contrast alone would also accept a grey, so red has to exceed green by more than 40.
        QVERIFY(error->ink().red() > error->ink().green() + 40);
    }

    void subscriptionsAdd()
    {
        auto model = connectedModel();
        auto* view = new SubscriptionsView(model.get(), [this] { ++m_dismissed; });
        m_views.emplace_back(view);
        view->show();
        QTRY_COMPARE(view->running(), 0);
        QVERIFY(view->subscriptions().isEmpty());
        QVERIFY(!view->findChild<QWidget*>(u"divider"_s)->isVisibleTo(view));
        QVERIFY(!view->button(u"Subscribe"_s)->isEnabled());
        // Blanks are typed here and set by code below, with a tab among them; neither way may
        // enable the button.
        QTest::keyClicks(view->linkField()->editor(), u"   "_s);
        QCOMPARE(view->link(), u"   "_s);
        QVERIFY(!view->button(u"Subscribe"_s)->isEnabled());
        view->setLink(u" \t "_s);
        QVERIFY(!view->button(u"Subscribe"_s)->isEnabled());
        // `link()` above still gave the three typed blanks, so trimming must happen on sending:
        // the request carries the link without the blanks and the tab around it.
        view->setLink(u"  webcal://x.org/new.ics \t"_s);
        click(view->button(u"Subscribe"_s));
        QTRY_COMPARE(view->subscriptions().size(), 1);
        QTRY_COMPARE(view->running(), 0);
        QList<FakeServer::Request> posted = requestsTo(u"calendar-subscriptions"_s);
        // Reading the list uses the same path, so everything but the POST is left out before
        // counting.
        posted.removeIf([](const FakeServer::Request& request) { return request.method != u"POST"_s; });
        QCOMPARE(posted.size(), 1);
        QCOMPARE(bodyOf(posted.first()).value(u"url"_s).toString(), u"webcal://x.org/new.ics"_s);
        // The view's link and the field's text are both cleared after success, while the chosen
        // calendar stays for the next link.
        QCOMPARE(view->link(), QString());
        QCOMPARE(view->linkField()->text(), QString());
        QCOMPARE(view->calendarId(), std::optional(u"home"_s));
        QCOMPARE(remembered(), std::optional(u"home"_s));
        click(view->button(u"Done"_s));
        QCOMPARE(m_dismissed, 1);
    }

    // ---- The host ----

    void hostFollowsTheConnection()
    {
        // The model has no connection yet, so what is opened below has to wait in `Imports`
        // without showing a sheet.
        CalendarModel model;
        ContentView content(model);
        content.resize(900, 700);
        content.show();
        content.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&content));
        auto* host = new ImportSheets(content, model);
        Imports& imports = Imports::shared();
        imports.open(QUrl(u"webcal://x.org/one.ics"_s));
        imports.open(QUrl(u"webcal://x.org/two.ics"_s));
        imports.setSubscriptionsShown(true);
        QVERIFY(!content.sheets().isUp(ImportSheets::openedSheet()));
        QVERIFY(!content.sheets().isUp(ImportSheets::subscriptionsSheet()));

        model.setConnection(connectionTo(m_server));
        model.calendars().setCalendarInfos(calendars());
        QTRY_VERIFY(content.sheets().isUp(ImportSheets::openedSheet()));
        QTRY_VERIFY(content.sheets().isUp(ImportSheets::subscriptionsSheet()));
        // A guarded pointer, because the view may be gone once its sheet is closed and is still
        // compared below.
        const QPointer<OpenedView> first = host->openedView();
        QCOMPARE(std::get<Opened::Link>(first->opened().kind).url, u"webcal://x.org/one.ics"_s);

        // Closing the first brings the waiting one up in a sheet of its own.
        click(first->button(u"Cancel"_s));
        // Checked without waiting: the next sheet has to be up by the time the click returns.
        QVERIFY(content.sheets().isUp(ImportSheets::openedSheet()));
        QVERIFY(host->openedView() != first);
        QCOMPARE(std::get<Opened::Link>(host->openedView()->opened().kind).url, u"webcal://x.org/two.ics"_s);

        // Signed out: both go, what asked for them stays and comes back.
        model.setConnection(std::nullopt);
        QTRY_VERIFY(!content.sheets().isUp(ImportSheets::openedSheet()));
        QTRY_VERIFY(!content.sheets().isUp(ImportSheets::subscriptionsSheet()));
        // Signing out takes the sheets down but not the request behind them, unlike "Cancel", so
        // the second link is still there for the next connection.
        QVERIFY(imports.opened());
        model.setConnection(connectionTo(m_server));
        QTRY_VERIFY(content.sheets().isUp(ImportSheets::subscriptionsSheet()));
        QTRY_VERIFY(content.sheets().isUp(ImportSheets::openedSheet()));

        click(host->subscriptionsView()->button(u"Done"_s));
        QVERIFY(!imports.subscriptionsShown());
        QVERIFY(!content.sheets().isUp(ImportSheets::subscriptionsSheet()));
        // Escape goes where the focus is, so the focus must first have moved into the remaining
        // sheet after "Done" closed the other.
        QTRY_VERIFY(content.sheets().backdrop(ImportSheets::openedSheet())->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(content.windowHandle(), Qt::Key_Escape);
        QVERIFY(!imports.opened());
        QVERIFY(!content.sheets().isUp(ImportSheets::openedSheet()));
    }
};

TOLVA_TEST_MAIN(TestImportSheets)
#include "tst_ImportSheets.moc"
