// The settings page's sections against the test server: the invite codes
// across a change of server, the notifier switch, connecting iCloud, the
// calendars in use, the brand's saves and the updates' messages.

#include "ModelTestSupport.h"
#include "TestMain.h"
#include "model/accounts/AccountsSection.h"
#include "model/calendars/CalendarsSection.h"

#include "app/modal/WindowModal.h"
#include "app/settings/ArchivedSection.h"
#include "app/settings/CalendarsInUse.h"
#include "app/settings/Checklist.h"
#include "app/settings/ConnectICloudModal.h"
#include "app/settings/CreateCalendarsButton.h"
#include "app/settings/ErrorLine.h"
#include "app/settings/IntegrationRow.h"
#include "app/settings/InviteCodes.h"
#include "app/settings/NotifierSetting.h"
#include "app/settings/PersonalInformation.h"
#include "app/settings/SettingsSheet.h"
#include "app/settings/SharingSettings.h"
#include "app/settings/Updates.h"
#include "app/update/AppUpdater.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaOptionsDropdown.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/fields/SwitchRow.h"
#include "ui/settings/SEMultiSelect.h"
#include "ui/style/Animator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

namespace {

// A body that is not a JSON object parses to an empty object, so a lookup in it finds nothing
// instead of failing. A check for a non-empty value therefore also proves that the body was well
// formed.
QJsonObject sheetTestBody(const FakeServer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// The tests share the four members below, which setUpTest() fills afresh and cleanup() empties.
// Each test keeps its model and sections as locals, so these are destroyed when the function
// returns, before cleanup() takes the window and the server away. Requests go over a real round
// trip, so a test checks at once what must change at once and uses the QTRY macros for what waits
// on an answer.
class TestSettingsSheet : public ModelSuite {
    Q_OBJECT

    std::unique_ptr<FakeServer> m_server;
    // Built on a reference to *m_server, so it has to be made after the server and dropped before
    // it.
    std::unique_ptr<DemoServer> m_demo;
    std::unique_ptr<QWidget> m_window;
    // The texts handed to the pasteboard during the current test, in order.
    QStringList m_copied;

    // Reads both the server and the demo account, so it can be called only once setUpTest() has
    // made them. Each call gives an equal connection, which lets a test work out an account's key
    // from a second call.
    Connection demoConnection() const { return Connection { m_server->origin(), m_demo->account().adminKey }; }

protected:
    void setUpTest() override
    {
        // Turned off before a widget exists, so that no check has to allow for a running
        // animation.
        Animator::setAnimationsEnabled(false);
        m_server = std::make_unique<FakeServer>();
        // The origin that demoConnection() reads is that of the started server. On failure QVERIFY
        // leaves this function at once, with the demo and the window still unset.
        QVERIFY(m_server->start());
        m_server->serveCatalogue();
        m_demo = std::make_unique<DemoServer>(*m_server);
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(u"main"_s);
        m_window->resize(900, 700);
        m_copied.clear();
        // The function keeps a pointer to this suite and appends to m_copied, so a test can
        // compare exactly what was copied and how often.
        Pasteboard::install([this](const QString& text) { m_copied.append(text); });
    }

private Q_SLOTS:
    // Qt Test calls this slot after each test function, also after one that failed halfway. The
    // shared modal outlives a single test, so it is reset first, while the window still exists.
    // The demo goes before the server it refers to, and the environment last.
    void cleanup()
    {
        WindowModal::resetShared();
        m_window.reset();
        m_demo.reset();
        m_server.reset();
        m_env.tearDown();
    }

    // A change of server forgets the old one's codes and answer at once; the
    // old server's late answer writes nothing.
    void inviteCodesAcrossServers()
    {
        // Declared before the model and the sheet, so it is destroyed after them and still runs
        // while they may have requests under way.
        FakeServer other;
        QVERIFY(other.start());
        other.serveCatalogue();
        // The second server denies administrator rights, so the codes must stay away after its
        // answer too, not just in the moment between the two servers.
        other.onAdmin(u"GET"_s, u"me"_s, FakeServer::Reply::json(R"({"isAdmin":false})"));
        CalendarModel model;
        model.setConnection(demoConnection());
        SettingsSheet sheet(model, SettingsTab::account);
        sheet.show();
        QTRY_VERIFY(sheet.instanceAdmin());
        // The sheet holds three codes while its view below shows two, so the view leaves one of
        // the codes read out of its list.
        QTRY_COMPARE(sheet.inviteCodes().size(), 3);
        QVERIFY(sheet.contents().contains(u"Invite codes"_s));
        QTRY_VERIFY(sheet.inviteCodesView());
        QCOMPARE(sheet.inviteCodesView()->shownCodes(), (QStringList { u"HARBOUR-7Q2K"_s, u"GUILD-4M8P"_s }));

        // A read on the first server is on its way when the server changes.
        m_server->holdNext(FakeServer::adminPath(u"instance/invites"_s));
        // Started by hand after holdNext(), so that it is surely this read which is held back.
        sheet.loadInviteCodes();
        // The connection may change only once the request has reached the server. Otherwise there
        // might be no late answer to test.
        QTRY_COMPARE(m_server->held(), 1);
        model.setConnection(Connection { other.origin(), u"k1"_s });
        ModelEnvironment::settle();
        // Checked while the old answer is still held, so the empty state can come only from the
        // change of server and not from a reply to the held read.
        QVERIFY(!sheet.instanceAdmin());
        QVERIFY(sheet.inviteCodes().isEmpty());
        QVERIFY(!sheet.contents().contains(u"Invite codes"_s));
        // A count of one shows that the old request was still waiting and is answered only now,
        // after the change.
        QCOMPARE(m_server->release(), 1);
        QTRY_VERIFY(!other.requestsTo(FakeServer::adminPath(u"me"_s)).isEmpty());
        // An ignored answer leaves no sign to wait for, and a QTRY check would pass at once on the
        // state that is already there. The fixed wait gives the late answer time to do damage
        // before the checks are repeated.
        QTest::qWait(100);
        QVERIFY(!sheet.instanceAdmin());
        QVERIFY(sheet.inviteCodes().isEmpty());
        QVERIFY(!sheet.inviteCodesView());
    }

    // Creating copies the new code's link and lists it; revoking drops a code.
    void inviteCodes()
    {
        CalendarModel model;
        model.setConnection(demoConnection());
        SettingsSheet sheet(model, SettingsTab::account);
        sheet.show();
        QTRY_VERIFY(sheet.inviteCodesView());
        // Used only for the first create. After that the list is read again, and the test asks the
        // sheet for its view each time instead of relying on this pointer.
        InviteCodes* codes = sheet.inviteCodesView();
        codes->create();
        // No event loop has run since create(), so both the busy state and the disabled button
        // must be set within the call itself. That leaves no gap for a second click.
        QVERIFY(codes->busy());
        QVERIFY(!codes->newButton()->isEnabled());
        QTRY_VERIFY(!codes->busy());
        QCOMPARE(m_copied, QStringList { m_server->origin().toString() + u"/invite/NEW-0001"_s });
        QList<FakeServer::Request> made = m_server->requestsTo(FakeServer::adminPath(u"instance/invites"_s));
        // Reading the list and creating a code use the same path, so the reads are dropped before
        // the creates are counted.
        made.removeIf([](const FakeServer::Request& request) { return request.method != u"POST"_s; });
        QCOMPARE(made.size(), 1);
        QVERIFY(sheetTestBody(made.last()).contains(u"note"_s));
        // For a missing key value() gives an undefined value, whose isNull() is false. The note
        // must therefore be sent as an explicit null, not left out.
        QVERIFY(sheetTestBody(made.last()).value(u"note"_s).isNull());
        // The two codes shown at first and NEW-0001 make three. Revoking GUILD-4M8P then leaves
        // HARBOUR-7Q2K and NEW-0001, in that order.
        QTRY_COMPARE(sheet.inviteCodesView()->shownCodes().size(), 3);
        sheet.inviteCodesView()->revoke(u"GUILD-4M8P"_s);
        QTRY_COMPARE(sheet.inviteCodesView()->shownCodes(), (QStringList { u"HARBOUR-7Q2K"_s, u"NEW-0001"_s }));
        // A refused create shows its text before the sheet's failed read.
        m_server->failNextTo(u"POST"_s, FakeServer::adminPath(u"instance/invites"_s),
            FakeServer::Reply::error(403, u"Invites are closed."_s));
        sheet.inviteCodesView()->create();
        QTRY_VERIFY(sheet.inviteCodesView()->errorLine()->text().has_value());
        QCOMPARE(*sheet.inviteCodesView()->errorLine()->text(), u"Invites are closed."_s);
    }

    // The switch shows what the system reports; switching off without a
    // server marks nothing, with one it marks the server's notifications.
    void notifierSwitch()
    {
        CalendarModel model;
        NotifierSetting setting(model);
        QVERIFY(!setting.isOn());
        // Here the system does not grant notifications, so the request to switch on ends in an
        // error. Both the setting and its row must fall back to off instead of keeping what was
        // asked for.
        setting.change(true);
        QVERIFY(setting.error().has_value());
        // The setting is never shown in this test, so isVisible() would be false whatever the
        // error line does. isVisibleTo() tells whether it would show along with its parent.
        QVERIFY(setting.errorLine()->isVisibleTo(&setting));
        QVERIFY(!setting.isOn());
        QVERIFY(!setting.row()->isOn());
        // Looks through the saved keys anew on each call and matches by prefix, so a mark written
        // for an unexpected account would be found as well.
        const auto marks = [this] {
            QStringList found;
            for (const QString& key : m_env.settings().keys())
                if (key.startsWith(u"notifiedUpTo"_s))
                    found.append(key);
            return found;
        };
        // Switching off also clears the error left by the failed attempt to switch on.
        setting.change(false);
        QVERIFY(marks().isEmpty());
        QVERIFY(!setting.error());
        model.setConnection(demoConnection());
        setting.change(false);
        const Connection demo = demoConnection();
        // Comparing the whole list proves that there is one mark only, and that its key is made
        // from the account's origin and key.
        QCOMPARE(marks(),
            QStringList { SavedState::key(SavedState::Setting::NotifiedUpTo, Account::of(demo.origin, demo.key)) });
    }

    // The password goes as typed; a refusal keeps the modal with its text.
    void connectICloud()
    {
        CalendarModel model;
        model.setConnection(demoConnection());
        m_window->show();
        ICloudStatus status;
        // Left at its defaults, which the row words as "Not connected".
        ICloudRow row(model, status);
        QCOMPARE(row.word(), u"Not connected"_s);
        row.showConnect();
        // The cast gives null when no modal is up or when its content is of another type, so the
        // check below covers both.
        auto* modal = qobject_cast<ConnectICloudModal*>(WindowModal::shared().content());
        QVERIFY(modal);
        QVERIFY(!modal->ready());
        modal->usernameField()->editor()->setText(u"me@icloud.test "_s);
        // QLineEdit::setText() does not emit textEdited, so the edit is announced by hand. The
        // trailing space is deliberate: the name the model ends up with must still have it.
        Q_EMIT modal->usernameField()->textEdited(u"me@icloud.test "_s);
        QTest::keyClicks(modal->passwordField(), u"abc"_s);
        QVERIFY(modal->passwordField()->echoMode() == QLineEdit::Password);
        QVERIFY(modal->ready());
        modal->connectAccount();
        // Set within connectAccount(), before an answer can arrive, and the button is disabled
        // with it so that the request cannot be sent twice.
        QVERIFY(modal->busy());
        QVERIFY(!modal->connectButton()->isEnabled());
        QTRY_VERIFY(!modal->busy());
        // The demo server refuses this short password. The text shown is the server's own, and the
        // field keeps its content so that the user can correct it.
        QCOMPARE(modal->failure(), std::optional(u"Apple refused the app-specific password."_s));
        QCOMPARE(modal->passwordField()->text(), u"abc"_s);

        // The keys are added to what the field still holds: "abc" and " d " give "abc d ". Both
        // the inner and the trailing space must reach the server.
        QTest::keyClicks(modal->passwordField(), u" d "_s);
        modal->connectAccount();
        // The status is optional, so it is tested before it is read. The model learns of the
        // success first, and the modal may go down a little later, hence the second wait below.
        QTRY_VERIFY(model.calendars().icloud() && model.calendars().icloud()->connected);
        QCOMPARE(m_demo->icloudPassword(), u"abc d "_s);
        QCOMPARE(model.calendars().icloud()->username, std::optional(u"me@icloud.test "_s));
        QTRY_VERIFY(!WindowModal::shared().isUp());
    }

    // A success that arrives after another modal went up leaves that one up.
    void lateConnectKeepsOtherModal()
    {
        CalendarModel model;
        model.setConnection(demoConnection());
        m_window->show();
        ICloudRow row(model, ICloudStatus {});
        row.showConnect();
        auto* modal = qobject_cast<ConnectICloudModal*>(WindowModal::shared().content());
        QVERIFY(modal);
        QTest::keyClicks(modal->usernameField()->editor(), u"me@icloud.test"_s);
        QTest::keyClicks(modal->passwordField(), u"long-password"_s);
        // Must come before connectAccount(), or the request could be answered before the second
        // modal is up.
        m_server->holdNext(FakeServer::adminPath(u"icloud"_s));
        modal->connectAccount();
        QTRY_COMPARE(m_server->held(), 1);
        auto* other = new QLabel(u"Another question"_s);
        // Takes the place of the connect modal while its request is still held. The pointer to the
        // first modal's content is not used from here on, as that content may be gone.
        WindowModal::shared().show(
            ServerScope::of(&model), [] {}, other);
        QCOMPARE(m_server->release(), 1);
        QTRY_VERIFY(model.calendars().icloud() && model.calendars().icloud()->connected);
        // Lets work queued by the success run, so that a wrong closing would already have happened
        // when the checks follow.
        ModelEnvironment::settle();
        QVERIFY(WindowModal::shared().isUp());
        // Compares the pointer, not just that some modal is up, since the late success must not
        // put anything in this one's place either.
        QCOMPARE(WindowModal::shared().content(), other);
    }

    // Ids the list does not show stay disabled; a refusal goes back to what
    // the server last took; without a server the list takes nothing.
    void calendarsInUse()
    {
        CalendarModel model;
        model.setConnection(demoConnection());
        model.accounts().reloadGoogle();
        // The section needs both the status and the calendars to build its list, and they may not
        // arrive together.
        QTRY_VERIFY(model.calendars().google() && !model.calendars().calendarInfos().isEmpty());
        GoogleStatus google = *model.calendars().google();
        // Only this local copy is changed, and the section starts from it. The id "gone" stands
        // for a calendar that the list has no row for.
        google.disabledCalendars = QStringList { u"avail-whole"_s, u"gone"_s };
        CalendarsInUse section(model, google);
        QVERIFY(section.checklist()->isEnabled());
        const QStringList all = section.checklist()->selected();
        QVERIFY(all.contains(u"home"_s));
        QStringList without = all;
        without.removeAll(u"home"_s);
        // change() takes the ids that stay ticked, not the ones to turn off. Leaving out "home"
        // adds it to the two ids that were off already, which gives the three expected below.
        section.change(without);
        QCOMPARE(section.off(), (QSet<QString> { u"avail-whole"_s, u"gone"_s, u"home"_s }));
        QTRY_COMPARE(m_demo->disabledCalendars().size(), 3);
        const QStringList disabled = m_demo->disabledCalendars();
        // Compared as sets because the order in which the ids are sent does not matter.
        QCOMPARE(QSet<QString>(disabled.begin(), disabled.end()),
            (QSet<QString> { u"avail-whole"_s, u"gone"_s, u"home"_s }));

        m_server->failNextTo(u"PUT"_s, FakeServer::adminPath(u"google/disabled-calendars"_s),
            FakeServer::Reply::error(409, u"Google is out of step."_s));
        // Unticks the whole list. The section shows this at once, before the server has answered,
        // which is why "work" is off on the next line.
        section.change({});
        QVERIFY(section.off().contains(u"work"_s));
        QTRY_VERIFY(section.errorLine()->text().has_value());
        // The section goes back to the three ids the server accepted last, not to the two it was
        // built with.
        QCOMPARE(section.off(), (QSet<QString> { u"avail-whole"_s, u"gone"_s, u"home"_s }));

        model.setConnection(std::nullopt);
        ModelEnvironment::settle();
        QVERIFY(!section.checklist()->isEnabled());
    }

    // Ticks made while a change is on its way wait for it; only the newest
    // set then goes, so the server ends with what the list shows.
    void calendarsInUseNewestWins()
    {
        CalendarModel model;
        model.setConnection(demoConnection());
        model.accounts().reloadGoogle();
        QTRY_VERIFY(model.calendars().google() && !model.calendars().calendarInfos().isEmpty());
        CalendarsInUse section(model, *model.calendars().google());
        const QStringList all = section.checklist()->selected();
        QVERIFY(all.contains(u"home"_s) && all.contains(u"work"_s));
        const QString path = FakeServer::adminPath(u"google/disabled-calendars"_s);
        // Reads the ids from a request's body into a set, so that requests can be compared
        // whatever order their ids are in.
        const auto sentSet = [](const FakeServer::Request& request) {
            QSet<QString> ids;
            for (const QJsonValue& id : sheetTestBody(request).value(u"ids"_s).toArray())
                ids.insert(id.toString());
            return ids;
        };

        // Holds the first request only, so the one that follows its release is answered at once.
        m_server->holdNext(path);
        QStringList withoutHome = all;
        withoutHome.removeAll(u"home"_s);
        section.change(withoutHome);
        QTRY_COMPARE(m_server->held(path), 1);
        QStringList withoutWork = all;
        withoutWork.removeAll(u"work"_s);
        // This set is replaced by the next call before the first answer comes, so it must never be
        // sent. It differs from the first in having "home" ticked and "work" not.
        section.change(withoutWork);
        QStringList withoutBoth = withoutWork;
        withoutBoth.removeAll(u"home"_s);
        section.change(withoutBoth);
        // Gives a request that is wrongly sent too early the time to show up. Without the wait the
        // count of one would prove nothing.
        QTest::qWait(100);
        QCOMPARE(m_server->requestsTo(path).size(), 1);
        // The list is already ahead of the server here: it shows the newest ticks although only
        // the first set has been sent.
        QVERIFY(section.off().contains(u"home"_s) && section.off().contains(u"work"_s));

        QCOMPARE(m_server->release(path), 1);
        QTRY_COMPARE(m_server->requestsTo(path).size(), 2);
        // The second request has arrived by now. The wait is for a third, which would be the
        // replaced set or a repeat.
        QTest::qWait(300);
        const QList<FakeServer::Request> sent = m_server->requestsTo(path);
        QCOMPARE(sent.size(), 2);
        // Each request carries the whole set of disabled ids and not a difference: "home" alone of
        // the two in the first, both in the second.
        QVERIFY(sentSet(sent[0]).contains(u"home"_s) && !sentSet(sent[0]).contains(u"work"_s));
        QCOMPARE(sentSet(sent[1]), section.off());
        QVERIFY(sentSet(sent[1]).contains(u"home"_s) && sentSet(sent[1]).contains(u"work"_s));
        const QStringList onServer = m_demo->disabledCalendars();
        QCOMPARE(QSet<QString>(onServer.begin(), onServer.end()), section.off());
    }

    // A set on its way when the account changes does not hold up the next
    // account's: ticks made after the change are sent, with the new key.
    void calendarsInUseAfterAccountChange()
    {
        CalendarModel model;
        model.setConnection(demoConnection());
        model.accounts().reloadGoogle();
        QTRY_VERIFY(model.calendars().google() && !model.calendars().calendarInfos().isEmpty());
        CalendarsInUse section(model, *model.calendars().google());
        const QStringList all = section.checklist()->selected();
        QVERIFY(all.contains(u"home"_s));
        const QString path = FakeServer::adminPath(u"google/disabled-calendars"_s);
        m_server->holdNext(path);
        QStringList withoutHome = all;
        withoutHome.removeAll(u"home"_s);
        section.change(withoutHome);
        QTRY_COMPARE(m_server->held(path), 1);

        // Same origin with another key, which makes it another account. Both accounts' requests
        // land on the same server, so one count covers them.
        const Connection other { m_server->origin(), m_demo->account().adminKey + u"-other"_s };
        model.setConnection(other);
        ModelEnvironment::settle();
        // The old account's answer comes in after the change. It must neither block the section
        // nor pass for an answer to the new account.
        QCOMPARE(m_server->release(path), 1);
        QTest::qWait(100);
        section.change(all);
        // Two in all: the one that was held and the one sent for the new account.
        QTRY_COMPARE(m_server->requestsTo(path).size(), 2);
        QCOMPARE(m_server->requestsTo(path).last().header("authorization"), "Bearer " + other.key.toUtf8());
    }

    // A second field saved before the overview is read again keeps the first one's value.
    void brandSaves()
    {
        CalendarModel model;
        model.setConnection(demoConnection());
        model.refreshStructures();
        QTRY_VERIFY(model.overview());
        // One object is kept for each model, so fields saved from different places share the
        // values that have not come back yet. The comparison of addresses below pins this down.
        BrandSaves& saves = BrandSaves::of(model);
        QCOMPARE(&BrandSaves::of(model), &saves);
        // An absent argument leaves its field as it is, yet each request carries all the fields.
        // With no event loop run between the two calls, the second one can know "Harbour" only
        // from the saves object and not from a fresh overview.
        saves.save(u"Harbour"_s, std::nullopt, std::nullopt);
        saves.save(std::nullopt, u"hi@harbour.test"_s, std::nullopt);
        QTRY_COMPARE(m_server->requestsTo(FakeServer::adminPath(u"brand"_s)).size(), 2);
        const QList<FakeServer::Request> sent = m_server->requestsTo(FakeServer::adminPath(u"brand"_s));
        QCOMPARE(sheetTestBody(sent[0]).value(u"name"_s).toString(), u"Harbour"_s);
        // toString() gives an empty string for a null or a missing value too, so this says only
        // that no address was sent.
        QCOMPARE(sheetTestBody(sent[0]).value(u"contactEmail"_s).toString(), QString());
        QCOMPARE(sheetTestBody(sent[1]).value(u"name"_s).toString(), u"Harbour"_s);
        QCOMPARE(sheetTestBody(sent[1]).value(u"contactEmail"_s).toString(), u"hi@harbour.test"_s);
        QCOMPARE(sheetTestBody(sent[1]).value(u"contactPhone"_s).toString(), QString());
    }

    // "Start week on" follows the model in place: the card's edits beside it stay.
    void weekStartInPlace()
    {
        CalendarModel model;
        model.setConnection(demoConnection());
        model.accounts().reloadGoogle();
        QTRY_VERIFY(model.calendars().google() && !model.calendars().calendarInfos().isEmpty());
        SettingsSheet sheet(model, SettingsTab::calendars);
        QTRY_VERIFY(sheet.calendarsCard());
        // Turns null if the card is destroyed, which is how the comparison at the end notices a
        // rebuilt card.
        QPointer<CalendarsCard> card = sheet.calendarsCard();
        // Stands for an edit not yet saved, which a rebuilt card would lose.
        Q_EMIT card->inviteRow()->changed(true);
        auto* weekStart = sheet.findChild<TolvaOptionsDropdown*>(u"startWeekOn"_s);
        QVERIFY(weekStart);
        // From the model to the control: the dropdown must take the new day on without the card
        // being made again. The option ids are the weekday numbers as text.
        model.setFirstWeekday(1);
        ModelEnvironment::settle();
        QCOMPARE(weekStart->selected(), std::optional(u"1"_s));
        QCOMPARE(weekStart->options().last().id, u"1"_s);
        // The other direction: a choice in the control reaches the model within the signal, so it
        // is checked without waiting.
        Q_EMIT weekStart->chosen(u"2"_s);
        QCOMPARE(model.firstWeekday(), 2);
        ModelEnvironment::settle();
        QCOMPARE(sheet.calendarsCard(), card.data());
        QVERIFY(card->choices().invite);
    }

    // The archive lists the archived page and availability; deleting asks
    // first and deletes for good; restoring a page patches it back.
    void archive()
    {
        CalendarModel model;
        model.setConnection(demoConnection());
        model.refreshStructures();
        QTRY_VERIFY(model.overview());
        m_window->show();
        ArchivedSection section(model);
        QCOMPARE(section.countText(), u"2"_s);
        // These pointers are used only up to the delete. The list changes after it, so the rows
        // are fetched again.
        QList<ArchivedRow*> rows = section.rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]->name(), u"Workshop 2024"_s);
        QCOMPARE(rows[1]->name(), u"Old office hours"_s);
        // The click only opens the question. Nothing is deleted until the second button, index 1,
        // is pressed.
        rows[1]->deleteButton()->click();
        QTRY_COMPARE(WindowModal::shared().questionTitle(), u"Delete Availability?"_s);
        WindowModal::shared().pressButton(1);
        QTRY_VERIFY(!m_server->requestsTo(FakeServer::adminPath(u"structures/old-office-hours"_s)).isEmpty());
        const FakeServer::Request gone
            = m_server->requestsTo(FakeServer::adminPath(u"structures/old-office-hours"_s)).last();
        QCOMPARE(gone.method, u"DELETE"_s);
        // The query is what makes the deletion final, so the method alone would not be enough to
        // check.
        QCOMPARE(gone.query().value(u"permanently"_s), u"1"_s);
        QTRY_COMPARE(section.rows().size(), 1);
        section.rows().first()->restoreButton()->click();
        QTRY_VERIFY(section.rows().isEmpty());
        // With nothing archived the count is an empty text, not "0".
        QCOMPARE(section.countText(), QString());
    }

