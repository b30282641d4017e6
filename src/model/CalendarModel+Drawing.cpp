// CalendarModel: drawing, moving and dropping new-event drafts on the grid, and picking days and ranges.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/OverlaySection.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Takes the edit by value, since `draw` and `drop` pass a temporary and return without waiting for
// the task.
QCoro::Task<void> commitCreation(QPointer<CalendarModel> model, CalendarModel::GridEdit edit)
{
    if (!model)
        co_return;
    co_await model->commit(edit, true, true);
}

} // namespace

// Either creates a block at once, when the active structure has an availability calendar, or
// selects a draft that isn't saved yet.
void CalendarModel::draw(const QDateTime& start, const QDateTime& end, const QRectF& rect)
{
    // Over a picked availability with a calendar, the span is a block at once.
    if (const std::optional<Structure> picked = structure(m_activeStructure)) {
        if (const std::optional<QString> calendar = calendars().availabilityCalendar(*picked)) {
            overlay().holdStructure();
            setSelection(std::nullopt);
            commitCreation(this, GridEdit::Create { start, end, picked->eventName, calendar, std::nullopt, {} });
            return;
        }
    }
    // Clears what an earlier draft may have left: after an all-day one, `moveDraft` would
    // otherwise start this draft's preview as all day.
    setDraftStartsAllDay(false);
    setDraftUnplaced(false);
    calendars().setDraftCalendar(std::nullopt);
    setDraftStructure(m_activeStructure);
    if (m_activeStructure || overlay().shownStructures())
        overlay().holdStructure();
    setSelection(Selection::draft(start, end, rect));
}

// `through` is the last day included, while the draft's end is the start of the day after. From 3
// May through 5 May ends at 6 May 00:00; without `through`, 3 May alone ends at 4 May 00:00.
void CalendarModel::drawAllDay(const QDateTime& first, const std::optional<QDateTime>& through, const QRectF& rect)
{
    const Calendar days = calendar();
    const QDateTime start = days.startOfDay(first);
    const QDateTime last = days.startOfDay(through.value_or(first));
    const QDateTime end = days.addDays(last, 1).value_or(last.addDays(1));
    setDraftStartsAllDay(true);
    calendars().setDraftCalendar(std::nullopt);
    setSelection(Selection::draft(start, end, rect));
}

// Changes only the times of an existing preview and keeps its other fields. The first move has no
// preview yet and takes all-day from how the draft was drawn.
void CalendarModel::moveDraft(const QDateTime& start, const QDateTime& end)
{
    DraftPreview draft;
    if (m_draftPreview)
        draft = *m_draftPreview;
    else
        draft.allDay = m_draftStartsAllDay;
    draft.start = start;
    draft.end = end;
    setDraftPreview(draft);
    preview(WorkbenchHolder::LiveDrag { WorkbenchHolder::LiveDrag::Kind::Draw, start, end, {} });
    // The count tells two moves to the same times apart.
    setDraftMove(DraftMove { start, end, (m_draftMove ? m_draftMove->count : 0) + 1 });
}

void CalendarModel::drop(const QString& title, const QDateTime& start, const QDateTime& end, bool allDay)
{
    if (editsRefused())
        return;
    // Looked up before the selection is cleared, so a drop with no calendar to go to leaves the
    // selection as it was.
    const std::optional<QString> calendar = calendars().defaultCalendar();
    if (!calendar)
        return;
    setSelection(std::nullopt);
    QJsonObject props;
    // All-day dates travel as day keys in `props`, beside the plain start and end; `end` is passed
    // on as given, with no day added.
    if (allDay)
        props.insert(u"allDay"_s, QJsonObject { { u"startDate"_s, dayKey(start) }, { u"endDate"_s, dayKey(end) } });
    commitCreation(this, GridEdit::Create { start, end, title, calendar, std::nullopt, props });
}

// `after` is the first day not picked: 3 May 14:00 to 6 May 09:00 becomes 3 May 00:00 to 6 May
// 00:00, which is three days.
void CalendarModel::pickDays(const QDateTime& first, const QDateTime& after, bool adding)
{
    const Calendar days = calendar();
    pickRange(Span { days.startOfDay(first), days.startOfDay(after) }, true, adding);
}

void CalendarModel::pickRange(const Span& range, bool allDay, bool adding)
{
    // Callers pass the bounds in order; a reversed pair is picked as the same span.
    PickedRange picked { range.start, range.end, allDay };
    // 15:00 to 14:00 becomes 14:00 to 15:00.
    if (picked.end < picked.start)
        std::swap(picked.start, picked.end);
    // Without `adding` the new range is combined with an empty list, so it replaces the ranges
    // picked before.
    setEditRanges(PickedRange::adding(picked, adding ? m_editRanges : QList<PickedRange>()));
}
