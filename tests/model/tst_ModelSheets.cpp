/*
 * Drives a CalendarModel with no connection set and checks which screen state survives each step.
 * A test puts states in place through the section setters, then acts through navigation or
 * leaveEditor and reads the same sections back. An unsaved settings draft can turn a change of
 * editor or sheet into a pending question: the wanted action is held until confirmLeave runs it or
 * staying drops it. Time moves by hand through the environment's clock.
 */
#include "ModelTestSupport.h"
#include "TestMain.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/PeeksSection.h"
#include "model/polls/PollsSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"

namespace {

// The key repeats the calendar and event ids as e:calendar:event, and nothing here derives one
// from the other, so change them together.
Selection eventSelection()
{
    CalendarEvent event;
    event.calendarId = u"work"_s;
    event.eventId = u"e1"_s;
    event.start = ModelEnvironment::local(2026, 12, 17, 9);
    event.end = event.start.addSecs(3600);
    return Selection { u"e:work:e1"_s, Selection::Event { event }, QRectF(10, 10, 100, 40) };
}

// The target is s1 whatever the key says, even for page:s9:p9. The tests using it turn on the key
// and on whether a draft is present; its base and raw records stay at their defaults.
SettingsDraft draftFor(const QString& key)
{
    return SettingsDraft { .key = key, .target = SettingsDraft::Target::structure(u"s1"_s) };
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data feeds rows to the one it is
// named after. Each test builds its own model, so none leans on the order of the slots.
class TestModelSheets : public ModelSuite {
    Q_OBJECT

private Q_SLOTS:

    // Escape leaves one state per press, innermost first, then does nothing.
    void escapeLadder()
    {
        CalendarModel model;
        model.editState().assignEdit(EditState { u"s1"_s });
        model.overlay().setOverlayHeld(true);
        model.editState().setSelectedOptions({ u"o1"_s });
        model.workspaces().setEditing(WorkspaceStore::Editing::workspace(u"w1"_s));
        // setSheet leaves the workspace page set above in place, whereas navigation().toggle ends
        // it. The ladder needs both at once.
        model.setSheet(Sheet::Bookings);
        model.editState().setSelection(eventSelection());
        model.editCursor().setEditCursor(ModelEnvironment::local(2026, 12, 17, 10));
        model.editState().setOwnBooking(OwnBooking {});
        model.peeks().setPeekStructure(u"s2"_s);
        model.setStructureListShown(true);

        // The position in this list is the press that ends the state: index 0 falls with the first
        // Escape, index 9 with the tenth. A new rung must go in at its place in the ladder.
        const QList<std::pair<QString, std::function<bool()>>> rungs {
            { u"structure list"_s, [&] { return model.structureListShown(); } },
            { u"peeked structure"_s, [&] { return model.peeks().peekStructure().has_value(); } },
            { u"own booking"_s, [&] { return model.editState().ownBooking().has_value(); } },
            { u"selection"_s, [&] { return model.editState().selection().has_value(); } },
            { u"cursor"_s, [&] { return model.editCursor().editCursor().has_value(); } },
            { u"sheet"_s, [&] { return model.sheet().has_value(); } },
            { u"workspace page"_s, [&] { return model.workspaces().editing().has_value(); } },
            { u"selected marks"_s, [&] { return !model.editState().selectedOptions().isEmpty(); } },
            { u"editor"_s, [&] { return model.editState().edit().has_value(); } },
            { u"held overlay"_s, [&] { return model.overlay().overlayHeld(); } },
        };
        // After each press the whole ladder is read, not just one rung. With press 2, indexes 0 to
        // 2 must be gone and 3 to 9 still there, so an Escape that ends two states or skips one
        // fails.
        for (qsizetype press = 0; press < rungs.size(); ++press) {
            model.navigation().escape();
            for (qsizetype i = 0; i < rungs.size(); ++i)
                QVERIFY2(
                    rungs[i].second() == (i > press), qPrintable(u"press %1, %2"_s.arg(press + 1).arg(rungs[i].first)));
        }
        // An eleventh press finds nothing left to end and must not bring the overlay back.
        model.navigation().escape();
        QVERIFY(!model.overlay().overlayHeld());
    }

    // The rungs that cannot stand beside the ones above: closing a peek also
    // ends its preview, and picked ranges exclude a selection and a cursor.
    void escapeLadderPreviewAndRange()
    {
        CalendarModel model;
        model.setSheet(Sheet::Bookings);
        model.pickedRanges().setEditRanges({ PickedRange {
            ModelEnvironment::local(2026, 12, 18, 9), ModelEnvironment::local(2026, 12, 18, 10), false } });
        // The preview is the innermost state here, so the three presses end preview, range and
        // sheet in that order, each leaving the next in place.
        model.peeks().setPeekPreview(PeekPreview {});
        model.navigation().escape();
        QVERIFY(!model.peeks().peekPreview());
        QVERIFY(model.pickedRanges().editRange());
        model.navigation().escape();
        QVERIFY(!model.pickedRanges().editRange());
        QVERIFY(model.sheet());
        model.navigation().escape();
        QVERIFY(!model.sheet());
    }

    // A pending leave question comes first: Escape answers it by staying.
    void escapeAnswersLeaveQuestionFirst()
    {
        CalendarModel model;
        model.editState().assignEdit(EditState { u"s1"_s });
        model.settingsDrafts().setSettingsDraft(draftFor(u"structure:s1"_s));
        model.setStructureListShown(true);
        bool ran = false;
        // A draft is open and the destination is no editor, so the action is held instead of run.
        model.editState().leaveEditor(std::nullopt, [&] { ran = true; });
        QVERIFY(model.editState().leaving());
        // The structure list is otherwise the first thing Escape closes. That it is still shown
        // after this press proves the press was spent on the question.
        model.navigation().escape();
        QVERIFY(!model.editState().leaving());
        QVERIFY(model.structureListShown());
        model.navigation().escape();
        QVERIFY(!model.structureListShown());
        // Staying dropped the action, so the second press did not run it either, and the draft is
        // untouched.
        QVERIFY(!ran);
        QVERIFY(model.settingsDrafts().settingsDraft());
    }

    // Escape on an editor with unsaved settings asks, stays, asks again.
    void escapeWithUnsavedEditor()
    {
        CalendarModel model;
        // This editor's own key is page:s1:p1, the same as the draft's, so closing it would
        // abandon the draft.
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt });
        model.settingsDrafts().setSettingsDraft(draftFor(u"page:s1:p1"_s));
        model.navigation().escape();
        QVERIFY(model.editState().leaving());
        QVERIFY(model.editState().edit());
        model.navigation().escape();
        QVERIFY(!model.editState().leaving());
        QVERIFY(model.editState().edit());
        model.navigation().escape();
        QVERIFY(model.editState().leaving());
        // With false the draft is thrown away, and then the action Escape left waiting closes the
        // editor.
        model.settingsDrafts().confirmLeave(false);
        QVERIFY(!model.editState().edit());
        QVERIFY(!model.settingsDrafts().settingsDraft());
    }

