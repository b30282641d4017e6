// RangePanelSection: the range panel's model side: when it shows and where,
// typing over a picked range, the menu for a picked time, the panel's rows
// with their keyboard stepping, and the page chosen for the slot actions.
#include "model/range/RangePanelSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/overlay/PeeksSection.h"
#include "model/structures/StructuresSection.h"

#include "base/TimeText.h"
#include "model/core/CalendarModel.h"
#include "model/polls/PollsSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Seconds since 1970 as a double's text; a whole number keeps ".0".
QString rangePanelSeconds(const QDateTime& instant)
{
    // Milliseconds divided by 1000 keep the fraction: 1500 ms gives 1.5, 2000 ms gives 2.
    const double seconds = double(instant.toMSecsSinceEpoch()) / 1000.0;
    QString text = QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    // A text with an exponent is left as it stands, since ".0" after the exponent would no longer
    // be a number. So 2000 ms ends as "2.0" and 1500 ms stays "1.5".
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += u".0"_s;
    return text;
}

} // namespace

// The sections are kept as references, so they must outlive this one.
RangePanelSection::RangePanelSection(CalendarModel& core, Defaults defaults, PickedRangesSection& pickedRanges,
    EditCursorSection& editCursor, ReachSection& reach, StructuresSection& structures, EditStateSection& editState,
    PeeksSection& peeks, WorkspacesSection& workspaces, GridDraftsSection& gridDrafts, GridEditsSection& gridEdits,
    NavigationSection& navigation)
    : RangePanelState(std::move(defaults))
    , ModelSection(core)
    , m_pickedRanges(pickedRanges)
    , m_editCursor(editCursor)
    , m_reach(reach)
    , m_structures(structures)
    , m_editState(editState)
    , m_peeks(peeks)
    , m_workspaces(workspaces)
    , m_gridDrafts(gridDrafts)
    , m_gridEdits(gridEdits)
    , m_navigation(navigation)
{
    // Set only after the base class has read the saved pick, so loading that pick marks nothing.
    onChanged = [this] { mark(ModelField::RangePanel); };
    // A change of the picked ranges has to reach the free-resource search, because a run belongs
    // to the ranges it was begun for.
    followMarks(ModelField::EditRanges, [this](ModelChanges) { followPickedRanges(); });
}

// ---- Shown and placed ----

bool RangePanelSection::rangePanelShown() const
{
    if (m_editState.edit() || m_editState.ownBooking())
        return false;
    // Without a selection the picked range alone decides. With one, the panel stays only if the
    // selection carries the key recorded when the range became a draft, so selecting another event
    // hides it.
    const std::optional<Selection> selection = m_editState.selection();
    if (!selection)
        return m_pickedRanges.editRange().has_value() && m_gridEdits.clickPicksTime();
    const std::optional<QString> draftKey = m_pickedRanges.rangeDraftKey();
    return draftKey && selection->key == *draftKey;
}

QRectF RangePanelSection::rangePanelRect() const
{
    // The selection comes first, as in rangePanelShown: once the range has become a draft, the
    // panel stands beside the draft and no longer beside the range.
    if (const std::optional<Selection> selection = m_editState.selection())
        return selection->rect;
    return m_pickedRanges.editRangeRect().value_or(QRectF());
}

// ---- Typing over a range ----

void RangePanelSection::typeOverRange(const QString& text)
{
    if (!m_pickedRanges.editRange())
        return;
    // The text has to be in place before newEvent runs below, since the draft is to begin with it.
    // If no draft comes of it, the else branch takes it back.
    m_gridDrafts.setDraftTyped(text);
    // Held keys are emptied before the new text is set, so keys kept from earlier typing do not
    // mix with it.
    clearTyping();
    setTyped(text);
    // Read before the next line clears the lit row; the other way round this would be false each
    // time.
    newEventLit = lit() == std::optional<QString>(u"new"_s);
    setLit(std::nullopt);
    m_gridDrafts.newEvent(m_pickedRanges.editRangeRect().value_or(QRectF()));
    if (m_gridDrafts.drafting()) {
        // The key is read back from the selection because newEvent returns none here. Recording it
        // is what keeps rangePanelShown true once the draft is selected.
        const std::optional<Selection> selection = m_editState.selection();
        m_pickedRanges.setRangeDraftKey(selection ? std::optional(selection->key) : std::nullopt);
    } else {
        // A refused draft (edits off) leaves no text for a later one.
        m_gridDrafts.setDraftTyped(std::nullopt);
    }
}

QString RangePanelSection::rangeKey(const Span& range)
{
    // Built from the instants alone, so two ranges with the same start and end share one key and
    // one set of answers. The search and rangeRows must both use this function, or answers would
    // be filed where nobody looks.
    return rangePanelSeconds(range.start) + u'|' + rangePanelSeconds(range.end);
}

