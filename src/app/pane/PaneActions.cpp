// The canvas's callback table: what the calendar pane does with each gesture.
#include "app/pane/PaneActions.h"

#include "app/pane/PaneMenus.h"
#include "model/bookings/BookingsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/polls/PollsSection.h"
#include "model/range/RangePanelSection.h"
#include "model/structures/StructuresSection.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The tasks the callbacks start. Each holds a guarded pointer to the model,
// so a task never resumes into a model that has gone.

QCoro::Task<void> commitTask(QPointer<CalendarModel> model, ServerScope pressed, GridEdit edit)
{
    // The parameters are taken by value because they live in the coroutine's frame: a reference to
    // the callback's edit would dangle once the task suspends and the callback returns. The
    // callbacks drop the returned task, which does not stop it, since a QCoro task starts at once
    // and runs on without its handle.
    if (model) {
        QCoro::Task<void> committing = model->gridEdits().commit(pressed, edit, true, true);
        co_await std::move(committing);
    }
}

QCoro::Task<void> commitGroupTask(QPointer<CalendarModel> model, ServerScope pressed, QList<GridEdit::Move> moves)
{
    if (model) {
        QCoro::Task<void> committing = model->gridEdits().commitGroup(pressed, moves);
        co_await std::move(committing);
    }
}

QCoro::Task<void> makeTask(QPointer<CalendarModel> model, EventCopy copy)
{
    if (!model)
        co_return;
    // The list and the name are locals of the coroutine, so both stay alive across the await
    // below, even if the work started by make() refers to them after it has suspended.
    const QList<EventCopy> copies { copy };
    const QString name = u"Duplicate"_s;
    QCoro::Task<void> making = model->gridEdits().make(copies, name);
    co_await std::move(making);
}

QCoro::Task<void> allDayTask(QPointer<CalendarModel> model, EventRef ref, QDateTime first, QDateTime after)
{
    if (model) {
        QCoro::Task<void> setting = model->gridEdits().setAllDay(ref, first, after);
        co_await std::move(setting);
    }
}

QCoro::Task<void> timedTask(QPointer<CalendarModel> model, EventRef ref, QDateTime start, QDateTime end)
{
    if (model) {
        QCoro::Task<void> setting = model->gridEdits().setTimed(ref, start, end);
        co_await std::move(setting);
    }
}

bool editingPage(const CalendarModel& model)
{
    // False when nothing is being edited; the first test also keeps the second from dereferencing
    // an empty optional.
    return model.editState().edit() && model.editState().edit()->view == EditView::Page;
}

/// Draws through `draw`; a draft opened while the range panel showed a range
/// with nothing selected is remembered as the range's draft.
void drawFromRange(CalendarModel& model, const std::function<void()>& draw)
{
    // Read before draw() runs, because drawing may itself change the selection; asked afterwards,
    // the test could no longer tell whether the range stood alone.
    const bool fromRange = model.rangePanel().rangePanelShown() && !model.editState().selection();
    draw();
    // Nothing is remembered when draw() left no draft. When it did, the key is taken from the
    // selection as it stands after drawing, and a draft without a selection clears the remembered
    // key instead of leaving an older one.
    if (fromRange && model.gridDrafts().drafting())
        model.pickedRanges().setRangeDraftKey(
            model.editState().selection() ? std::optional<QString>(model.editState().selection()->key) : std::nullopt);
}

/// Picking ranges while a new poll is set up narrows the poll's search window.
void followPollDraft(CalendarModel& model)
{
    const std::optional<Poll> poll = model.polls().editPoll();
    // Only a poll that still carries the draft id follows the picked ranges. With a page, no poll,
    // or a poll under another id being edited, picking leaves the poll section untouched.
    if (!poll || poll->id != EditState::draftPoll())
        return;
    // The full list is rebuilt on each call, not just the newest range, so the window matches the
    // picks whether the last one replaced or extended them.
    QList<Span> ranges;
    for (const PickedRange& range : model.pickedRanges().editRanges())
        ranges.append(Span { range.start, range.end });
    model.polls().setPollDraftWithinRanges(ranges);
}

/// The calendar a duplicate of `item` goes to, if any.
std::optional<QString> duplicateCalendar(const GridItem& item)
{
    // The item's own reference decides first, then the event it was drawn from. An item with
    // neither, such as a structure without a reference, has no calendar, and duplicateCopy() then
    // yields nothing.
    if (item.ref)
        return item.ref->calendarId;
    if (const CalendarEvent* event = item.source.event())
        return event->calendarId;
    return std::nullopt;
}

QString duplicateTitle(const GridItem& item)
{
    // The source's title comes before the item's own, which is used only for items that are
    // neither an event nor a structure.
    if (const CalendarEvent* event = item.source.event())
        return event->title;
    if (const GridItem::Source::Structure* structure = item.source.structure())
        return structure->listing.title;
    return item.title;
}

} // namespace