    // A poll being drafted in the editor is not a settings draft, so one press closes it without a
    // question.
    void escapeEndsPollDraft()
    {
        CalendarModel model;
        model.editState().assignEdit(
            EditState { u"quick-poll"_s, EditView::Poll, std::nullopt, EditState::draftPoll() });
        model.navigation().escape();
        QVERIFY(!model.editState().edit());
    }

    // The gate every change of editor passes through.
    void leaveEditor_data()
    {
        // The action runs at once if there is no draft or if the destination equals the draft's
        // key; otherwise the question opens.
        QTest::addColumn<QString>("draftKey"); // empty: no draft
        QTest::addColumn<QString>("destination"); // empty: no editor
        QTest::addColumn<bool>("runsAtOnce");
        QTest::newRow("no draft") << u""_s << u"structure:s2"_s << true;
        QTest::newRow("draft on screen, to its own editor") << u"structure:s1"_s << u"structure:s1"_s << true;
        QTest::newRow("draft on screen, elsewhere") << u"structure:s1"_s << u"structure:s2"_s << false;
        QTest::newRow("draft on screen, to no editor") << u"structure:s1"_s << u""_s << false;
        // A draft whose editor is gone is asked about too, never dropped unasked.
        QTest::newRow("draft off screen, elsewhere") << u"page:s9:p9"_s << u"structure:s2"_s << false;
        // The destination is compared with the draft's key, not with the editor on screen, which
        // is structure:s1 in each row.
        QTest::newRow("draft off screen, to its editor") << u"page:s9:p9"_s << u"page:s9:p9"_s << true;
    }
    // A counter is used instead of a flag, so an action run twice fails as well as one not run.
    void leaveEditor()
    {
        QFETCH(QString, draftKey);
        QFETCH(QString, destination);
        QFETCH(bool, runsAtOnce);
        CalendarModel model;
        model.editState().assignEdit(EditState { u"s1"_s });
        if (!draftKey.isEmpty())
            model.settingsDrafts().setSettingsDraft(draftFor(draftKey));
        int runs = 0;
        model.editState().leaveEditor(
            destination.isEmpty() ? std::nullopt : std::optional(destination), [&] { ++runs; });
        QCOMPARE(runs, runsAtOnce ? 1 : 0);
        QCOMPARE(model.editState().leaving(), !runsAtOnce);
        // Asking or passing the gate does not touch the draft: it is there afterwards exactly if
        // the row set one.
        QCOMPARE(model.settingsDrafts().settingsDraft().has_value(), !draftKey.isEmpty());
        if (runsAtOnce)
            return;
        // A second request while the question is open replaces the held action.
        int replaced = 0;
        // Confirming must run this later action once and the earlier one not at all, so the two
        // have counters of their own.
        model.editState().leaveEditor(std::nullopt, [&] { ++replaced; });
        model.settingsDrafts().confirmLeave(true);
        QCOMPARE(runs, 0);
        QCOMPARE(replaced, 1);
        QVERIFY(!model.editState().leaving());
        // Signed out, the save has nowhere to go: the draft waits, and the
        // record is not shown as saved.
        QVERIFY(model.settingsDrafts().settingsDraft());
        QVERIFY(!model.structures().rawStructures().contains(u"s1"_s));
    }

