// The availability dialogs' commands: configuration and the catchphrase
// question with the renaming of events, deleting and archiving, a new
// availability and new bookable slots, against the test server.
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/FailureText.h"

#include "model/core/Tried.h"
#include "model/grid/EditStateSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/Catchphrase.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"
#include "net/ServerReach.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

/// The dialogs as the window shows them, answered by the test.
struct DialogsDouble : AvailabilityDialogs {
    // Names of the dialogs in the order they were shown. Tests compare the whole list or count one
    // name, so a dialog shown again adds another entry instead of hiding behind the first.
    QStringList shown;
    // Calls of hide() are counted apart from shown, so a test can tell a dialog that was closed
    // from one that was replaced by the next.
    int hides = 0;
    // The draft of the latest showConfigure. A test copies it, edits the copy and passes that to
    // save, as a user's typing would.
    ConfigureDraft draft;
    std::function<void(ConfigureDraft)> save;
    QString old;
    QString next;
    // Shared by the catchphrase question and the delete dialog, so it belongs to whichever of the
    // two was shown last. It has three outcomes: true and false are the two actions the dialog
    // offers, and nullopt is cancelling.
    std::function<void(std::optional<bool>)> answer;
    std::function<void()> back;
    QString name;
    bool archivable = false;
    std::function<void(const Structure&)> made;
    std::function<void(QString)> create;

    // Stores the callback without calling it, so the model's call returns at once and the test
    // chooses when, or whether, the user saves.
    void showConfigure(ConfigureDraft d, std::function<void(ConfigureDraft)> s) override
    {
        shown.append(u"configure"_s);
        draft = d;
        save = std::move(s);
    }
    // The two callbacks are separate ways out of the question: a carries the choice made, b the
    // way back to the configuration. Both stay callable after the first use, which
    // questionBacksOut relies on.
    void showCatchphrase(
        QString o, QString n, std::function<void(std::optional<bool>)> a, std::function<void()> b) override
    {
        shown.append(u"catchphrase"_s);
        old = o;
        next = n;
        answer = std::move(a);
        back = std::move(b);
    }
    void showDeleteAvailability(QString n, bool a, std::function<void(std::optional<bool>)> answered) override
    {
        shown.append(u"delete"_s);
        name = n;
        archivable = a;
        answer = std::move(answered);
    }
    // The flag is not recorded, so a test here can see that the dialog opened but not which
    // variant was asked for.
    void showNewAvailability(bool, std::function<void(const Structure&)> m) override
    {
        shown.append(u"new availability"_s);
        made = std::move(m);
    }
    void showNewSlots(std::function<void(QString)> c) override
    {
        shown.append(u"new slots"_s);
        create = std::move(c);
    }
    void hide() override { ++hides; }
};

// Builds a structure as the test server stores it. It carries no "mode", so a PATCH body or record
// with "manual" in it got that from the change under test.
QJsonObject availabilitySite(const QString& id, const QString& eventName, const QJsonArray& pages,
    const std::optional<QString>& resourceId = std::nullopt)
{
    // The settings text is two raw literals that the compiler joins into one JSON document. A typo
    // in it would not stop the build: fromJson would return a null document and "settings" would
    // become an empty object.
    QJsonObject site { { u"id"_s, id }, { u"status"_s, u"live"_s }, { u"name"_s, u"Intro calls"_s },
        { u"eventName"_s, eventName }, { u"pages"_s, pages },
        { u"settings"_s,
            QJsonDocument::fromJson(
                R"({"calendar":{"avoid":false,"calendarIds":"all","minutesBefore":0,"minutesAfter":0},)"
                R"("pacing":{"gapMinutes":0,"minNoticeHours":0},"limits":{"maxAdvanceDays":60,"requiresConfirmation":false}})")
                .object() } };
    // The key is left out altogether without a resource. Its presence is what makes deleting s2 go
    // to resources/room4 while s1 is deleted under its own id.
    if (resourceId)
        site.insert(u"resourceId"_s, *resourceId);
    return site;
}

// A page whose own "lengths" is fixed at [30]. The lengths passed in go under "auto" instead, so a
// test can give the two places different values and see which one was used.
QJsonObject introPage(const QJsonObject& lengths = {})
{
    QJsonObject page { { u"id"_s, u"p1"_s }, { u"slug"_s, u"intro"_s }, { u"title"_s, u"Intro call"_s },
        { u"lengths"_s, QJsonArray { 30 } }, { u"defaultLength"_s, 30 },
        { u"url"_s, u"http://127.0.0.1/book/intro"_s } };
    // Without lengths the page has no "auto" key at all, rather than an empty object.
    if (!lengths.isEmpty())
        page.insert(u"auto"_s, lengths);
    return page;
}

} // namespace

// Each test makes its own CalendarModel, lets connectLoaded bring it to a loaded and quiet state,
// triggers a command and then plays the user through the callbacks kept in m_dialogs. Results are
// read from three places: the requests the server received, the server's own records and the
// model's state. Checks on requests come after quiet(), because a request may leave later than the
// call that caused it.
class TestModelAvailabilityDialogs : public ServerModelSuite {
    Q_OBJECT

private:
    // The model gets the address of this member, while the models are locals of the tests, so the
    // double outlives each model that uses it.
    DialogsDouble m_dialogs;