QList<Span> RangePanelSection::pickedSpans() const
{
    QList<Span> spans;
    const QList<PickedRange> ranges = m_pickedRanges.editRanges();
    spans.reserve(ranges.size());
    for (const PickedRange& range : ranges)
        spans.append({ range.start, range.end });
    return spans;
}

QList<Span> RangePanelSection::timedPickedSpans() const
{
    QList<Span> spans;
    const QList<PickedRange> ranges = m_pickedRanges.editRanges();
    for (const PickedRange& range : ranges)
        if (!range.allDay)
            spans.append({ range.start, range.end });
    // Stable, so ranges with the same start keep the order they were picked in. rangeRows takes
    // the first span for its quick poll label.
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    return spans;
}

// ---- The menu for a picked time ----

QList<TimeChoice> RangePanelSection::timeChoices(
    const QDateTime& start, const std::optional<PickedRange>& inRange, bool wholeDays, std::function<QRectF()> rect)
{
    // The actions run later, when the model may be gone. The guarded pointer is then null and each
    // action does nothing.
    QPointer<CalendarModel> model(&core());
    QList<TimeChoice> choices;
    choices.append(TimeChoice::action(u"New Event"_s, {}, [model, start, inRange, wholeDays, rect] {
        if (!model)
            return;
        // The rectangle is asked for when the action runs, not when the menu is built, so it is
        // the place at that moment. Without a function it is the zero rectangle.
        const QRectF at = rect ? rect() : QRectF();
        // With no range the draft is one hour from the picked time, and the draft settings below
        // stay untouched.
        if (!inRange) {
            model->editState().setSelection(Selection::draft(start, start.addSecs(3600), at));
            return;
        }
        // Calendar, structure, all-day and unplaced are set before the selection, so nothing left
        // from an earlier draft is in force when the new one appears.
        model->calendars().setDraftCalendar(std::nullopt);
        model->structures().setDraftStructure(std::nullopt);
        model->gridDrafts().setDraftStartsAllDay(wholeDays);
        model->gridDrafts().setDraftUnplaced(false);
        model->editState().setSelection(Selection::draft(inRange->start, inRange->end, at));
        // Read back to learn the key of the draft just selected; the panel recognises its own
        // draft by it.
        const std::optional<Selection> selection = model->editState().selection();
        model->pickedRanges().setRangeDraftKey(selection ? std::optional(selection->key) : std::nullopt);
    }));
    // Polls are left out while an event is being edited.
    if (!m_editState.edit()) {
        choices.append(TimeChoice::separator());
        choices.append(TimeChoice::header(u"Polls"_s));
        if (!inRange) {
            const QList<Span> one { Span { start, start.addSecs(3600) } };
            choices.append(TimeChoice::action(u"Create Poll"_s, {}, [model, one] {
                if (model)
                    model->polls().askPoll(std::nullopt, one);
            }));
        } else {
            // Count and label are fixed when the menu is built. One range is spelled out by
            // rangeText; with three the label reads "3 time ranges".
            const qsizetype picked = m_pickedRanges.editRanges().size();
            const QString label = picked < 2 ? u"time range: "_s + rangeText(inRange->start, inRange->end, wholeDays)
                                             : QString::number(picked) + u" time ranges"_s;
            choices.append(TimeChoice::action(u"Create poll within "_s + label, {}, [model] {
                if (model)
                    model->polls().askPoll(std::nullopt, {}, {}, 60);
            }));
            if (!wholeDays) {
                // Whole minutes, with the remainder cut off: 09:00 to 10:30 is 5400 seconds, so
                // 90. The poll itself gets the exact span.
                const qint64 minutes = inRange->start.secsTo(inRange->end) / 60;
                const QList<Span> one { Span { inRange->start, inRange->end } };
                choices.append(TimeChoice::action(
                    u"Create quick poll ("_s + Length::ofMinutes(minutes).label() + u')', {}, [model, one] {
                        if (model)
                            model->polls().askPoll(std::nullopt, one);
                    }));
            }
        }
    }
    if (const qsizetype copies = m_editCursor.clipboard().size(); copies > 0) {
        choices.append(TimeChoice::separator());
        const QString title = copies == 1 ? u"Paste"_s : u"Paste "_s + QString::number(copies) + u" Events"_s;
        choices.append(TimeChoice::action(title, u"v"_s, [model, start] {
            if (!model)
                return;
            // Pasting happens at the edit cursor, so the cursor is moved to the picked time for
            // this one call. Both values are saved first and put back afterwards, pasteAt last, so
            // the user's own place is unchanged by the menu.
            const std::optional<QDateTime> cursor = model->editCursor().editCursor();
            const std::optional<QDateTime> pasteAt = model->editCursor().pasteAt();
            model->editCursor().setEditCursor(start);
            model->gridEdits().paste();
            model->editCursor().setEditCursor(cursor);
            model->editCursor().setPasteAt(pasteAt);
        }));
    }
    return choices;
}