    // A row names its page or availability as it is: a blank name stays blank.
    void archivedRowNamesAsGiven_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a name") << u"Workshop 2024"_s;
        QTest::newRow("blank") << u"  "_s;
        QTest::newRow("empty") << QString();
    }
    void archivedRowNamesAsGiven()
    {
        QFETCH(QString, name);
        ArchivedRow row(
            std::nullopt, name, u"Page"_s, [] {}, [] {});
        auto* shown = row.findChild<TolvaLabel*>(u"archivedName"_s);
        QVERIFY(shown);
        QCOMPARE(shown->text(), name);
    }

    // Without a server: the sharing page takes no input, creating calendars
    // says the server cannot be reached, and the account tab has no invite codes.
    void withoutServer()
    {
        CalendarModel model;
        SharingSettings sharing(model);
        QVERIFY(!sharing.live());
        // Asked relative to the section, so the answer does not depend on whether something above
        // it is disabled.
        QVERIFY(!sharing.work()->isEnabledTo(&sharing));
        CreateCalendarsButton create(model);
        create.create();
        // The attempt ends by itself with an error and frees the button, so the user can try again
        // once there is a server.
        QTRY_VERIFY(!create.busy());
        QVERIFY(create.errorLine()->text().has_value());
        QVERIFY(create.button()->isEnabled());
        SettingsSheet sheet(model, SettingsTab::account);
        sheet.show();
        ModelEnvironment::settle();
        QVERIFY(!sheet.instanceAdmin());
        // The whole list is compared, so a section that should need a server would be noticed
        // here, not just the invite codes.
        QCOMPARE(sheet.contents(), (QStringList { u"Personal Information"_s, u"My Account"_s, u"Sign out"_s }));
        QVERIFY(sheet.signOutButton());
    }

    // The server's rows for an administrator; a failed load's message goes
    // once a later load works.
    void updates()
    {
        CalendarModel model;
        model.setConnection(demoConnection());
        AppUpdater updater;
        // Set before the section is made, because its constructor starts the first load.
        m_server->failNextTo(
            u"GET"_s, FakeServer::adminPath(u"system"_s), FakeServer::Reply::error(500, u"Updater down."_s));
        Updates section(model, true, updater);
        QTRY_COMPARE(section.message(), std::optional(u"Updater down."_s));
        QVERIFY(!section.info());
        section.load();
        QTRY_VERIFY(section.info());
        QVERIFY(!section.message());
        QCOMPARE(section.rows().first(), (Updates::Row { u"Version"_s, u"2.3.1"_s }));
        QVERIFY(section.updateButton()->isVisibleTo(&section));
        // Only that the request goes out is checked, not what the section makes of the answer.
        section.check();
        QTRY_COMPARE(m_server->requestsTo(FakeServer::adminPath(u"system/updates/check"_s)).size(), 1);
        // The loaded information is still there, but without administrator rights the rows start
        // with the app's own entry and the update button is hidden.
        section.setInstanceAdmin(false);
        QCOMPARE(section.rows().first().label, u"Tolva"_s);
        QVERIFY(!section.updateButton()->isVisibleTo(&section));
    }
};

TOLVA_TEST_MAIN(TestSettingsSheet)
#include "tst_SettingsSheet.moc"