    // No editor is open here; the draft alone raises the question. The held action is checked
    // apart from the question, since one left behind could still run later.
    void stayInEditorDropsAction()
    {
        CalendarModel model;
        model.settingsDrafts().setSettingsDraft(draftFor(u"structure:s1"_s));
        bool ran = false;
        model.editState().leaveEditor(std::nullopt, [&] { ran = true; });
        model.settingsDrafts().stayInEditor();
        QVERIFY(!model.editState().leaving());
        QVERIFY(!model.editState().hasLeavingAction());
        QVERIFY(!ran);
        QVERIFY(model.settingsDrafts().settingsDraft());
    }

    // Sheets open and close; opening one ends the structure list, an own booking and a workspace page.
    void toggleSheets()
    {
        CalendarModel model;
        model.setStructureListShown(true);
        model.editState().setOwnBooking(OwnBooking {});
        model.workspaces().setEditing(WorkspaceStore::Editing::workspace(u"w"_s));
        model.navigation().toggle(Sheet::Links);
        QVERIFY(model.sheet() == Sheet::Links);
        QVERIFY(!model.structureListShown());
        QVERIFY(!model.editState().ownBooking());
        QVERIFY(!model.workspaces().editing());
        // The full-screen editor is derived from the other states, so it can name the links sheet
        // here because the workspace page has ended.
        QVERIFY(model.fullScreen() == FullScreenEditor::links());
        // Toggling a different sheet replaces the open one; toggling the sheet that is open closes
        // it.
        model.navigation().toggle(Sheet::Bookings);
        QVERIFY(model.sheet() == Sheet::Bookings);
        model.navigation().toggle(Sheet::Bookings);
        QVERIFY(!model.sheet());
    }

    // Toggling Configure is tried without and then with an edited structure, and neither leaves a
    // sheet set.
    void toggleConfigure()
    {
        CalendarModel model;
        model.setStructureListShown(true);
        model.navigation().toggle(Sheet::Configure); // no edited structure: nothing at all
        QVERIFY(!model.sheet());
        QVERIFY(model.structureListShown());
        // An edit state holds just an id, so the overview must supply the structure that s1 stands
        // for.
        Overview overview;
        Structure structure;
        structure.id = u"s1"_s;
        overview.sites = { structure };
        model.setOverview(overview);
        model.editState().assignEdit(EditState { u"s1"_s });
        model.navigation().toggle(Sheet::Configure);
        QVERIFY(!model.sheet());
    }

    // Opening another sheet asks about a draft, on screen or not.
    void toggleWithDraft_data()
    {
        QTest::addColumn<QString>("draftKey");
        QTest::newRow("on screen") << u"structure:s1"_s;
        QTest::newRow("off screen") << u"structure:s9"_s;
    }
    void toggleWithDraft()
    {
        QFETCH(QString, draftKey);
        CalendarModel model;
        model.editState().assignEdit(EditState { u"s1"_s });
        model.settingsDrafts().setSettingsDraft(draftFor(draftKey));
        // The opening is held as the leaving action: the sheet stays unset until the question is
        // answered, and discarding the draft then opens it.
        model.navigation().toggle(Sheet::Settings);
        QVERIFY(model.editState().leaving());
        QVERIFY(!model.sheet());
        model.settingsDrafts().confirmLeave(false);
        QVERIFY(model.sheet() == Sheet::Settings);
        QVERIFY(!model.settingsDrafts().settingsDraft());
    }

    // The settings page moves the sidebar without a slide.
    void settingsSheetSnapsSidebar()
    {
        CalendarModel model;
        ModelEnvironment::settle();
        model.setSheet(Sheet::Links);
        QVERIFY(!model.sidebarInstant());
        // Going from Links to Settings is instant, while opening Links from no sheet was not.
        model.setSheet(Sheet::Settings);
        QVERIFY(model.sidebarInstant());
        ModelEnvironment::settle();
        // Closing counts as well: leaving Settings for no sheet is also instant.
        model.setSheet(std::nullopt);
        QVERIFY(model.sidebarInstant());
    }

