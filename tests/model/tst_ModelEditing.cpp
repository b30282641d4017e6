/*
 * Drives the editing state of a `CalendarModel` through its setters and reads back what else
 * changed. The edit target, the selection, the picked ranges, the cursor and the poll draft live
 * in separate sections of one model, and setting one may clear another, so the order of the calls
 * inside a test is part of what it checks. Delayed loads run on the suite's clock and are reached
 * by advancing it. Saved values are looked up in the suite's settings.
 */
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/EditCursorSection.h"
#include "model/EditStateSection.h"
#include "model/GridDraftsSection.h"
#include "model/PickedRangesSection.h"
#include "model/StructuresSection.h"

#include "model/PollsSection.h"

namespace {

// The month is fixed, so the tests differ only in day and hour: `modelEditingAt(17, 9)` is 9:00
// local time on 17 December 2026.
QDateTime modelEditingAt(int day, int hour)
{
    return ModelEnvironment::local(2026, 12, day, hour);
}

// The event runs from 9:00 to 10:00 on the 17th whatever key is passed; the key changes only the
// selection's own name for it.
Selection modelEditingEventSelection(const QString& key = u"e:work:e1"_s)
{
    return Selection { key,
        Selection::Event { eventOf(u"Review"_s, u"work"_s, modelEditingAt(17, 9), modelEditingAt(17, 10)) }, QRectF() };
}

// The range lasts one hour on the 18th, so `rangeOf(9)` and `rangeOf(11)` leave an hour free
// between them and cannot be taken for one run.
PickedRange rangeOf(int hour, bool allDay = false)
{
    return PickedRange { modelEditingAt(18, hour), modelEditingAt(18, hour + 1), allDay };
}

// `disabled` is left as the type sets it, so a value found there later was put there by the model.
Poll::Option optionOf(const QString& id, const QDateTime& start)
{
    Poll::Option option;
    option.optionId = id;
    option.start = start;
    option.end = start.addSecs(3600);
    return option;
}

} // namespace

// Each `_data` slot feeds the test slot of the same name, one run per row. No model is kept
// between tests: a test builds its own, and what it expects to find must be set up within it.
class TestModelEditing : public ServerModelSuite {
    Q_OBJECT

private Q_SLOTS:

    // ---- The editor target ----

    // What each change of target resets.
    void editSteps_data()
    {
        // An absent target cannot be told from the `EditState` alone, so `hadEdit` and `hasEdit`
        // say whether `from` and `to` count at all. The last three columns are the expected
        // result.
        QTest::addColumn<bool>("hadEdit");
        QTest::addColumn<EditState>("from");
        QTest::addColumn<bool>("hasEdit");
        QTest::addColumn<EditState>("to");
        QTest::addColumn<bool>("slotsReset");
        QTest::addColumn<bool>("optionsReset");
        QTest::addColumn<bool>("selectionReset");
        const EditState structure { u"s1"_s };
        const EditState pageA { u"s1"_s, EditView::Page, u"pa"_s, std::nullopt };
        const EditState pageB { u"s1"_s, EditView::Page, u"pb"_s, std::nullopt };
        const EditState poll { u"s1"_s, EditView::Poll, std::nullopt, u"q1"_s };
        QTest::newRow("same target") << true << structure << true << structure << false << false << false;
        // Assigning no target where there was none is still not idle: the page slots and the
        // length go, while the options and the selection stay.
        QTest::newRow("none to none") << false << EditState {} << false << EditState {} << true << false << false;
        // Another page of the same structure counts as a new target, so everything tracked here is
        // dropped.
        QTest::newRow("page to page") << true << pageA << true << pageB << true << true << true;
        // Going from the structure itself to one of its polls keeps the page slots and the length,
        // but drops the options and the selection.
        QTest::newRow("structure to poll") << true << structure << true << poll << false << true << true;
        // Closing drops the slots, the length and the selection, but leaves the selected options.
        QTest::newRow("closing") << true << structure << false << EditState {} << true << false << true;
    }
    // Puts the model on the first target, fills in everything a change of target might clear, then
    // assigns the second target and compares what is left.
    void editSteps()
    {
        QFETCH(bool, hadEdit);
        QFETCH(EditState, from);
        QFETCH(bool, hasEdit);
        QFETCH(EditState, to);
        QFETCH(bool, slotsReset);
        QFETCH(bool, optionsReset);
        QFETCH(bool, selectionReset);
        CalendarModel model;
        connectUnloaded(model);
        // The starting target has to come before the values below, since assigning it may itself
        // clear them.
        model.editState().assignEdit(hadEdit ? std::optional(from) : std::nullopt);
        model.structures().setPageSlots({ Span { modelEditingAt(17, 9), modelEditingAt(17, 10) } });
        model.editState().setEditLength(Length::ofMinutes(30));
        model.editState().setSelectedOptions({ u"o1"_s });
        model.editState().setSelection(modelEditingEventSelection());
        // Kept for the model's account.
        const QString lastStructure = model.savedKey(SavedState::Setting::LastStructure);
        // The first assignment may have written this key already. With it removed, finding it at
        // the end proves that the second assignment wrote it, which is expected even for an
        // unchanged target.
        m_env.settings().remove(lastStructure);
        m_env.clock->advance(600ms); // the load the length itself asked for
        // Read only after the pending load has run; otherwise that load would be counted as one
        // caused by the change of target.
        const int loads = model.generation();
        model.editState().assignEdit(hasEdit ? std::optional(to) : std::nullopt);
        QCOMPARE(model.structures().pageSlots().isEmpty(), slotsReset);
        QCOMPARE(!model.editState().editLength().has_value(), slotsReset);
        QCOMPARE(model.editState().selectedOptions().isEmpty(), optionsReset);
        QCOMPARE(model.editState().markToolbar().has_value(), false);
        QCOMPARE(!model.editState().selection().has_value(), selectionReset);
        QCOMPARE(m_env.settings().contains(lastStructure), hasEdit);
        // A load is asked for with a delay, so the clock has to pass it before the generation is
        // compared. Only the rows that drop the slots and the length expect a higher one.
        m_env.clock->advance(600ms);
        QCOMPARE(model.generation() > loads, slotsReset);
    }

