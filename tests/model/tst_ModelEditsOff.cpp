/*
 * Checks that editing commands are refused while the server is unreachable or Google is out of
 * step, and go ahead once that ends. The state lives in `ServerReach::shared()`, outside any
 * model, and the tests set it directly or through the answer of the `google/health` check. The
 * main test runs commands by name: it prepares the model, lets background work end, takes a text
 * footprint, turns edits off, runs the command and compares, then turns edits on and runs it
 * again. The rest cover the note's timing, the change signals and the check itself.
 */
#include "GridEditSupport.h"
#include "TestMain.h"
#include "model/preferences/AvoidOverlapSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/reach/ReachSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"

#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/undo/UndoSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/polls/PollsSection.h"

#include <QJsonArray>

namespace {

// Toasts are compared with these two texts in full, dash and apostrophe included, so new wording
// in the model has to be repeated here.
const QString offlineNote = u"Offline — changes are off until you’re back"_s;
const QString googleNote = u"Out of step with Google — changes are off until it’s re-synced"_s;

// Has no start time. The rows of `checkGoogle` where the check fails expect this very message to
// be still there afterwards.
const GoogleLapse lapse { u"Google refused the token"_s, std::nullopt };

/// Puts the shared state into "offline", "lapse" or "both".
void turnEditsOff(const QString& why)
{
    // Each condition leaves out the one word that excludes it, so "both" passes the two of them:
    // "offline" skips this call and makes the next, "lapse" does the reverse.
    if (why != u"offline"_s)
        ServerReach::shared().google(lapse);
    if (why != u"lapse"_s)
        ServerReach::shared().unreachable();
}

/// Ends what `turnEditsOff` began.
void turnEditsOn()
{
    // Both parts are ended whatever was begun, so callers need not remember which state they
    // chose.
    ServerReach::shared().answered();
    ServerReach::shared().google(std::nullopt);
}

} // namespace

// A new command needs a branch in `run`, a row in `commandsRefused_data`, a step in `prepare` if
// it works on something that must already be there, and a line in `footprint` if it changes
// something not yet written there.
class TestModelEditsOff : public GridEditSuite {
    Q_OBJECT

private:
    /// The model on the test server with two events, "a" and "b", and what
    /// the server's overview and polls bring.
    void openWithEvents(CalendarModel& model)
    {
        // Both events lie on the 16th, while the commands in `run` aim at the 17th or 18th, so a
        // move or a copy that goes through cannot look like the starting state.
        open(model, { timed(u"a"_s, 16, 9), timed(u"b"_s, 16, 12) });
        // Toasts are checked later as the sign of a refusal, so one left over from opening must
        // not be mistaken for it.
        model.setToast(std::nullopt);
    }

    /// Everything an editing command may change in the model, as one text.
    static QString footprint(const CalendarModel& model)
    {
        // The refusal test sees only what is written here: a change to anything else would pass
        // unnoticed. The text is compared with one taken from the same model a moment earlier, so
        // its form does not matter as long as a change alters it.
        QStringList parts;
        for (const CalendarEvent& event : model.events())
            parts.append(event.key() + u' ' + event.title + u' ' + event.start.toString(Qt::ISODate) + u' '
                + event.end.toString(Qt::ISODate));
        // Only the key is taken, so a selection that merely moves on the screen does not count as
        // a change.
        parts.append(model.editState().selection() ? model.editState().selection()->key : u"no selection"_s);
        parts.append(model.gridDrafts().draftPreview() ? u"draft"_s : u"no draft"_s);
        parts.append(u"queued "_s + QString::number(model.editQueue().queuedEdits().size()));
        parts.append(u"steps "_s + stepNames(model).join(u','));
        for (const CalendarInfo& info : model.calendars().calendarInfos())
            parts.append(info.id + u' ' + info.summary + u' ' + info.backgroundColor.value_or(QString()));
        // Avoiding all calendars is a case of its own and is written apart from a list of ids.
        const StructureSettings::CalendarIds avoid = model.avoidOverlap().ids();
        parts.append(avoid.isAll() ? u"avoid all"_s : u"avoid "_s + avoid.ids().join(u','));
        parts.append(model.settingsDrafts().settingsDraft() ? u"settings draft"_s : u"no settings draft"_s);
        // The whole JSON is written out because some commands touch fields the overview lines
        // below do not show, such as `eventName` in "save structure".
        const QHash<QString, QJsonObject> raw = model.structures().rawStructures();
        for (auto it = raw.cbegin(); it != raw.cend(); ++it)
            parts.append(it.key() + u' ' + QString::fromUtf8(QJsonDocument(it.value()).toJson(QJsonDocument::Compact)));
        // The overview holds its own copy of name and mode, which a command may change before or
        // without the raw record.
        if (const std::optional<Overview> overview = model.overview())
            for (const Structure& structure : overview->sites)
                parts.append(structure.id + u' ' + structure.name + u' ' + structure.mode.value_or(QString()));
        parts.append(u"order "_s + model.structures().order().join(u','));
        return parts.join(u'\n');
    }