    // The base goes first because the lines after it configure the server. The sites have to be in
    // place before a test connects, since the first load reads them.
    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        // Assigning a fresh value keeps the address but empties the log and drops callbacks that
        // came from the previous test's model, which ended with that test.
        m_dialogs = DialogsDouble();
        // s1 has one page and no resource, s2 a resource and no pages. The page's "auto" lengths
        // [30, 45] differ from its own [30], which createPageAppendsAndUndoes needs to tell the
        // two sources apart.
        m_server.setSites({ availabilitySite(u"s1"_s, u"Intro"_s,
                                { introPage(QJsonObject { { u"lengths"_s, QJsonArray { 30, 45 } },
                                    { u"defaultLength"_s, 30 }, { u"allowPreference"_s, false } }) }),
            availabilitySite(u"s2"_s, u"Room"_s, {}, u"room4"_s) });
    }
    // Brings a model to the state the tests start from. The dialogs are set before the connection,
    // and the toast and the recorded requests are cleared last, so whatever a test finds
    // afterwards was caused by the test itself.
    void connectLoaded(CalendarModel& model)
    {
        model.structureCommands().setAvailabilityDialogs(&m_dialogs);
        model.setConnection(connectionTo(m_server));
        m_env.clock->advance(1s);
        // Both conditions are needed: a model that is not loading may simply not have begun, and
        // the version above 0 shows that a load has gone through.
        QVERIFY2(nettest::pumpUntil([&] { return model.loadVersion() > 0 && !model.loading(); }),
            qPrintable(model.error().value_or(u"no error"_s)));
        quiet();
        model.setToast(std::nullopt);
        // Cleared only after quiet(), or requests still trailing from the load would be counted as
        // the test's own.
        m_server.clearRequests();
    }
    // A check that nothing was sent has to follow this call. Without it the check could pass
    // merely because the request had not left yet.
    void quiet() { settleRequests(); }
    // Requests to one admin path, in the order recorded. requestsTo selects by path alone, so the
    // method is compared here: a PATCH to structures/s1 and a DELETE of it share the path.
    QList<FakeServer::Request> sent(const QString& method, const QString& path) const
    {
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(path)))
            if (request.method == method)
                found.append(request);
        return found;
    }
    // Everything but GET, whatever the path. An empty result therefore shows that a command
    // changed nothing on the server, even at an address the test did not think of.
    QList<FakeServer::Request> writes() const
    {
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method != u"GET"_s)
                found.append(request);
        return found;
    }
    // Reads the server's record, not the model's copy, to prove that a change arrived. An unknown
    // id gives an empty object, whose values read as empty strings, so comparisons with real text
    // fail instead of crashing.
    QJsonObject siteOf(const QString& id) const
    {
        for (const QJsonValue& value : m_server.sites())
            if (value[u"id"_s].toString() == id)
                return value.toObject();
        return {};
    }
    // Undo and redo run on after their call returns. This waits for the replay to end and then for
    // its requests to settle; the result must be verified, as it is false when the wait gave up.
    bool replayed(CalendarModel& model)
    {
        const bool done = nettest::pumpUntil([&] { return !model.undoHistory().replaying(); });
        quiet();
        return done;
    }
    /// Opens the configuration dialog for s1 and saves `phrase` with `mode`.
    void saveConfiguration(CalendarModel& model, const QString& phrase, const QString& mode)
    {
        model.structureCommands().askConfigure(u"s1"_s, std::nullopt);
        QCOMPARE(m_dialogs.shown, QStringList { u"configure"_s });
        // Starting from the draft that was shown keeps the fields the test does not set, so the
        // model sees a change in the two edited ones alone.
        ConfigureDraft edited = m_dialogs.draft;
        edited.eventName = phrase;
        edited.mode = mode;
        // From here the model decides: it either saves directly or shows the catchphrase question,
        // which then replaces answer and back in the double.
        m_dialogs.save(edited);
    }