    // The sidebar follows the editor only when it opens or closes.
    void sidebarFollowsEdit()
    {
        CalendarModel model;
        model.editState().assignEdit(EditState { u"s1"_s });
        QVERIFY(!model.sidebarFollowsEdit());
        // Opening the editor left the flag false. Setting it by hand shows that going from s1 to
        // s2 is no opening: if it were, the flag would be false again.
        model.setSidebarFollowsEdit(true);
        model.editState().assignEdit(EditState { u"s2"_s });
        QVERIFY(model.sidebarFollowsEdit());
        model.editState().assignEdit(std::nullopt);
        QVERIFY(model.sidebarFollowsEdit());
    }

    // The marks' toolbar goes with the marks, and an unchanged report assigns nothing.
    void markToolbar()
    {
        CalendarModel model;
        QSignalSpy spy(&model, &CalendarModel::changed);
        model.editState().setSelectedOptions({ u"o1"_s });
        model.editState().placeMarkToolbar(QRectF(10, 10, 50, 20));
        // Sends out what the set-up changed, so that the spy, once cleared, counts only what the
        // second, equal rectangle causes.
        model.deliverChanges();
        spy.clear();
        model.editState().placeMarkToolbar(QRectF(10, 10, 50, 20));
        model.deliverChanges();
        QCOMPARE(spy.count(), 0);
        // An empty list of options takes the toolbar away without a call to `placeMarkToolbar`.
        model.editState().setSelectedOptions({});
        QVERIFY(!model.editState().markToolbar());
    }

    // The edit colour: the edited structure's, the last structure's, else the default blue.
    void editColor()
    {
        CalendarModel model;
        Overview overview;
        Structure red = structureOf(u"red"_s);
        red.color = u"#ff0000"_s;
        Structure odd = structureOf(u"odd"_s);
        // This text is no hex colour, so the structure exists and is found but has no usable
        // colour to give.
        odd.color = u"reddish"_s;
        overview.sites = { red, odd };
        model.setOverview(overview);
        const RGB blue = *RGB::fromHex(QStringView(u"#238be6"));
        // Neither an edited nor a last structure is set yet, so only the default is left.
        QCOMPARE(model.editState().editColor(), blue);
        model.editState().setLastStructureId(u"red"_s);
        QCOMPARE(model.editState().editColor(), *RGB::fromHex(QStringView(u"#ff0000")));
        // The edited structure is asked first, and its unreadable colour ends in the default blue.
        model.editState().assignEdit(EditState { u"odd"_s });
        QCOMPARE(model.editState().editColor(), blue);
    }