    /// Runs one editing command by name; `called` notes a caller's callback.
    void run(CalendarModel& model, const QString& command, bool& called)
    {
        // The names tested below must match those in `commandsRefused_data` letter for letter. The
        // function runs twice per row, first with edits off and then with them on, so a branch may
        // not rely on the command having worked.
        const EventRef a { u"work"_s, u"a"_s };
        const EventRef b { u"work"_s, u"b"_s };
        using GridEdit = GridEdit;
        if (command == u"move"_s) {
            // Takes "a" from 9:00 on the 16th to 14:00 on the 17th, which shows in the footprint
            // through the event's start and end.
            model.gridEdits().commit(GridEdit::move(a, at(17, 14), at(17, 15)));
        } else if (command == u"create"_s) {
            model.gridEdits().commit(GridEdit::create(at(17, 9), at(17, 10), u"New"_s, u"work"_s));
        } else if (command == u"move group"_s) {
            // Both events go in one call, so a refusal has to hold back the pair, not just the
            // first.
            model.gridEdits().commitGroup({ { a, at(17, 14), at(17, 15) }, { b, at(17, 16), at(17, 17) } });
        } else if (command == u"card move"_s) {
            model.gridEdits().commitMoveReporting({ a, at(17, 14), at(17, 15) });
        } else if (command == u"drop"_s) {
            model.gridEdits().drop(u"Dropped"_s, at(17, 9), at(17, 10));
        } else if (command == u"new event"_s) {
            model.gridDrafts().newEvent(QRectF(1, 2, 3, 4));
        } else if (command == u"change"_s) {
            model.gridEdits().changeEvent(a, u"Renamed"_s);
        } else if (command == u"delete"_s) {
            model.gridEdits().deleteEvent(a);
        } else if (command == u"delete several"_s) {
            model.gridEdits().deleteEvents({ a, b });
        } else if (command == u"delete selection"_s) {
            model.gridEdits().deleteSelection();
        } else if (command == u"paste"_s) {
            model.gridEdits().make({ EventCopy { u"work"_s, u"Copy"_s, at(18, 9), at(18, 10), false, std::nullopt } });
        } else if (command == u"move to calendar"_s) {
            // The result must be true in both runs: a refused move still reports true and differs
            // from a performed one only by the note and the lack of a change.
            QVERIFY(model.gridEdits().moveSelectedToCalendar(u"home"_s));
        } else if (command == u"change calendar"_s) {
            model.calendars().changeCalendar(u"work"_s, u"Job"_s, std::nullopt);
        } else if (command == u"avoid overlap"_s) {
            model.avoidOverlap().set(StructureSettings::CalendarIds::some({ u"work"_s }));
        } else if (command == u"save settings draft"_s) {
            model.settingsDrafts().saveSettingsDraft();
        } else if (command == u"draft structure"_s) {
            // The callback edits the raw record in place. If the command is refused, no "Drafted"
            // may appear in a draft or in the structure.
            model.settingsDrafts().draftStructure(
                u"s1"_s, [](QJsonObject& raw) { raw.insert(u"name"_s, u"Drafted"_s); });
        } else if (command == u"draft page"_s) {
            model.settingsDrafts().draftPage(
                u"s1"_s, u"p1"_s, [](QJsonObject& page) { page.insert(u"title"_s, u"Drafted"_s); });
        } else if (command == u"draft page patch"_s) {
            model.settingsDrafts().draftPagePatch(u"s1"_s, u"p1"_s, u"password"_s, QJsonValue(u"secret"_s));
        } else if (command == u"draft poll"_s) {
            // Takes the first poll the server's list brought, so that list must not be empty by
            // the time the command runs.
            model.settingsDrafts().draftPoll(
                model.polls().list().first(), QJsonObject { { u"title"_s, u"Drafted"_s } });
        } else if (command == u"put structure"_s) {
            // Starts from the record the model holds and changes only the name, so the rest of the
            // body is put back as it was.
            QJsonObject record = model.structures().rawStructures().value(u"s1"_s);
            record.insert(u"name"_s, u"Put"_s);
            model.structureCommands().putStructure(u"s1"_s, record, false);
        } else if (command == u"save structure"_s) {
            model.structureCommands().saveStructure(
                u"s1"_s, [](QJsonObject& raw) { raw.insert(u"eventName"_s, u"Saved"_s); });
        } else if (command == u"remove structure"_s) {
            model.structureCommands().removeStructure(u"s1"_s, false);
        } else if (command == u"restore structure"_s) {
            model.structureCommands().restoreStructure(u"s1"_s);
        } else if (command == u"duplicate page"_s) {
            model.structureCommands().duplicatePage(u"s1"_s, u"p1"_s);
        } else if (command == u"switch mode"_s) {
            model.structureCommands().switchMode(u"s1"_s, true, { u"s1"_s, u"s2"_s });
        } else if (command == u"rename structure"_s) {
            model.structureCommands().renameStructure(u"s1"_s, u"Renamed"_s);
        } else if (command == u"ask new structure"_s) {
            // `called` is captured by reference, so the callback reports straight to the test,
            // which requires it to be false after the refused run.
            model.structureCommands().askNewStructure(false, [&called](const Structure&) { called = true; });
        } else if (command == u"ask configure"_s) {
            model.structureCommands().askConfigure(u"s1"_s, std::nullopt);
        } else if (command == u"ask delete structure"_s) {
            model.structureCommands().askDeleteStructure(structureOf(u"s1"_s));
        } else if (command == u"ask poll"_s) {
            model.polls().askPoll(std::nullopt, {}, {}, std::nullopt, [&called] { called = true; });
        } else if (command == u"ask poll over times"_s) {
            // The same question as above but with times, an event and a length, so that the gate
            // is tried with full arguments as well as with empty ones.
            model.polls().askPoll(
                u"Meet"_s, { Span { at(17, 9), at(17, 10) } }, { a }, 30, [&called] { called = true; });
        } else if (command == u"start poll"_s) {
            model.polls().startPoll(u"Meet"_s, { Span { at(17, 9), at(17, 10) } }, {}, std::nullopt, std::nullopt,
                std::nullopt, 30, std::nullopt);
        } else if (command == u"populate poll"_s) {
            model.polls().populatePoll();
        } else if (command == u"move poll time"_s) {
            model.polls().movePollTime(u"o1"_s, at(17, 9), at(17, 10));
        } else if (command == u"add poll time"_s) {
            model.polls().addPollTime(at(17, 9), at(17, 10));
        } else {
            // Catches a name present in the rows but not here. `QFAIL` returns from this function
            // only; the caller goes on with the test already marked as failed.
            QFAIL(qPrintable(u"no command "_s + command));
        }
    }