private Q_SLOTS:
    // The catchphrase of typed text: accents folded, lower case, split at
    // everything but letters, marks and digits, joined with "-".
    void catchphraseTable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("phrase");
        // The é folds to e and the space becomes the dash; the closing "!" separates nothing, so
        // no dash is left at the end.
        QTest::newRow("accent and punctuation") << u"Café Hours!"_s << u"cafe-hours"_s;
        QTest::newRow("dashes run together") << u"a--b"_s << u"a-b"_s;
        // The underscore counts as a separator like the space, while the digit is kept: my, slot
        // and 2 are joined by two dashes.
        QTest::newRow("underscore and digit") << u"my_slot 2"_s << u"my-slot-2"_s;
        // With no letter or digit the result stays empty. There is no fallback word, unlike the
        // "book" of a page address.
        QTest::newRow("spaces only") << u"  "_s << QString();
        // Letters of other scripts are lowered and kept here, whereas newPageSlug drops whatever
        // lies outside a-z and 0-9.
        QTest::newRow("another script kept") << u"Привет мир"_s << u"привет-мир"_s;
        QTest::newRow("office hours") << u"Office Hours"_s << u"office-hours"_s;
    }
    void catchphraseTable()
    {
        QFETCH(QString, typed);
        QFETCH(QString, phrase);
        QCOMPARE(catchphrase(typed), phrase);
    }

    // The address of a new page: folded, runs outside a-z and 0-9 one "-";
    // cut, trimmed, never empty and never taken.
    void newPageSlug_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("slug");
        QTest::newRow("plain") << u"Office Hours"_s << QStringList() << u"office-hours"_s;
        QTest::newRow("accents and punctuation") << u"Café Meetings!"_s << QStringList() << u"cafe-meetings"_s;
        // Folding removes accents, but ß is a letter of its own without a base letter to fall back
        // to. It lies outside a-z and turns into a dash between "stra" and "e".
        QTest::newRow("sharp s is replaced") << u"Straße"_s << QStringList() << u"stra-e"_s;
        QTest::newRow("nothing Latin gives book") << u"会議"_s << QStringList() << u"book"_s;
        // The full slug would be 41 characters, ending in "-x-y". Cut to 40 it ends in "-x-", and
        // trimming the dash leaves 39.
        QTest::newRow("the cut leaves no dash") << u"Thirty nine characters long name here x y"_s << QStringList()
                                                << u"thirty-nine-characters-long-name-here-x"_s;
        // Three groups of ten with their dashes take 33 places and "abcdef" six more, so the 40th
        // is the dash before "jk". It is trimmed after the cut, leaving 39.
        QTest::newRow("a cut that ends in a dash is trimmed")
            << u"abcdefghij abcdefghij abcdefghij abcdef jk"_s << QStringList()
            << u"abcdefghij-abcdefghij-abcdefghij-abcdef"_s;
        // Numbering starts at 2 and goes up until an address is free: intro and intro-2 are taken,
        // so intro-3 is used.
        QTest::newRow("taken twice") << u"Intro"_s << QStringList { u"intro"_s, u"intro-2"_s } << u"intro-3"_s;
        // The number has to fit inside the limit as well. The 40 letters are shortened to 38 so
        // that "-2" brings the address back to exactly 40.
        QTest::newRow("taken at full length")
            << QString(40, u'a') << QStringList { QString(40, u'a') } << QString(38, u'a') + u"-2"_s;
    }
    void newPageSlug()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, taken);
        QFETCH(QString, slug);
        const QJsonObject page
            = StructureCommandsSection::newPageRecord(title, {}, QSet<QString>(taken.begin(), taken.end()));
        QCOMPARE(page.value(u"slug"_s).toString(), slug);
        QVERIFY(page.value(u"slug"_s).toString().size() <= 40);
        // Folding and cutting apply to the address alone; the title stays as typed.
        QCOMPARE(page.value(u"title"_s).toString(), title);
    }

    // The ten keys of a new page; the lengths come from the first page's "auto" only.
    void newPageRecordKeys()
    {
        // Deliberately without "allowPreference", which the new page must have as false all the
        // same.
        const QJsonObject lent { { u"lengths"_s, QJsonArray { 30, 45 } }, { u"defaultLength"_s, 30 } };
        const QJsonObject page = StructureCommandsSection::newPageRecord(u"Calls"_s, lent, {});
        // The exact count makes the test fail when a key is added or lost, even one that is not
        // checked by name below.
        QCOMPARE(page.keys().size(), 10);
        QCOMPARE(page[u"auto"_s][u"lengths"_s].toArray(), (QJsonArray { 30, 45 }));
        QCOMPARE(page[u"auto"_s][u"defaultLength"_s].toInt(), 30);
        QCOMPARE(page[u"auto"_s][u"allowPreference"_s], QJsonValue(false));
        // This limit comes from neither argument; it belongs to the record that newPageRecord
        // builds.
        QCOMPARE(page[u"overrides"_s][u"limits"_s][u"maxAdvanceWeeks"_s].toInt(), 2);
        QCOMPARE(page[u"description"_s], QJsonValue(QString()));
        // With nothing lent, the lengths and the default fall back together to 60, so the default
        // is one of the offered lengths.
        const QJsonObject bare = StructureCommandsSection::newPageRecord(u"Calls"_s, {}, {});
        QCOMPARE(bare[u"auto"_s][u"lengths"_s].toArray(), (QJsonArray { 60 }));
        QCOMPARE(bare[u"auto"_s][u"defaultLength"_s].toInt(), 60);
    }

    // When the question is asked, and what the save sends without one.
    void configureQuestion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("saved"); // the eventName sent, empty for no request
        QTest::addColumn<bool>("modeSent");
        // Text that is blank after trimming means no new catchphrase. With the mode unchanged as
        // well, nothing is left to save and no request goes out.
        QTest::newRow("spaces keep the old one") << u"   "_s << u"auto"_s << false << QString() << false;
        QTest::newRow("same one with spaces around") << u"  Intro "_s << u"auto"_s << false << QString() << false;
        // "Intro" and "intro" have the same catchphrase, so there are no events to ask about. The
        // text still differs from the stored one and is sent.
        QTest::newRow("letter case only") << u"intro"_s << u"auto"_s << false << u"intro"_s << false;
        // The mode alone is reason enough to save, and the unchanged catchphrase travels in the
        // same body.
        QTest::newRow("switch only") << u"Intro"_s << u"manual"_s << false << u"Intro"_s << true;
        // The test leaves the question unanswered, so no request may have gone out: the save waits
        // for the answer.
        QTest::newRow("really changed") << u"Calls"_s << u"auto"_s << true << QString() << false;
    }
    void configureQuestion()
    {
        QFETCH(QString, typed);
        QFETCH(QString, mode);
        QFETCH(bool, asked);
        QFETCH(QString, saved);
        QFETCH(bool, modeSent);
        CalendarModel model;
        connectLoaded(model);
        saveConfiguration(model, typed, mode);
        // Checked before requests settle, because save shows the question within its own call.
        QCOMPARE(m_dialogs.shown.contains(u"catchphrase"_s), asked);
        quiet();
        const QList<FakeServer::Request> patches = sent(u"PATCH"_s, u"structures/s1"_s);
        QCOMPARE(patches.size(), saved.isEmpty() ? 0 : 1);
        // Without a request there is no body to inspect, and first() must not be called on an
        // empty list.
        if (saved.isEmpty())
            return;
        const QJsonObject body = bodyOf(patches.first());
        QCOMPARE(body.value(u"eventName"_s).toString(), saved);
        // Compares two truths: "manual" has to be in the body exactly when the row expects it. A
        // missing key counts as not sent.
        QCOMPARE(body.value(u"mode"_s) == QJsonValue(u"manual"_s), modeSent);
        // The key has to be absent, not false, when no renaming was chosen.
        QVERIFY(!body.contains(u"renameEvents"_s));
    }

    // An empty old catchphrase takes a new one without the question.
    void configureFromEmptyCatchphrase()
    {
        // Replaces the sites from setUpTest before the model connects, so the first load already
        // brings the empty catchphrase.
        m_server.setSites({ availabilitySite(u"s1"_s, QString(), {}) });
        CalendarModel model;
        connectLoaded(model);
        saveConfiguration(model, u"Calls"_s, u"auto"_s);
        QVERIFY(!m_dialogs.shown.contains(u"catchphrase"_s));
        quiet();
        // value(0) gives a default request when none was sent, so a missing PATCH shows up as a
        // failed comparison rather than an access beyond the list.
        QCOMPARE(bodyOf(sent(u"PATCH"_s, u"structures/s1"_s).value(0)).value(u"eventName"_s).toString(), u"Calls"_s);
    }

    // Cancel, Escape and the backdrop bring the dialog back as the user left it.
    void questionBacksOut()
    {
        CalendarModel model;
        connectLoaded(model);
        saveConfiguration(model, u"Calls"_s, u"manual"_s);
        QCOMPARE(m_dialogs.old, u"Intro"_s);
        QCOMPARE(m_dialogs.next, u"Calls"_s);
        // The edited draft has to come back, not the stored record: "Calls" and "manual" below are
        // what the user had entered.
        m_dialogs.answer(std::nullopt);
        QCOMPARE(m_dialogs.shown.last(), u"configure"_s);
        QCOMPARE(m_dialogs.draft.eventName, u"Calls"_s);
        QCOMPARE(m_dialogs.draft.mode, u"manual"_s);
        m_dialogs.back();
        // One from opening, one from the cancelled answer and one from back() make three.
        QCOMPARE(m_dialogs.shown.count(u"configure"_s), 3);
        quiet();
        QVERIFY(writes().isEmpty());
    }

    // "Continue without renaming" saves as an ordinary change; "Rename All"
    // asks the server to rename, and its undo and redo rename back and forth.
    void renameAllWithUndo()
    {
        CalendarModel model;
        connectLoaded(model);
        saveConfiguration(model, u"Calls"_s, u"manual"_s);
        m_dialogs.answer(true);
        QVERIFY(m_dialogs.hides > 0);
        quiet();
        const QList<FakeServer::Request> renamed = sent(u"PATCH"_s, u"structures/s1"_s);
        // Catchphrase, mode and the wish to rename go out in a single PATCH, so the server never
        // holds one without the others.
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(bodyOf(renamed.first()).value(u"renameEvents"_s), QJsonValue(true));
        QCOMPARE(bodyOf(renamed.first()).value(u"eventName"_s).toString(), u"Calls"_s);
        QCOMPARE(bodyOf(renamed.first()).value(u"mode"_s).toString(), u"manual"_s);
        QCOMPARE(siteOf(u"s1"_s).value(u"eventName"_s).toString(), u"Calls"_s);
        // The step's name tells the two kinds of save apart; without renaming it is "Availability
        // Change".
        QCOMPARE(model.undoHistory().undoStack().last().name, u"Rename Events"_s);

        // Cleared before each replay so that value(0) is the replay's own PATCH and not the first
        // save.
        m_server.clearRequests();
        model.undoHistory().undo();
        QVERIFY(replayed(model));
        const QJsonObject back = bodyOf(sent(u"PATCH"_s, u"structures/s1"_s).value(0));
        QCOMPARE(back.value(u"eventName"_s).toString(), u"Intro"_s);
        QCOMPARE(back.value(u"renameEvents"_s), QJsonValue(true));
        // The record had no "mode" before the save. Undo may leave it out or send another value,
        // but "manual" must not survive.
        QVERIFY(back.value(u"mode"_s) != QJsonValue(u"manual"_s));
        m_server.clearRequests();
        model.undoHistory().redo();
        QVERIFY(replayed(model));
        const QJsonObject again = bodyOf(sent(u"PATCH"_s, u"structures/s1"_s).value(0));
        QCOMPARE(again.value(u"eventName"_s).toString(), u"Calls"_s);
        QCOMPARE(again.value(u"renameEvents"_s), QJsonValue(true));
    }

    // Answering false still saves the new catchphrase, unlike nullopt, which saves nothing.
    // Existing events keep their names because the body does not mention renaming.
    void continueWithoutRenaming()
    {
        CalendarModel model;
        connectLoaded(model);
        saveConfiguration(model, u"Calls"_s, u"auto"_s);
        m_dialogs.answer(false);
        quiet();
        const QJsonObject body = bodyOf(sent(u"PATCH"_s, u"structures/s1"_s).value(0));
        QCOMPARE(body.value(u"eventName"_s).toString(), u"Calls"_s);
        QVERIFY(!body.contains(u"renameEvents"_s));
        QCOMPARE(model.undoHistory().undoStack().last().name, u"Availability Change"_s);
    }

    // With an unsaved draft of the structure, "Rename All" puts the new
    // catchphrase into both of its records, so it is neither lost nor offered again.
    void renameAllKeepsOpenDraft()
    {
        CalendarModel model;
        connectLoaded(model);
        SettingsDraft draft;
        draft.key = u"structure:s1"_s;
        draft.target = SettingsDraft::Target::structure(u"s1"_s);
        // base is the record the editing started from and raw the same record with the edits. Here
        // they differ in the colour alone, which stands for the user's unsaved work.
        draft.base = model.structures().rawStructures().value(u"s1"_s);
        draft.raw = draft.base;
        draft.raw.insert(u"color"_s, u"#ff0000"_s);
        model.settingsDrafts().setSettingsDraft(draft);
        // Called directly, without the dialogs. The function passed in makes the changes that
        // accompany the catchphrase, and it has to reach both records of the draft too.
        model.structureCommands().saveEventName(
            u"s1"_s, u"Calls"_s, true, [](QJsonObject& raw) { raw.insert(u"mode"_s, u"manual"_s); });
        // Checked straight after the call with no waiting in between: the draft is updated at
        // once, not when the server answers.
        QVERIFY(model.settingsDrafts().settingsDraft());
        for (const QJsonObject& record :
            { model.settingsDrafts().settingsDraft()->base, model.settingsDrafts().settingsDraft()->raw }) {
            QCOMPARE(record.value(u"eventName"_s).toString(), u"Calls"_s);
            QCOMPARE(record.value(u"mode"_s).toString(), u"manual"_s);
        }
        // The save must add to the draft, not replace it, so the unrelated edit is still there.
        QCOMPARE(model.settingsDrafts().settingsDraft()->raw.value(u"color"_s).toString(), u"#ff0000"_s);
    }

    // A server that saved but could not rename says so.
    void renameErrorIsShown()
    {
        CalendarModel model;
        connectLoaded(model);
        // The PATCH itself succeeds and only the renaming is reported as failed, so the message
        // has to say that the change was saved.
        m_server.answerRenameError(u"calendar locked"_s);
        model.structureCommands().saveEventName(u"s1"_s, u"Calls"_s, true);
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        QCOMPARE(*model.error(), u"Saved, but its events couldn’t be renamed: calendar locked"_s);
    }

    // The buttons offered, and what each answer removes.
    void deleteAnswers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("archivable");
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<QString>("request"); // method and path, empty for none
        // Deleting and archiving use the same method and path; the query alone makes the removal
        // permanent.
        QTest::newRow("delete") << u"s1"_s << true << std::optional(true) << u"DELETE structures/s1?permanently=1"_s;
        QTest::newRow("archive") << u"s1"_s << true << std::optional(false) << u"DELETE structures/s1"_s;
        QTest::newRow("cancel") << u"s1"_s << true << std::optional<bool>() << QString();
        // The request names the resource's id room4, not the structure's id s2, and has no
        // "permanently" even though the answer is true.
        QTest::newRow("resource delete") << u"s2"_s << false << std::optional(true) << u"DELETE resources/room4"_s;
    }
    void deleteAnswers()
    {
        QFETCH(QString, id);
        QFETCH(bool, archivable);
        QFETCH(std::optional<bool>, answer);
        QFETCH(QString, request);
        CalendarModel model;
        connectLoaded(model);
        model.structureCommands().askDeleteStructure(*model.structures().structure(id));
        QCOMPARE(m_dialogs.shown, QStringList { u"delete"_s });
        QCOMPARE(m_dialogs.name, u"Intro calls"_s);
        QCOMPARE(m_dialogs.archivable, archivable);
        m_dialogs.answer(answer);
        // The dialog closes once for each answer, cancelling included.
        QCOMPARE(m_dialogs.hides, 1);
        quiet();
        QStringList seen;
        for (const FakeServer::Request& r : writes()) {
            // Removes the prefix that adminPath puts before a path, so what remains can be
            // compared with the table.
            const QString path = r.path.mid(FakeServer::adminPath(QString()).size());
            const QString query
                = r.query().isEmpty() ? QString() : u"?permanently="_s + r.query().value(u"permanently"_s);
            seen.append(r.method + u' ' + path + query);
        }
        // The whole list is compared, so an extra write fails the test as well as a missing one.
        QCOMPARE(seen, request.isEmpty() ? QStringList() : QStringList { request });
    }

    // Archiving the structure open in the editor drops its draft and closes
    // the editor; undo restores the structure without reopening it.
    void archiveOpenStructure()
    {
        CalendarModel model;
        connectLoaded(model);
        model.editState().setEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& raw) { raw.insert(u"color"_s, u"#ff0000"_s); });
        QVERIFY(model.settingsDrafts().settingsDirty());
        model.structureCommands().askDeleteStructure(*model.structures().structure(u"s1"_s));
        m_dialogs.answer(false);
        // No waiting before these two checks: editor and draft go away with the answer, not once
        // the server has confirmed.
        QVERIFY(!model.editState().edit());
        QVERIFY(!model.settingsDrafts().settingsDraft());
        quiet();
        // An archived structure stays on the server with another status, which is what gives undo
        // something to restore.
        QCOMPARE(siteOf(u"s1"_s).value(u"status"_s).toString(), u"archived"_s);
        model.undoHistory().undo();
        QVERIFY(replayed(model));
        QCOMPARE(siteOf(u"s1"_s).value(u"status"_s).toString(), u"live"_s);
        QVERIFY(!model.editState().edit());
    }

    // Edits going off while the question is up: nothing is discarded or
    // closed, the structure and the resource stay, and the note says why.
    void deleteRefusedOnceEditsOff_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("structure") << u"s1"_s;
        QTest::newRow("resource") << u"s2"_s;
    }
    void deleteRefusedOnceEditsOff()
    {
        QFETCH(QString, id);
        CalendarModel model;
        connectLoaded(model);
        // An open editor and a draft give the refused delete something it could wrongly take away.
        model.editState().setEdit(EditState { id, EditView::Structure, std::nullopt, std::nullopt });
        model.settingsDrafts().draftStructure(id, [](QJsonObject& raw) { raw.insert(u"color"_s, u"#ff0000"_s); });
        model.structureCommands().askDeleteStructure(*model.structures().structure(id));
        // The question was opened while edits were still allowed, so it is the answer that has to
        // check again.
        ServerReach::shared().unreachable();
        m_dialogs.answer(true);
        // The reach is shared beyond this model. It is put back before the checks, because a
        // failed QVERIFY leaves the test at once and would carry the state into the next one.
        ServerReach::shared().answered();
        QVERIFY(model.editState().edit());
        QVERIFY(model.settingsDrafts().settingsDraft());
        // connectLoaded cleared the toast, so this one comes from the refused answer.
        QVERIFY(model.toast());
        quiet();
        QVERIFY(writes().isEmpty());
    }

    // "Create calendars?" only for a connected account that needs no
    // reconnecting and has no availability calendar.
    void createCalendarsQuestion_data()
    {
        QTest::addColumn<QString>("google");
        QTest::addColumn<bool>("asked");
        QTest::newRow("lacking") << uR"({"connected":true})"_s << true;
        QTest::newRow("not connected") << uR"({"connected":false})"_s << false;
        QTest::newRow("needs reconnect") << uR"({"connected":true,"needsReconnect":true})"_s << false;
        QTest::newRow("has one") << uR"({"connected":true,"availabilityCalendar":{"id":"a"}})"_s << false;
        QTest::newRow("no status") << QString() << false;
    }
    void createCalendarsQuestion()
    {
        QFETCH(QString, google);
        QFETCH(bool, asked);
        // Needs no connection: the account's status is set by hand, and that status decides
        // whether the question is asked.
        CalendarModel model;
        ScriptedQuestions questions;
        questions.fallback = u"Cancel"_s;
        model.setQuestions(&questions);
        model.structureCommands().setAvailabilityDialogs(&m_dialogs);
        model.calendars().setGoogle(
            google.isEmpty() ? std::nullopt : std::optional(json::decode<GoogleStatus>(google.toUtf8())));
        QCOMPARE(model.structureCommands().lacksAvailabilityCalendars(), asked);
        model.structureCommands().askNewStructure(false, {});
        // Turns the event loop briefly, so that a question or dialog that comes up late is
        // counted, above all one that should not come up.
        QTest::qWait(20);
        QCOMPARE(questions.asked.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(questions.asked.first().title, u"Create calendars?"_s);
        // Cancelled, nothing opens; without the question the dialog opens at once.
        QCOMPARE(m_dialogs.shown, asked ? QStringList() : QStringList { u"new availability"_s });
    }

    // Creating the calendars, then the dialog; a failure is told and nothing
    // opens, nor does anything once the model has moved to another server
    // while the calendars were read again.
    void createCalendarsThenDialog_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("moved");
        QTest::newRow("created") << false << false;
        QTest::newRow("failed") << true << false;
        QTest::newRow("moved to another server meanwhile") << false << true;
    }
    void createCalendarsThenDialog()
    {
        QFETCH(bool, fails);
        QFETCH(bool, moved);
        CalendarModel model;
        ScriptedQuestions questions;
        // Answers are listed in the order of the questions: the first agrees to create, the second
        // closes the failure notice. A successful run uses just the first.
        questions.answers = { u"Create calendars"_s, u"OK"_s };
        model.setQuestions(&questions);
        connectLoaded(model);
        // Set after loading, so whatever status the load brought cannot overwrite it.
        model.calendars().setGoogle(json::decode<GoogleStatus>(QByteArray(R"({"connected":true})")));
        if (fails)
            m_server.failNextTo(u"POST"_s, FakeServer::adminPath(u"google/create-calendars"_s),
                FakeServer::Reply::error(500, u"No calendar access."_s));
        if (moved) {
            // The reload after the calendars were made is held until the model left.
            const QString reload = FakeServer::adminPath(u"overview"_s);
            // The hold has to be in place before the command starts, or the reload could be
            // answered before the model moves.
            m_server.holdNext(reload);
            model.structureCommands().askNewStructure(false, {});
            // Once the reload is waiting, the calendars have been created and the command is
            // suspended between that and the dialog, the moment at which the model is moved.
            QVERIFY(nettest::pumpUntil([&] { return m_server.held(reload) == 1; }));
            model.setConnection(connectionTo(m_other));
            // The late answer now reaches a model that follows the other server; the checks below
            // show that it opens nothing.
            m_server.release(reload);
            settleRequests();
            QCOMPARE(sent(u"POST"_s, u"google/create-calendars"_s).size(), 1);
            QCOMPARE(m_dialogs.shown, QStringList());
            // Just the opening question: leaving the server is not reported as a failure either.
            QCOMPARE(questions.asked.size(), 1);
            return;
        }
        model.structureCommands().askNewStructure(false, {});
        // Waits for either ending, the dialog or the failure notice as second question, so one
        // wait serves both rows.
        QVERIFY(nettest::pumpUntil([&] { return !m_dialogs.shown.isEmpty() || questions.asked.size() == 2; }));
        QCOMPARE(sent(u"POST"_s, u"google/create-calendars"_s).size(), 1);
        QCOMPARE(m_dialogs.shown, fails ? QStringList() : QStringList { u"new availability"_s });
        if (fails)
            QCOMPARE(questions.asked.last().title, u"Couldn't create calendars"_s);
    }

    // The body of a new structure, the refreshed copy handed back, and the
    // "New Availability" step whose undo archives it.
    void newStructureCreates()
    {
        CalendarModel model;
        connectLoaded(model);
        std::optional<Structure> made;
        std::exception_ptr failure;
        // The coroutine uses the lambda's captures after each suspension, so the lambda is a named
        // local that lives until the end of the test. Called as a temporary, it would leave them
        // dangling.
        const auto run = [&]() -> QCoro::Task<void> {
            try {
                QCoro::Task<Structure> making
                    = model.structureCommands().newStructure(u"Office Hours"_s, u"office-hours"_s, true);
                made = co_await std::move(making);
            } catch (...) {
                failure = std::current_exception();
            }
        };
        // The task is not kept. QCoro starts a coroutine when it is called, and it continues from
        // the event loop that pumpUntil turns.
        run();
        QVERIFY(nettest::pumpUntil([&] { return made.has_value() || failure; }));
        QVERIFY2(!failure, qPrintable(failure ? failureText(failure) : QString()));
        const QJsonObject body = bodyOf(sent(u"POST"_s, u"structures"_s).value(0));
        QCOMPARE(body.value(u"name"_s).toString(), u"Office Hours"_s);
        // The second argument arrives as the catchphrase unchanged; the third, true, becomes the
        // mode "manual".
        QCOMPARE(body.value(u"eventName"_s).toString(), u"office-hours"_s);
        QCOMPARE(body.value(u"mode"_s).toString(), u"manual"_s);
        // When the structure is handed back the model already holds it, so a caller may look it up
        // by id straight away.
        QVERIFY(model.structures().structure(made->id));
        QCOMPARE(model.structures().structure(made->id)->name, u"Office Hours"_s);
        QCOMPARE(model.undoHistory().undoStack().last().name, u"New Availability"_s);
        model.undoHistory().undo();
        QVERIFY(replayed(model));
        QCOMPARE(sent(u"DELETE"_s, u"structures/"_s + made->id).size(), 1);
    }

    // A refused create throws, records no step and changes nothing here.
    void newStructureFails()
    {
        CalendarModel model;
        connectLoaded(model);
        // Fails one POST to this path; the load is over by then and not affected.
        m_server.failNextTo(
            u"POST"_s, FakeServer::adminPath(u"structures"_s), FakeServer::Reply::error(422, u"Name taken."_s));
        QString text;
        // Set on both outcomes. If the create wrongly succeeded, the wait would still end and the
        // check on the text would fail, instead of the test running into its time limit.
        bool done = false;
        const auto run = [&]() -> QCoro::Task<void> {
            try {
                QCoro::Task<Structure> making = model.structureCommands().newStructure(u"Calls"_s, u"calls"_s, false);
                co_await std::move(making);
            } catch (...) {
                text = failureText(std::current_exception());
            }
            done = true;
        };
        run();
        QVERIFY(nettest::pumpUntil([&] { return done; }));
        QVERIFY(text.contains(u"Name taken."_s));
        // Loading records no steps, so an empty history shows that the refused create left none.
        QVERIFY(!model.undoHistory().canUndo());
    }

    // A page made from a name: appended last with the first page's lengths,
    // a free address, undone by putting the old record back.
    void createPageAppendsAndUndoes()
    {
        CalendarModel model;
        connectLoaded(model);
        model.structureCommands().askNewSlots(u"s1"_s);
        QCOMPARE(m_dialogs.shown, QStringList { u"new slots"_s });
        // The spaces around the name are dropped before the address is made. "intro" is taken by
        // the first page, so this one gets intro-2.
        m_dialogs.create(u"  Intro  "_s);
        QCOMPARE(m_dialogs.hides, 1);
        // Called before the first save has been answered. It still gets intro-3, because the
        // model's own record already holds the page made a moment ago.
        model.structureCommands().createPage(u"s1"_s, u"Intro"_s);
        quiet();
        const QJsonArray pages = model.structures().rawStructures().value(u"s1"_s).value(u"pages"_s).toArray();
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.at(0).toObject().value(u"slug"_s).toString(), u"intro"_s);
        QCOMPARE(pages.at(1).toObject().value(u"slug"_s).toString(), u"intro-2"_s);
        QCOMPARE(pages.at(2).toObject().value(u"slug"_s).toString(), u"intro-3"_s);
        // The first page lends its lengths; the body carries them at the page's top.
        const QJsonArray sentPages = bodyOf(sent(u"PATCH"_s, u"structures/s1"_s).value(0)).value(u"pages"_s).toArray();
        // This is the first of the two saves: the old page and one new one.
        QCOMPARE(sentPages.size(), 2);
        // The lent page has [30] of its own and [30, 45] under "auto"; the result shows that
        // "auto" is the source.
        QCOMPARE(sentPages.at(1)[u"lengths"_s].toArray(), (QJsonArray { 30, 45 }));
        QCOMPARE(sentPages.at(1)[u"listed"_s], QJsonValue(false));
        QCOMPARE(siteOf(u"s1"_s).value(u"pages"_s).toArray().size(), 3);
        // Both saves fell within one step: undo puts back the record from before them.
        model.undoHistory().undo();
        QVERIFY(replayed(model));
        // A single undo goes from three pages to one. With a step for each save it would have
        // stopped at two.
        QCOMPARE(siteOf(u"s1"_s).value(u"pages"_s).toArray().size(), 1);
    }

    // A blank name (spaces, tabs or any space separator), edits off, or a
    // structure the model lacks: nothing.
    void createPageRefused()
    {
        CalendarModel model;
        connectLoaded(model);
        model.structureCommands().createPage(u"s1"_s, u" \t "_s);
        // A no-break space and an ideographic space: blank to a reader, though neither is an ASCII
        // space.
        model.structureCommands().createPage(u"s1"_s, u"\u00a0\u3000"_s);
        model.structureCommands().createPage(u"gone"_s, u"Calls"_s);
        ServerReach::shared().unreachable();
        model.structureCommands().createPage(u"s1"_s, u"Calls"_s);
        // With edits off the dialog must not open either, so the user is not asked for a name that
        // could not be saved.
        model.structureCommands().askNewSlots(u"s1"_s);
        // Restored before the checks for the same reason as in deleteRefusedOnceEditsOff: a failed
        // check ends the test early.
        ServerReach::shared().answered();
        QVERIFY(m_dialogs.shown.isEmpty());
        quiet();
        QVERIFY(writes().isEmpty());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelAvailabilityDialogs)
#include "tst_ModelAvailabilityDialogs.moc"