bool TimeChoice::typed(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Walks whole code points, so a character stored as a surrogate pair is judged once and not as
    // two halves. One rejected code point refuses the whole text.
    for (const char32_t scalar : text.toUcs4()) {
        // Control characters include Return, Tab and Escape, which are key presses and not text.
        if (QChar::category(scalar) == QChar::Other_Control)
            return false;
        // These code points lie in the Unicode private use area and are not taken as typed text.
        if (scalar >= 0xF700 && scalar <= 0xF8FF)
            return false;
    }
    return true;
}

bool TimeChoice::printable(const QString& text)
{
    // A lone space counts as typed but not as printable.
    return typed(text) && !text.trimmed().isEmpty();
}

// ---- Rows ----

std::optional<RangeRows> RangePanelSection::rangeRows()
{
    const std::optional<PickedRange> last = m_pickedRanges.editRange();
    if (!last)
        return std::nullopt;
    const bool allDay = m_pickedRanges.editRangeAllDay();
    const QList<Span> ranges = pickedSpans();
    const QList<Span> spans = timedPickedSpans();
    // The length of the earliest timed range only, and 0 when all are whole days. With 14:00–15:00
    // picked first and 09:00–09:30 second, it is 30, although the quick poll takes both ranges.
    const qint64 pollMinutes = spans.isEmpty() ? 0 : spans.first().start.secsTo(spans.first().end) / 60;

    const Calendar cal = core().calendar();
    // The end is excluded, so one second is taken off: 22:00 to midnight counts as one day, while
    // 22:00 to 00:30 does not.
    const bool oneDay = cal.dateOf(last->start) == cal.dateOf(last->end.addSecs(-1));
    QString label;
    if (ranges.size() < 2) {
        label = u"time range "_s
            + (!allDay && oneDay ? clock(last->start) + u" → "_s + clock(last->end)
                                 : rangeText(last->start, last->end, allDay));
    } else {
        label = QString::number(ranges.size()) + u" time ranges"_s;
    }

    // The closures read the picked ranges when they run: a list that stays on
    // screen while the picked ranges change acts on the ranges it shows.
    QPointer<CalendarModel> model(&core());
    RangeRows rows;
    rows.newEvent = RangeRow { u"new"_s, u"New Event"_s, true, std::nullopt, std::nullopt, [model] {
                                  if (model)
                                      model->rangePanel().typeOverRange({});
                              } };
    // With only whole days picked there is no quick poll row at all, rather than a disabled one.
    if (!spans.isEmpty())
        rows.quickPoll = RangeRow { u"quickPoll"_s, u"Quick poll ("_s + Length::ofMinutes(pollMinutes).label() + u')',
            true, u"checksFill"_s, std::nullopt, [model] {
                if (model)
                    model->polls().askPoll(std::nullopt, model->rangePanel().timedPickedSpans());
            } };
    const QList<StructurePages> offered = slotsByAvailability();
    rows.copyMessage = RangeRow { u"copyMessage"_s, u"Copy availability message"_s, !offered.isEmpty(), std::nullopt,
        std::nullopt, [model] {
            if (model)
                model->rangePanel().copyAvailabilityMessage(model->rangePanel().pickedSpans());
        } };
    rows.within = u"Within "_s + label;
    if (!offered.isEmpty()) {
        // The slot rows appear as soon as a structure has live pages, but they are enabled only
        // while the saved pick still names one of them.
        const bool picked = rangeSlotsPick().has_value();
        rows.slots.append(RangeRow { u"poll"_s, u"Create poll"_s, picked, std::nullopt, std::nullopt, [model] {
                                        if (!model)
                                            return;
                                        // Looked up again when the row runs, since the pick or its
                                        // page may have changed after the rows were built.
                                        const auto page = model->rangePanel().rangeSlotsPage();
                                        if (!page)
                                            return;
                                        const std::optional<RangeSlotsPick> pick = model->rangePanel().rangeSlotsPick();
                                        model->polls().startPoll(std::nullopt, {}, {}, page->second, page->first.id,
                                            pick ? std::optional(pick->length) : std::nullopt, std::nullopt,
                                            std::nullopt);
                                    } });
        rows.slots.append(
            RangeRow { u"bookingLink"_s, u"Create private booking link"_s, picked, std::nullopt, std::nullopt, [model] {
                          if (model)
                              model->rangePanel().createPrivateLink(model->rangePanel().pickedSpans());
                      } });
        rows.slots.append(RangeRow {
            u"slotsMessage"_s, u"Copy discrete slots as message"_s, picked, std::nullopt, std::nullopt, [model] {
                if (model)
                    model->rangePanel().copySlotsMessage(model->rangePanel().pickedSpans());
            } });
    }
    // One answer per picked range; it is empty while nothing has been learnt of that range.
    QList<std::optional<QSet<QString>>> answers;
    for (const Span& range : ranges)
        answers.append(freeResources(rangeKey(range)));
    const QList<Resource> resources = m_workspaces.resources();
    for (const Resource& resource : resources) {
        // A resource must be free in each range. A range without an answer counts as not free, so
        // resources show up only as the search reports them.
        const bool free = std::all_of(answers.cbegin(), answers.cend(),
            [&resource](const std::optional<QSet<QString>>& ids) { return ids && ids->contains(resource.id); });
        if (!free)
            continue;
        const QString typed = u"at "_s + resource.name;
        // The prefix keeps a resource's id apart from the fixed row ids such as "new" or "poll".
        rows.resources.append(RangeRow { u"resource:"_s + resource.id, resource.name, true, std::nullopt,
            RGB::fromHex(resource.color), [model, typed] {
                if (model)
                    model->rangePanel().typeOverRange(typed);
            } });
    }
    return rows;
}