    /// Lets what the model started in the background (a load asked for by a
    /// change of the editor) run to its end, and forgets its requests.
    void letBackgroundEnd()
    {
        // The order matters: the clock first lets delayed loads start, the wait then lets their
        // requests finish, and only after that is the log cleared. Cleared sooner, it could still
        // fill with requests the command did not make.
        m_env.clock->advance(1s);
        settleRequests(50);
        m_server.clearRequests();
    }

    /// The requests that would change something on the server (reads go on in the background).
    QList<FakeServer::Request> writes() const
    {
        // Goes by the method alone: whatever is not a GET counts as a write. The log reaches back
        // to the last `clearRequests`, so call `letBackgroundEnd` before the command to be judged.
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method != u"GET"_s)
                found.append(request);
        return found;
    }

    /// What a command needs in place before it runs.
    static void prepare(CalendarModel& model, const QString& command)
    {
        // These two commands take no event of their own and work on the selection, so "a" has to
        // be selected first.
        if (command == u"delete selection"_s || command == u"move to calendar"_s) {
            const CalendarEvent a = *find(model, u"a"_s);
            model.editState().setSelection(Selection { a.key(), Selection::Event { a }, QRectF(1, 2, 3, 4) });
        } else if (command == u"save settings draft"_s) {
            // A structure draft whose body the server would take.
            model.editState().assignEdit(EditState { u"s1"_s });
            // The edited copy differs from the record in name and settings, and `base` below keeps
            // the untouched record, so the draft holds a real difference to save.
            QJsonObject raw = model.structures().rawStructures().value(u"s1"_s);
            raw.insert(u"name"_s, u"Drafted"_s);
            raw.insert(u"settings"_s, QJsonObject {});
            model.settingsDrafts().setSettingsDraft(SettingsDraft { .key = u"structure:s1"_s,
                .target = SettingsDraft::Target::structure(u"s1"_s),
                .base = model.structures().rawStructures().value(u"s1"_s),
                .raw = raw });
        } else if (command.startsWith(u"draft poll"_s)) {
            // Has to come before the plain "draft" test: "draft poll" starts with "draft" too and
            // would otherwise open the structure instead of the poll.
            model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
        } else if (command.startsWith(u"draft"_s)) {
            // Reached by the drafts of a structure and of its pages, which need the editor open on
            // s1.
            model.editState().assignEdit(EditState { u"s1"_s });
        } else if (command == u"populate poll"_s) {
            model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
        } else if (command == u"duplicate page"_s) {
            // Works on a copy of the records, adds a page "p1" to s1 and hands the whole set back,
            // so that `duplicatePage` has a page with that id to copy.
            QHash<QString, QJsonObject> raw = model.structures().rawStructures();
            const QJsonObject page { { u"id"_s, u"p1"_s }, { u"slug"_s, u"intro"_s }, { u"title"_s, u"Intro"_s } };
            raw[u"s1"_s].insert(u"pages"_s, QJsonArray { page });
            model.structures().setRawStructures(raw);
        } else if (command == u"new event"_s) {
            // `newEvent` is given only a rectangle, so the time is provided through the cursor.
            model.editCursor().setEditCursor(at(17, 9));
        }
    }