GridPick gridPick(const GridItem& item)
{
    // The key is set for every item, but `pick.item` stays empty when the source is neither an
    // event nor a structure, so users of the pick must allow for a key without an item.
    GridPick pick { item.key, std::nullopt };
    if (const CalendarEvent* event = item.source.event())
        pick.item = Selection::Event { *event };
    else if (const GridItem::Source::Structure* structure = item.source.structure())
        pick.item = Selection::Structure { structure->id, structure->listing, structure->event };
    return pick;
}

std::optional<EventCopy> duplicateCopy(const GridItem& item, const QDateTime& start, const QDateTime& end)
{
    const std::optional<QString> calendar = duplicateCalendar(item);
    if (!calendar)
        return std::nullopt;
    // The `false` is the all-day flag, so a duplicate made from a grid item is timed. The
    // copyEvent callback below builds the same type but passes on the flag it is given.
    return EventCopy { *calendar, duplicateTitle(item), start, end, false, item.ref };
}

GridActions paneActions(CalendarModel& model)
{
    // The model outlives every table: the closures hold it by reference.
    CalendarModel* m = &model;
    // The scope of the last press: what a gesture ends in is done only on the
    // server and account it began on (a link from outside may change the
    // connection while the button is down).
    const auto pressed = std::make_shared<ServerScope>();
    // The scope is held through a shared pointer so that `touched` can write it and the other
    // closures, in every copy of the table, read the same value. Captured by value, it would stay
    // as it was when the table was built.
    const auto sameScope = [m, pressed] { return *pressed == m->scope(); };
    GridActions a;
    a.select = [m](const std::optional<GridItem>& item, const QRectF& rect) {
        // A click on empty grid while a page is edited also drops the selected options. While a
        // poll is edited they are kept, and only the selection goes.
        if (!item && editingPage(*m))
            m->editState().setSelectedOptions({});
        m->editState().select(item ? std::optional<GridPick>(gridPick(*item)) : std::nullopt, rect);
    };
    a.selectAllDay = [m](const AllDayItem& item, const QRectF& rect) {
        m->editState().setSelection(Selection { item.key, Selection::Event { item.event }, rect });
    };
    a.focus = [m](const QString& id) {
        // An id from the people layer is not remembered as the last structure, and neither is any
        // id while something is being edited.
        if (!m->editState().edit() && !id.startsWith(CalendarModel::peopleLayerPrefix()))
            m->editState().setLastStructureId(id);
    };
    a.pointerOver = [m] { m->overlay().pointerOffSidebar(); };
    // This has to run at the press, before any callback that ends the gesture. Pressed on scope A
    // and released after a switch to scope B, sameScope() compares A with B and the edit is
    // dropped.
    a.touched = [m, pressed] {
        *pressed = m->scope();
        m->overlay().keepPicks();
    };
    a.pointerOn = [m](const EventRef& ref) { m->eventDetails().readAhead(ref); };
    a.pointerAt = [m](const std::optional<QDateTime>& at) { m->editCursor().setPointerTime(at); };
    a.commit = [m, pressed, sameScope](const GridEdit& edit) {
        // The task gets its own copy of the scope, so a new press that overwrites the shared one
        // does not alter a commit still under way.
        if (sameScope())
            commitTask(m, *pressed, edit);
    };
    a.commitGroup = [m, pressed, sameScope](const QList<GroupMove>& moves) {
        if (!sameScope())
            return;
        QList<GridEdit::Move> list;
        // The moves are gathered into one list and handed over in a single commitGroup() call,
        // rather than committed one by one.
        for (const GroupMove& move : moves)
            list.append(GridEdit::Move { move.ref, move.start, move.end });
        commitGroupTask(m, *pressed, list);
    };
    a.drew = [m](const QDateTime& start, const QDateTime& end, const QRectF& rect) {
        // The inner lambda may capture by reference because drawFromRange() calls it before
        // returning and does not keep it.
        drawFromRange(*m, [&] { m->gridEdits().draw(start, end, rect); });
    };
    a.hoverStructure = [m](const std::optional<QString>& id) { m->structures().setHoveredStructureId(id); };
    a.viewing = [m](const QDateTime& date) { m->setViewingFirst(date); };
    a.copyEvent
        = [m, sameScope](const CalendarEvent& event, const QDateTime& start, const QDateTime& end, bool allDay) {
              if (sameScope())
                  makeTask(m, EventCopy { event.calendarId, event.title, start, end, allDay, event.ref() });
          };
    a.drewAllDay = [m](const QDateTime& first, const QDateTime& last, const QRectF& rect) {
        drawFromRange(*m, [&] { m->gridDrafts().drawAllDay(first, last, rect); });
    };
    a.chooseSlot = [m](const QDateTime& start) { m->bookings().chooseBookingSlot(start); };
    a.draftMoved = [m, sameScope](const QDateTime& start, const QDateTime& end) {
        if (sameScope())
            m->gridDrafts().moveDraft(start, end);
    };
    a.settle = [m](int days) { m->navigation().shift(days); };
    a.zoom = [m](double height) { m->setHourHeight(height); };
    // The date is ignored, but the entry is still filled, so the canvas has something to call.
    a.header = [](const QDateTime&) {};
    a.markSelect = [m](const QSet<QString>& ids) {
        // On a page, exactly one id starts a booking and leaves the selected options as they were.
        // Two ids, or none, become the selected options, as does any set while a poll is edited.
        if (editingPage(*m) && ids.size() == 1) {
            m->bookings().startBooking(*ids.begin());
            return;
        }
        m->editState().setSelectedOptions(ids);
    };
    a.markMove = [m, sameScope](const QString& id, const QDateTime& start, const QDateTime& end) {
        if (sameScope())
            m->polls().movePollTime(id, start, end);
    };
    a.markAdd
        = [m](const QDateTime& start, const std::optional<QDateTime>& end) { m->polls().addPollTime(start, end); };
    a.markHover = [m](const std::optional<QRectF>& rect) { m->editState().placeMarkToolbar(rect); };
    a.menu = [m](const CanvasHit& hit) { return canvasMenu(*m, hit); };
    a.linkMenu = [m](const QStringList& ids) { return privateLinkMenu(*m, ids); };
    a.showLink = [m](const QString& id) { m->rangePanel().showPrivateLink(id); };
    a.live = [m](const std::optional<LiveDrag>& drag) { m->workbench().preview(drag); };
    a.toggle = [m](const GridItem& item, const QRectF& rect) {
        const GridPick pick = gridPick(item);
        m->editState().toggleSelect(pick.key, pick.item, rect);
    };
    a.duplicate = [m, sameScope](const GridItem& item, const QDateTime& start, const QDateTime& end) {
        if (!sameScope())
            return;
        // An item that belongs to no calendar gives no copy, and the gesture then ends without
        // starting a task.
        if (const std::optional<EventCopy> copy = duplicateCopy(item, start, end))
            makeTask(m, *copy);
    };
    a.cursor = [m](const QDateTime& at) { m->editState().placeCursor(at); };
    a.clearCursor = [m] { m->editCursor().setEditCursor(std::nullopt); };
    a.range = [m](const QDateTime& start, const QDateTime& end, bool adding) {
        // The canvas gives start before end; reversed bounds are put in order.
        m->pickedRanges().pickRange(Span { std::min(start, end), std::max(start, end) }, false, adding);
        // Comes after the pick, since followPollDraft() reads the ranges back from the model;
        // called earlier, it would send the poll the ranges from before this gesture.
        followPollDraft(*m);
    };
    a.rangeDays = [m](const QDateTime& first, const QDateTime& after, bool adding) {
        m->pickedRanges().pickDays(first, after, adding);
        followPollDraft(*m);
    };
    a.clearRanges = [m] { m->pickedRanges().setEditRanges({}); };
    a.rangeRect = [m](const QRectF& rect) {
        m->pickedRanges().setEditRangeRect(rect);
        // Forgets the draft that drawFromRange() tied to the range, so a newly placed range does
        // not start out with an earlier draft's key.
        m->pickedRanges().setRangeDraftKey(std::nullopt);
    };
    a.pressEnded = [m] {
        // With something selected, the latch outlives the press; it is released here only when the
        // press ended with no selection.
        if (m->overlay().overlayLatched() && !m->editState().selection())
            m->overlay().setOverlayLatched(false);
    };
    a.openStructure = [m](const QString& id) {
        // Unlike at the end of a press, the latch is released here whatever is selected.
        m->overlay().setOverlayLatched(false);
        m->navigation().openStructure(id);
    };
    a.allDaySpan = [m, sameScope](const EventRef& ref, const QDateTime& first, const QDateTime& after) {
        // The model pointer turns into a guarded one as the task is called, so from there on the
        // task does not rely on the model outliving it, as these closures do.
        if (sameScope())
            allDayTask(m, ref, first, after);
    };
    a.toTimed = [m, sameScope](const EventRef& ref, const QDateTime& start, const QDateTime& end) {
        if (sameScope())
            timedTask(m, ref, start, end);
    };
    a.body = [m](const QRectF& rect) { m->setCalendarFrame(rect); };
    a.dropped = [m](const QString& title, const QDateTime& start, const QDateTime& end, bool allDay) {
        m->gridEdits().drop(title, start, end, allDay);
    };
    return a;
}