    // Covering the calendar and having a full-screen editor are separate answers: a Configure
    // sheet gives the first without the second.
    void coveredAndFullScreen()
    {
        CalendarModel model;
        QVERIFY(!model.calendarCovered());
        model.setSheet(Sheet::Configure);
        QVERIFY(model.calendarCovered());
        QVERIFY(!model.fullScreen());
        // An open workspace page gives a full-screen editor even though the sheet beneath it has
        // none.
        model.workspaces().setEditing(WorkspaceStore::Editing::resource(u"r"_s));
        QVERIFY(model.fullScreen() == FullScreenEditor::workspace(WorkspaceStore::Editing::resource(u"r"_s)));
        model.navigation().closeFullScreen();
        QVERIFY(model.sheet() == Sheet::Configure); // a configure sheet stays
        QVERIFY(!model.workspaces().editing());
        model.setSheet(Sheet::Links);
        model.navigation().closeFullScreen();
        QVERIFY(!model.sheet());
    }

    void openEditors()
    {
        CalendarModel model;
        model.setSheet(Sheet::Links);
        model.setStructureListShown(true);
        model.navigation().openStructure(u"s1"_s);
        // Comparing the whole edit state also checks that no page or poll was left in it.
        QCOMPARE(model.editState().edit(), std::optional(EditState { u"s1"_s }));
        QVERIFY(!model.sheet());
        QVERIFY(!model.structureListShown());
        model.navigation().openPage(u"p1"_s, u"s1"_s);
        // openPage takes the page id first, but the key puts the structure first: p1 and s1 give
        // page:s1:p1.
        QCOMPARE(model.settingsDrafts().editorKey(), std::optional(u"page:s1:p1"_s));
        Poll poll;
        poll.id = u"q1"_s;
        // The poll and its booking type get different ids so that the key shows which one it uses:
        // the poll's own.
        poll.bookingType.id = u"s1"_s;
        model.polls().openPollEditor(poll);
        QCOMPARE(model.settingsDrafts().editorKey(), std::optional(u"poll:q1"_s));
    }

    // Opening the structure whose draft is open neither asks nor discards.
    void openOwnDraftsStructure()
    {
        CalendarModel model;
        // The screen shows page p1 while the draft belongs to the structure itself, so the editor
        // does change although its draft is kept.
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt });
        model.settingsDrafts().setSettingsDraft(draftFor(u"structure:s1"_s));
        model.navigation().openStructure(u"s1"_s);
        QVERIFY(!model.editState().leaving());
        QVERIFY(model.settingsDrafts().settingsDraft());
        QCOMPARE(model.settingsDrafts().editorKey(), std::optional(u"structure:s1"_s));
    }

    // Toasts clear two seconds after they were shown, only if their text still shows.
    void toastExpiry()
    {
        CalendarModel model;
        model.showToast(u"First"_s);
        // First is due to clear at 2 s and Second, shown at 1 s, at 3 s. At 2 s the text no longer
        // matches First, so Second stays through 2.999 s and goes at 3 s.
        m_env.clock->advance(1s);
        model.showToast(u"Second"_s);
        m_env.clock->advance(1s);
        QCOMPARE(model.toast(), std::optional(u"Second"_s));
        m_env.clock->advance(999ms);
        QCOMPARE(model.toast(), std::optional(u"Second"_s));
        m_env.clock->advance(1ms);
        QVERIFY(!model.toast());

        // With equal texts the earlier expiry matches too, so the toast goes at 2 s, one second
        // after it was last shown.
        model.showToast(u"Same"_s);
        m_env.clock->advance(1s);
        model.showToast(u"Same"_s);
        m_env.clock->advance(1s);
        QVERIFY(!model.toast());
    }

    void copyUsesClipboard()
    {
        QStringList copied;
        // The recorder must be in place before the first copy, since it is what receives the text.
        Pasteboard::install([&](const QString& text) { copied.append(text); });
        CalendarModel model;
        model.copy(u"https://a.example/book/x"_s);
        QCOMPARE(copied, QStringList { u"https://a.example/book/x"_s });
        // Without a label of its own, copy announces a link; the second call shows that a given
        // label replaces that text.
        QCOMPARE(model.toast(), std::optional(u"Link Copied"_s));
        model.copy(u"abc"_s, u"Copied"_s);
        QCOMPARE(model.toast(), std::optional(u"Copied"_s));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it; without
// that its Q_OBJECT members have no definitions.
TOLVA_TEST_GUILESS_MAIN(TestModelSheets)
#include "tst_ModelSheets.moc"