private Q_SLOTS:
    // Offline decides alone; the note follows the same order.
    void gateAndNote_data()
    {
        // In the "both" row the offline note is expected, not the one about Google: being offline
        // comes first when the two states meet.
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("note");
        QTest::newRow("offline") << u"offline"_s << true << offlineNote;
        QTest::newRow("out of step with Google") << u"lapse"_s << false << googleNote;
        QTest::newRow("offline and out of step") << u"both"_s << true << offlineNote;
    }
    // `editsOff` only answers, `editsOffNote` shows the note, and `editsRefused` does both. The
    // test tells the three apart by looking at the toast after them.
    void gateAndNote()
    {
        QFETCH(QString, why);
        QFETCH(bool, offline);
        QFETCH(QString, note);
        CalendarModel model;
        QVERIFY(!model.reach().editsOff());
        // With edits on, asking must leave no toast, or commands that go ahead would show a note
        // as well.
        QVERIFY(!model.reach().editsRefused());
        QVERIFY(!model.toast());
        turnEditsOff(why);
        QVERIFY(model.reach().editsOff());
        QCOMPARE(model.reach().offline(), offline);
        model.reach().editsOffNote();
        QCOMPARE(model.toast(), std::optional(note));
        // Cleared so that the note found next can only come from `editsRefused`.
        model.setToast(std::nullopt);
        QVERIFY(model.reach().editsRefused());
        QCOMPARE(model.toast(), std::optional(note));
        turnEditsOn();
        QVERIFY(!model.reach().editsOff());
        QVERIFY(!model.reach().offline());
    }

    // A note shows for 2 s; a toast that replaced it meanwhile stays.
    void noteClearsAfterTwoSeconds()
    {
        CalendarModel model;
        model.reach().offlineNote();
        // Stops one millisecond short of the limit; the single millisecond below then reaches 2000
        // and the note goes.
        m_env.clock->advance(1999ms);
        QCOMPARE(model.toast(), std::optional(offlineNote));
        m_env.clock->advance(1ms);
        QVERIFY(!model.toast());

        // The note is due to go at 2 s. "Link Copied" takes its place at 1 s, so when the time is
        // up the toast is no longer the note and has to be left alone.
        model.reach().offlineNote();
        m_env.clock->advance(1s);
        model.setToast(u"Link Copied"_s);
        m_env.clock->advance(1s);
        QCOMPARE(model.toast(), std::optional(u"Link Copied"_s));
    }

    // Every editing command refuses while edits are off: the note, and no
    // local change, undo step, question, callback or request. Once the state
    // clears, the same command goes ahead.
    void commandsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("why");
        // Whether the command, let through, changes something to be seen
        // (the others are stand-ins that keep only their gate).
        QTest::addColumn<bool>("acts");
        // The flag goes with the command, not with the reason, so the same pairs serve the offline
        // and the out-of-step rows. With false, the second run checks only that no refusal note
        // appears.
        const QList<std::pair<QString, bool>> commands { { u"move"_s, true }, { u"create"_s, true },
            { u"move group"_s, true }, { u"card move"_s, true }, { u"drop"_s, true }, { u"new event"_s, true },
            { u"change"_s, true }, { u"delete"_s, true }, { u"delete several"_s, true },
            { u"delete selection"_s, true }, { u"paste"_s, true }, { u"change calendar"_s, true },
            { u"avoid overlap"_s, true }, { u"save settings draft"_s, true }, { u"draft structure"_s, true },
            { u"draft page patch"_s, true }, { u"draft poll"_s, true }, { u"put structure"_s, true },
            { u"switch mode"_s, true }, { u"rename structure"_s, true }, { u"populate poll"_s, true },
            { u"save structure"_s, true }, { u"remove structure"_s, true }, { u"restore structure"_s, true },
            { u"duplicate page"_s, true }, { u"ask new structure"_s, false }, { u"ask configure"_s, false },
            { u"ask delete structure"_s, false }, { u"ask poll"_s, false }, { u"ask poll over times"_s, false },
            { u"start poll"_s, false }, { u"move poll time"_s, false }, { u"add poll time"_s, false },
            { u"move to calendar"_s, false } };
        for (const auto& [command, acts] : commands)
            QTest::addRow("%s, offline", qPrintable(command)) << command << u"offline"_s << acts;
        // The lapse is tried on a few commands from different sections, since both reasons go
        // through the same gate and `gateAndNote` covers how they combine.
        const QStringList outOfStep { u"move"_s, u"delete selection"_s, u"change calendar"_s, u"ask poll"_s };
        for (const auto& [command, acts] : commands)
            if (outOfStep.contains(command))
                QTest::addRow("%s, out of step", qPrintable(command)) << command << u"lapse"_s << acts;
    }
    // One model goes through both runs. That the second run works on the same set-up relies on the
    // first having left nothing behind, which the comparisons in between establish.
    void commandsRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, why);
        QFETCH(bool, acts);
        CalendarModel model;
        openWithEvents(model);
        // Preparing changes the selection, the editor or the drafts and may start loads, so it has
        // to be finished before the footprint is taken and before edits are turned off.
        prepare(model, command);
        letBackgroundEnd();
        const QString before = footprint(model);
        turnEditsOff(why);
        bool called = false;

        run(model, command, called);
        QCOMPARE(model.toast(), std::optional(why == u"lapse"_s ? googleNote : offlineNote));
        // Lets queued work run before comparing; a change made a moment after the call would
        // otherwise be missed.
        ModelEnvironment::settle();
        QCOMPARE(footprint(model), before);
        QVERIFY(!model.undoHistory().canUndo());
        QVERIFY(m_questions.asked.isEmpty());
        QVERIFY(!called);
        // Past the edit wait nothing goes out either.
        m_env.clock->advance(2s);
        // The clock has moved past the wait of the edit queue, so an edit queued in spite of the
        // refusal would have been sent by now and would show up in `writes`.
        ModelEnvironment::settle();
        QVERIFY(writes().isEmpty());

        turnEditsOn();
        // Removes a note that may still be showing, so that the check after the second run judges
        // that run alone.
        model.setToast(std::nullopt);
        run(model, command, called);
        // No note; a command that tells what it did says so in the toast.
        QVERIFY(model.toast() != std::optional(offlineNote) && model.toast() != std::optional(googleNote));
        // Some commands change the model at once while others only send a request, so either sign
        // is enough. It is waited for because the change may arrive with the server's answer.
        if (acts)
            QVERIFY(nettest::pumpUntil([&] { return footprint(model) != before || !writes().isEmpty(); }));
    }

    // Delete with only a draft selected closes it whatever the gate says;
    // with events selected as well it shows the note and deletes nothing.
    void deleteKeyWithDraft_data()
    {
        QTest::addColumn<bool>("withEvent");
        QTest::newRow("draft alone") << false;
        QTest::newRow("draft and an event") << true;
    }
    // `withEvent` doubles as the expected value: with an event picked, the toast, the selection
    // and the preview must all be there; with the draft alone, all three must be gone.
    void deleteKeyWithDraft()
    {
        QFETCH(bool, withEvent);
        CalendarModel model;
        openWithEvents(model);
        // The draft is held in two places, as the selection and as the preview, and closing it has
        // to clear both.
        const Selection draft = Selection::draft(at(17, 9), at(17, 10), QRectF(1, 2, 3, 4));
        DraftPreview preview;
        preview.start = at(17, 9);
        preview.end = at(17, 10);
        model.gridDrafts().setDraftPreview(preview);
        model.editState().setSelection(draft);
        if (withEvent) {
            const CalendarEvent a = *find(model, u"a"_s);
            // The event is added through the picked list and not as the selection, which stays the
            // draft, so the command has to look at both to see that an event is involved.
            model.pickedRanges().setPicked({ Selection { a.key(), Selection::Event { a }, QRectF() } });
        }
        turnEditsOff(u"offline"_s);
        model.gridEdits().deleteSelection();
        QCOMPARE(model.toast().has_value(), withEvent);
        QCOMPARE(model.editState().selection().has_value(), withEvent);
        QCOMPARE(model.gridDrafts().draftPreview().has_value(), withEvent);
        // Holds for both rows: no event may be deleted, queued for deletion or given an undo step
        // while offline.
        QVERIFY(find(model, u"a"_s));
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        QVERIFY(!model.undoHistory().canUndo());
    }

    // The readers without a note: no drawing, no moving, no clean-up.
    void readersWithoutNote_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("offline") << u"offline"_s;
        QTest::newRow("out of step") << u"lapse"_s;
    }
    // These are asked while the user merely points or while the model tidies up, so they must
    // answer quietly; the toast is checked after all of them.
    void readersWithoutNote()
    {
        QFETCH(QString, why);
        CalendarModel model;
        openWithEvents(model);
        const CalendarEvent a = *find(model, u"a"_s);
        // The answers before the change are checked too, so that a no further down is known to
        // come from the gate.
        QVERIFY(model.gridEdits().canDraw());
        QVERIFY(model.gridDrafts().editable(a));
        model.calendars().setGoogle(googleWith(u"avail"_s));
        // Sets up a list from which `dropUndodgeable` removes "avail" when edits are on. While
        // they are off the list has to stay whole, and the same call at the end then shortens it
        // to "work".
        model.avoidOverlap().assign(StructureSettings::CalendarIds::some({ u"work"_s, u"avail"_s }));
        turnEditsOff(why);
        QVERIFY(!model.gridEdits().canDraw());
        QVERIFY(!model.gridEdits().clickPicksTime());
        QVERIFY(!model.gridDrafts().editable(a));
        model.avoidOverlap().dropUndodgeable();
        QCOMPARE(model.avoidOverlap().ids().ids(), (QStringList { u"work"_s, u"avail"_s }));
        QVERIFY(!model.toast());
        turnEditsOn();
        QVERIFY(model.gridEdits().canDraw());
        QVERIFY(model.gridDrafts().editable(a));
        model.avoidOverlap().dropUndodgeable();
        QCOMPARE(model.avoidOverlap().ids().ids(), QStringList { u"work"_s });
    }

    // Views hear of a real change of the state once, and of nothing else:
    // every answered request sets `offline` again, and an equal lapse is no change.
    void changesAreMarkedOnce()
    {
        CalendarModel model;
        ModelEnvironment::settle();
        // The spy starts after the new model has settled, so that signals from building it are not
        // taken for changes of the reach.
        QSignalSpy spy(&model, &CalendarModel::changed);
        // Gathers the fields of all signals since the previous call into one set and empties the
        // spy, so a step is judged only by what it caused itself.
        const auto heard = [&spy] {
            ModelEnvironment::settle();
            CalendarModel::Changes all;
            for (const QList<QVariant>& signal : std::as_const(spy))
                all |= signal.first().value<CalendarModel::Changes>();
            spy.clear();
            return all;
        };
        ServerReach& reach = ServerReach::shared();
        reach.answered();
        // Where nothing should be heard, only the fields that decide about edits are ruled out.
        // Where a change is expected, the comparison is exact, so an extra field would fail the
        // test.
        QVERIFY(!heard().intersects(ReachSection::editsOffInputs));
        reach.unreachable();
        QCOMPARE(heard(), CalendarModel::Changes(CalendarModel::Field::Offline));
        reach.unreachable();
        QVERIFY(!heard().intersects(ReachSection::editsOffInputs));
        reach.answered();
        QCOMPARE(heard(), CalendarModel::Changes(CalendarModel::Field::Offline));
        reach.google(lapse);
        QCOMPARE(heard(), CalendarModel::Changes(CalendarModel::Field::GoogleLapse));
        // A new object with the same message and time: lapses are compared by value, so this is no
        // change.
        reach.google(GoogleLapse { lapse.message, lapse.since });
        QVERIFY(!heard().intersects(ReachSection::editsOffInputs));
        // The lapse stays and only its message differs, which still has to reach the views
        // although edits were off before and remain off.
        reach.google(GoogleLapse { u"Another problem"_s, std::nullopt });
        QCOMPARE(heard(), CalendarModel::Changes(CalendarModel::Field::GoogleLapse));
        reach.google(std::nullopt);
        QCOMPARE(heard(), CalendarModel::Changes(CalendarModel::Field::GoogleLapse));
    }

    // The check keeps what the server says; a failure changes nothing.
    void checkGoogle_data()
    {
        QTest::addColumn<bool>("lapsedBefore");
        QTest::addColumn<QByteArray>("answer"); // empty: the request fails
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // empty: no lapse after
        // Carries a problem with a message and a start time; the message is what the lapse is
        // expected to hold afterwards.
        const QByteArray lapsed = R"({"ok":false,"since":1709640000500,"problems":[{"message":"Token gone"}]})";
        const QByteArray noProblems = R"({"ok":false,"problems":[]})";
        const QByteArray inStep = R"({"ok":true,"problems":[]})";
        QTest::newRow("lapse") << false << lapsed << 200 << u"Token gone"_s;
        // Not being ok is enough for a lapse. With no problem listed, a general text stands in for
        // the message.
        QTest::newRow("lapse without problems") << false << noProblems << 200 << u"Out of step with Google"_s;
        QTest::newRow("back in step") << true << inStep << 200 << QString();
        // From here on the check itself fails, so the earlier lapse has to survive with its
        // message. If a failure counted as good news, edits would come back on without the server
        // having said so.
        QTest::newRow("server error") << true << QByteArray(R"({"error":{"message":"down"}})") << 500 << lapse.message;
        QTest::newRow("sign-in refused") << true << QByteArray("{}") << 401 << lapse.message;
        // The answer arrives with status 200 but has no `ok`, so it is treated as a failure and
        // not as being in step.
        QTest::newRow("unreadable") << true << QByteArray(R"({"problems":[]})") << 200 << lapse.message;
    }
    void checkGoogle()
    {
        QFETCH(bool, lapsedBefore);
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, message);
        CalendarModel model;
        openWithEvents(model);
        // Set after the model is open, so that nothing done while opening can replace it before
        // the check runs.
        if (lapsedBefore)
            ServerReach::shared().google(lapse);
        m_server.onAdmin(u"GET"_s, u"google/health"_s, FakeServer::Reply::json(answer, status));
        await(model.reach().checkGoogle());
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"google/health"_s)).size(), 1);
        const std::optional<GoogleLapse> now = ServerReach::shared().googleLapse();
        // An empty expected message stands for no lapse, so the same column also gives the
        // expected state of the gate.
        QCOMPARE(now.has_value(), !message.isEmpty());
        QCOMPARE(model.reach().editsOff(), !message.isEmpty());
        if (now)
            QCOMPARE(now->message, message);
        // The check runs in the background and shows no toast, even when it finds a lapse.
        QVERIFY(!model.toast());
    }

    // An answer equal to the lapse held changes nothing and tells no view.
    void checkGoogleSameLapse()
    {
        CalendarModel model;
        openWithEvents(model);
        // The same message and the same millisecond as in the answer below; a difference in either
        // would make it another lapse and cause a signal.
        ServerReach::shared().google(GoogleLapse { u"Token gone"_s, QDateTime::fromMSecsSinceEpoch(1709640000500) });
        // Lets the signals of setting the lapse pass before the spies exist, so that those are not
        // counted.
        ModelEnvironment::settle();
        m_server.onAdmin(u"GET"_s, u"google/health"_s,
            FakeServer::Reply::json(R"({"ok":false,"since":1709640000500,"problems":[{"message":"Token gone"}]})"));
        QSignalSpy reach(&ServerReach::shared(), &ServerReach::googleLapseChanged);
        QSignalSpy changed(&model, &CalendarModel::changed);
        await(model.reach().checkGoogle());
        ModelEnvironment::settle();
        // Proves that the check did ask; without this the test would also pass if no request had
        // gone out.
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"google/health"_s)).size(), 1);
        // Looks at the shared state first and then at the model, whose other changes are allowed
        // as long as none of them names the lapse.
        QCOMPARE(reach.size(), 0);
        for (const QList<QVariant>& signal : std::as_const(changed))
            QVERIFY(!signal.first().value<CalendarModel::Changes>().has(CalendarModel::Field::GoogleLapse));
    }

    // No connection, or offline: no request.
    void checkGoogleAsksNothing_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("no connection") << false;
        QTest::newRow("offline") << true;
    }
    // Both rows must end without a request, one because the model was never opened on a server,
    // the other because the server is known to be unreachable.
    void checkGoogleAsksNothing()
    {
        QFETCH(bool, connected);
        CalendarModel model;
        if (connected) {
            openWithEvents(model);
            ServerReach::shared().unreachable();
        }
        // The server would report a lapse if asked, so a request sent by mistake would show both
        // in the log and in the shared state.
        m_server.onAdmin(u"GET"_s, u"google/health"_s,
            FakeServer::Reply::json(R"({"ok":false,"problems":[{"message":"Token gone"}]})"));
        await(model.reach().checkGoogle());
        ModelEnvironment::settle();
        QVERIFY(m_server.requestsTo(FakeServer::adminPath(u"google/health"_s)).isEmpty());
        QVERIFY(!ServerReach::shared().googleLapse());
    }

    // The answer of a server the model has left meanwhile is dropped: it
    // says nothing about the server now in use.
    void checkGoogleAfterSwitch()
    {
        CalendarModel model;
        openWithEvents(model);
        m_server.onAdmin(u"GET"_s, u"google/health"_s,
            FakeServer::Reply::json(R"({"ok":false,"problems":[{"message":"Token gone"}]})"));
        // Holding the answer back opens the gap in which the model can change servers while the
        // check is still waiting.
        m_server.holdNext(FakeServer::adminPath(u"google/health"_s));
        // The task is kept and not awaited here; awaiting it would block, since its answer comes
        // only after `release`.
        QCoro::Task<void> check = model.reach().checkGoogle();
        // Waits until the request has really reached the first server. Switching sooner might send
        // the check to the new one and miss the case.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        model.setConnection(connectionTo(m_other));
        // The count shows that the held answer did go out, so the missing lapse is not simply due
        // to a missing answer.
        QCOMPARE(m_server.release(), 1);
        // The check has to be finished before the state is read; otherwise the test could pass
        // just because the answer had not been handled yet.
        await(std::move(check));
        QVERIFY(!ServerReach::shared().googleLapse());
        QVERIFY(!model.reach().editsOff());
    }

    // A load ends with the check, and a lapse it finds turns edits off.
    void loadChecksGoogle()
    {
        CalendarModel model;
        // Has to be in place before the model opens, because here the load itself asks, without a
        // call to `checkGoogle`.
        m_server.onAdmin(u"GET"_s, u"google/health"_s,
            FakeServer::Reply::json(R"({"ok":false,"problems":[{"message":"Token gone"}]})"));
        open(model, {});
        // Opening may return before the check at the end of the load has its answer, so the lapse
        // is waited for.
        QVERIFY(nettest::pumpUntil([] { return ServerReach::shared().googleLapse().has_value(); }));
        QVERIFY(model.reach().editsOff());
        // The model was opened without events, so there is no "a" to delete; the note comes all
        // the same.
        model.gridEdits().deleteEvent(EventRef { u"work"_s, u"a"_s });
        QCOMPARE(model.toast(), std::optional(googleNote));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelEditsOff)
#include "tst_ModelEditsOff.moc"