void RangePanelSection::stepRangeRow(int step)
{
    // The rows are built afresh on each step, so stepping follows what is offered now.
    const std::optional<RangeRows> rows = rangeRows();
    if (!rows)
        return;
    QStringList ids;
    for (const RangeRow& row : rows->actionable())
        ids.append(row.id);
    if (ids.isEmpty())
        return;
    // A lit row that has since gone gives -1 and is treated as if none were lit.
    const qsizetype at = lit() ? ids.indexOf(*lit()) : -1;
    qsizetype next = 0;
    // Stops at the ends without wrapping: with four rows, a step down from index 3 stays at 3.
    // With none lit, a step down starts at the first row and a step up at the last.
    if (at >= 0)
        next = std::clamp<qsizetype>(at + step, 0, ids.size() - 1);
    else
        next = step <= 0 ? ids.size() - 1 : 0;
    setLit(ids.at(next));
}

bool RangePanelSection::runRangeRow()
{
    const std::optional<QString> lit = this->lit();
    if (!lit)
        return false;
    const std::optional<RangeRows> rows = rangeRows();
    if (!rows)
        return false;
    for (const RangeRow& row : rows->actionable()) {
        if (row.id != *lit)
            continue;
        // Unlit before running, so the highlight is gone whatever the action does. When this runs
        // "New Event", typeOverRange therefore finds nothing lit and sets newEventLit to false.
        setLit(std::nullopt);
        row.run();
        return true;
    }
    return false;
}

// ---- The page chosen for the slot actions ----

QList<RangePanelSection::StructurePages> RangePanelSection::slotsByAvailability() const
{
    QList<StructurePages> offered;
    for (const Structure& structure : m_structures.list()) {
        if (structure.resourceId)
            continue;
        const QList<AdminPage> pages = structure.livePages();
        if (!pages.isEmpty())
            offered.append({ structure, pages });
    }
    return offered;
}

std::optional<std::pair<Structure, AdminPage>> RangePanelSection::rangeSlotsPage() const
{
    // The pick holds only ids, so it is resolved against the present structures on each call. A
    // structure that is gone, or a page no longer live, gives none, while the stored pick stays
    // and counts again if the page returns.
    const std::optional<RangeSlotsPick> pick = slotsPick();
    if (!pick)
        return std::nullopt;
    const std::optional<Structure> found = m_structures.structure(pick->structureId);
    if (!found)
        return std::nullopt;
    for (const AdminPage& page : found->livePages())
        if (page.stableId() == pick->pageId)
            return std::pair(*found, page);
    return std::nullopt;
}

std::optional<RangeSlotsPick> RangePanelSection::rangeSlotsPick() const
{
    return rangeSlotsPage() ? slotsPick() : std::nullopt;
}

void RangePanelSection::setRangeSlotsPick(const std::optional<RangeSlotsPick>& pick)
{
    // Stored unchecked; a pick that names no live page is kept but read as none by rangeSlotsPick.
    setSlotsPick(pick);
}

void RangePanelSection::previewRangeSlots(bool on)
{
    if (on) {
        const auto page = rangeSlotsPage();
        // With no live page to show, a preview already on screen is left alone.
        if (!page)
            return;
        const std::optional<RangeSlotsPick> pick = slotsPick();
        m_peeks.previewPage(page->second, page->first.id, pick ? std::optional(pick->length) : std::nullopt);
        return;
    }
    // Only a page preview is removed, so turning this off does not take away a preview of another
    // kind.
    if (const std::optional<PeekPreview> preview = m_peeks.peekPreview();
        preview && preview->kind == PeekPreview::Kind::Page)
        m_peeks.setPeekPreview(std::nullopt);
}