    // The edited structure is found only while the server keeps it: a deleted
    // one is neither configured nor lends the editing controls its colour.
    void editStructureIsLive_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("found");
        QTest::newRow("live") << u"live"_s << true;
        QTest::newRow("paused") << u"paused"_s << true;
        QTest::newRow("deleted") << u"deleted"_s << false;
    }
    // The three rows differ only in the status the overview reports; the target is assigned in the
    // same way, so the lookup alone decides between red and blue.
    void editStructureIsLive()
    {
        QFETCH(QString, status);
        QFETCH(bool, found);
        CalendarModel model;
        Overview overview;
        Structure red = structureOf(u"red"_s);
        red.color = u"#ff0000"_s;
        red.status = status;
        overview.sites = { red };
        model.setOverview(overview);
        model.editState().assignEdit(EditState { u"red"_s });

        QCOMPARE(model.editState().editStructure().has_value(), found);
        const RGB expected = *RGB::fromHex(QStringView(found ? u"#ff0000" : u"#238be6"));
        QCOMPARE(model.editState().editColor(), expected);
    }

    // The inner block destroys the first model before the second is built, so the id has to come
    // back from what was stored, not from memory.
    void lastStructureSurvives()
    {
        {
            CalendarModel model;
            model.editState().setLastStructureId(u"s9"_s);
        }
        CalendarModel model;
        QCOMPARE(model.editState().lastStructureId(), std::optional(u"s9"_s));
    }

    // ---- Cursor, ranges and selection ----

    // The paste point keeps the last cursor until something is selected.
    void pastePoint()
    {
        CalendarModel model;
        // The pointer and the cursor get different days, so the result shows which one was used:
        // the 20th for the pointer, the 19th for the cursor.
        model.editCursor().setPointerTime(modelEditingAt(20, 8));
        model.editCursor().setEditCursor(modelEditingAt(19, 9));
        model.editCursor().setEditCursor(std::nullopt);
        QCOMPARE(model.editCursor().pasteTarget(), std::optional(modelEditingAt(19, 9)));
        // A selection makes the model forget the cleared cursor, and the pointer's time takes
        // over.
        model.editState().setSelection(modelEditingEventSelection());
        QCOMPARE(model.editCursor().pasteTarget(), std::optional(modelEditingAt(20, 8)));
    }

    // Ranges, the cursor and the selection exclude one another.
    void rangesExclude()
    {
        CalendarModel model;
        model.editState().setSelection(modelEditingEventSelection());
        // An empty list picks nothing, so it must not cost the user the selection; the list with
        // one range below does.
        model.pickedRanges().setEditRanges({});
        QVERIFY(model.editState().selection());
        model.pickedRanges().setEditRanges({ rangeOf(9) });
        QVERIFY(!model.editState().selection());
        model.editCursor().setEditCursor(modelEditingAt(19, 9));
        // The range is passed in as all-day but is expected back with the flag off, and it takes
        // the cursor away.
        model.pickedRanges().setEditRange(PickedRange { modelEditingAt(18, 9), modelEditingAt(18, 12), true });
        QVERIFY(!model.editCursor().editCursor());
        QCOMPARE(model.pickedRanges().editRanges(),
            (QList<PickedRange> { PickedRange { modelEditingAt(18, 9), modelEditingAt(18, 12), false } }));
        model.editState().setSelection(modelEditingEventSelection());
        QVERIFY(model.pickedRanges().editRanges().isEmpty());
    }

    // The all-day flag belongs to the last range.
    void editRangeAllDay()
    {
        CalendarModel model;
        // With no range to carry the flag the call does nothing; in particular it does not create
        // a range.
        model.pickedRanges().setEditRangeAllDay(true);
        QVERIFY(model.pickedRanges().editRanges().isEmpty());
        model.pickedRanges().setEditRanges({ rangeOf(9), rangeOf(11) });
        // Only the range from 11 to 12 takes the flag; the one from 9 to 10 keeps its own.
        model.pickedRanges().setEditRangeAllDay(true);
        QCOMPARE(model.pickedRanges().editRanges(), (QList<PickedRange> { rangeOf(9), rangeOf(11, true) }));
        QVERIFY(model.pickedRanges().editRangeAllDay());
    }

    // Taking the typed text also clears it, so it can be used once. An empty text counts as none:
    // taking it gives nothing and leaves nothing behind.
    void draftTyped()
    {
        CalendarModel model;
        QCOMPARE(model.gridDrafts().takeDraftTyped(), std::nullopt);
        model.gridDrafts().setDraftTyped(QString());
        QCOMPARE(model.gridDrafts().takeDraftTyped(), std::nullopt);
        QCOMPARE(model.gridDrafts().draftTyped(), std::nullopt);
        model.gridDrafts().setDraftTyped(u"Lunch"_s);
        QCOMPARE(model.gridDrafts().takeDraftTyped(), std::optional(u"Lunch"_s));
        QCOMPARE(model.gridDrafts().draftTyped(), std::nullopt);
    }

    // A draft selected in a structure's editor belongs to it; drafting follows the selection.
    void draftInEditor()
    {
        CalendarModel model;
        QVERIFY(!model.gridDrafts().drafting());
        // The editor is opened before the draft is selected, because the draft takes its structure
        // from the editor open at that time.
        model.editState().assignEdit(EditState { u"s1"_s });
        model.editState().setSelection(Selection::draft(modelEditingAt(17, 9), modelEditingAt(17, 10), QRectF()));
        QVERIFY(model.gridDrafts().drafting());
        QCOMPARE(model.gridDrafts().draftInEditor(), std::optional(u"s1"_s));
        model.editState().setSelection(modelEditingEventSelection());
        QVERIFY(!model.gridDrafts().drafting());
        QCOMPARE(model.gridDrafts().draftInEditor(), std::nullopt);
    }

    // ---- Poll draft ----

    // Started times are disabled as the draft is stored; later ones stay.
    void startedOptionsDisabled()
    {
        CalendarModel model;
        Poll draft;
        draft.id = EditState::draftPoll();
        draft.status = u"draft"_s;
        // The three starts lie an hour before the test's present, exactly on it and an hour after.
        // The middle one fixes the boundary: a time that starts now has started.
        draft.options = { optionOf(u"q0"_s, ModelEnvironment::start().addSecs(-3600)),
            optionOf(u"q1"_s, ModelEnvironment::start()), optionOf(u"q2"_s, ModelEnvironment::start().addSecs(3600)) };
        model.polls().setPollDraft(draft);
        const QList<Poll::Option> options = model.polls().pollDraft()->options;
        QCOMPARE(options[0].disabled, std::optional(true));
        QCOMPARE(options[1].disabled, std::optional(true));
        QCOMPARE(options[2].disabled, std::nullopt);
        // Storing the stored draft again must not turn the unset flag of the later option into an
        // explicit value.
        model.polls().setPollDraft(model.polls().pollDraft());
        QCOMPARE(model.polls().pollDraft()->options[2].disabled, std::nullopt);
    }

    // Dropping the draft forgets its undo mark.
    void markGoesWithDraft()
    {
        CalendarModel model;
        model.polls().setPollDraft(Poll {});
        model.polls().setPollDraftMark(QUuid::createUuid());
        model.polls().setPollDraft(std::nullopt);
        QCOMPARE(model.polls().pollDraftMark(), std::nullopt);
    }

    // Cancelling closes the editor only when it shows the draft.
    void cancelPollDraft()
    {
        CalendarModel model;
        model.polls().setPollDraft(Poll {});
        model.polls().setPollDraftWithin(Span { modelEditingAt(17, 9), modelEditingAt(17, 17) });
        // The editor counts as showing the draft because its poll id is the one `draftPoll()`
        // gives; the second half uses another id and has to stay open.
        model.editState().assignEdit(
            EditState { u"quick-poll"_s, EditView::Poll, std::nullopt, EditState::draftPoll() });
        model.polls().cancelPollDraft();
        QVERIFY(!model.polls().pollDraft());
        QVERIFY(!model.polls().pollDraftWithin());
        QVERIFY(!model.editState().edit());
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"other"_s });
        model.polls().setPollDraft(Poll {});
        model.polls().cancelPollDraft();
        QVERIFY(model.editState().edit());
    }
};

// The `.moc` include below belongs with this: a `Q_OBJECT` class declared in a `.cpp` file needs
// its generated code included in that same file.
TOLVA_TEST_GUILESS_MAIN(TestModelEditing)
#include "tst_ModelEditing.moc"
