/*
 * Works out and applies the card's repeat rule, its calendar and the choice of a held poll time.
 * Values are read from the draft members for a draft, and from the loaded detail, the event and
 * the model otherwise. A draft's change is stored on the card and marked at once, while a saved
 * event's change runs in a coroutine that nobody waits for. Both coroutines first await
 * readyAfterTimes and stop when it answers false. They hold the card and the model through
 * QPointers, since either can go away during an await.
 */
#include "app/panel/CardView.h"
#include "model/calendars/CalendarsSection.h"
#include "model/reach/ReachSection.h"

#include "base/Clock.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/preferences/PreferencesSection.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

// ---- Repeat ----

std::optional<RepeatRule> InspectorView::currentRule() const
{
    // A draft's rule is held on the card as a value, not as lines of a detail.
    if (isDraft())
        return m_draftRule;
    if (!m_detail || !m_detail->recurrence)
        return std::nullopt;
    // The list can hold other lines too, such as EXDATE, so the first RRULE line is searched for
    // rather than taken by position.
    for (const QString& line : *m_detail->recurrence)
        if (line.startsWith(u"RRULE:"_s))
            return RepeatRule::fromLine(line);
    return std::nullopt;
}

bool InspectorView::repeatDisabled() const
{
    // Before the detail is in, the card does not know the series' lines, and
    // a change would send none of them back.
    return !editable() || m_allDay || (!isDraft() && !m_detail);
}

void InspectorView::setRule(const std::optional<RepeatRule>& rule)
{
    if (isDraft()) {
        m_draftRule = rule;
        mark(RuleField);
        return;
    }
    const std::optional<EventRef> eventRef = ref();
    if (!eventRef || !m_detail)
        return;
    // Lines other than the rule, such as EXDATE exceptions, must survive the change. With RRULE:A
    // and EXDATE:B, a new rule C gives C followed by EXDATE:B, and no rule leaves EXDATE:B alone.
    QStringList kept;
    for (const QString& line : m_detail->recurrence.value_or(QStringList {}))
        if (!line.startsWith(u"RRULE:"_s))
            kept.append(line);
    QStringList lines = kept;
    if (rule)
        lines.prepend(rule->line());
    // The lambda captures nothing: what it needs comes in as parameters, which the coroutine
    // copies into its frame. Captures would die with the temporary lambda at the end of this
    // statement, while the coroutine may still be suspended.
    [](QPointer<CalendarModel> model, QPointer<InspectorView> card, quint64 shown, EventRef ref,
        std::optional<RepeatRule> rule, QStringList kept, QStringList lines, ServerScope scope) -> QCoro::Task<void> {
        QCoro::Task<bool> readying = readyAfterTimes(model, card, scope);
        if (!co_await std::move(readying))
            co_return;
        QCoro::Task<bool> changing = model->gridEdits().setRepeat(ref, rule, kept);
        const bool ok = co_await std::move(changing);
        // The local copy changes only on success, and only while the card still shows the event
        // the change was made for. Without the m_shownEvent test these lines could land in another
        // event's detail.
        if (ok && card && card->m_shownEvent == shown && card->m_detail) {
            card->m_detail->recurrence = lines;
            card->mark(RuleField);
            card->mark(DetailField);
        }
    }(m_model, this, m_shownEvent, *eventRef, rule, kept, lines, m_scope);
}

// ---- Calendar ----

InspectorView::CalendarRow InspectorView::calendarRow() const
{
    CalendarRow row;
    const std::optional<CalendarEvent> shown = event();
    if (isDraft()) {
        row.currentId = m_calendarId;
        // A draft without a calendar of its own shows the default one, except while an edit is
        // open. Then currentId stays empty and the name below can come from the edited structure.
        if (!row.currentId && !m_model->editState().edit())
            row.currentId = m_model->calendars().defaultCalendar();
    } else if (const std::optional<EventRef> eventRef = ref()) {
        row.currentId = eventRef->calendarId;
    } else if (shown) {
        row.currentId = shown->calendarId;
    }
    const QList<CalendarInfo> infos = m_model->calendars().calendarInfos();
    if (row.currentId)
        for (const CalendarInfo& info : infos)
            if (info.id == *row.currentId) {
                row.current = info;
                break;
            }
    if (row.current)
        row.name = row.current->summary;
    else if (shown)
        row.name = shown->calendar;
    else if (const std::optional<Structure> edited = m_model->editState().editStructure())
        row.name = edited->eventName;
    row.colour = (row.current ? RGB::fromHex(row.current->backgroundColor) : std::nullopt).value_or(RGB::fallback());

    for (const CalendarInfo& info : infos)
        if (info.writable() && !info.informational() && !m_model->calendars().isAvailabilityCalendar(info.id))
            row.options.append(info);
    QStringList order;
    for (const CalendarEntry& entry : m_model->calendars().calendarEntries())
        order.append(entry.id);
    // A calendar missing from calendarEntries gets the largest key and goes last. With entries b,
    // a and options a, x, b the keys are 1, max and 0, which gives b, a, x.
    const auto keyOf = [&](const CalendarInfo& info) {
        const qsizetype at = order.indexOf(info.id);
        return at < 0 ? std::numeric_limits<qsizetype>::max() : at;
    };
    // The sort is stable so that calendars sharing the largest key keep their order from
    // calendarInfos.
    std::stable_sort(row.options.begin(), row.options.end(),
        [&](const CalendarInfo& a, const CalendarInfo& b) { return keyOf(a) < keyOf(b); });

    // A recurringEventId marks one occurrence of a series, whose calendar cannot be chosen on its
    // own. Until the detail is loaded this last test passes.
    row.canChoose = editable() && !restricted() && (!isDraft() || !m_model->editState().edit())
        && (!m_detail || !m_detail->recurringEventId);
    return row;
}

std::pair<QList<InspectorView::MenuItem>, QList<InspectorView::MenuItem>> InspectorView::calendarMenu()
{
    const CalendarRow row = calendarRow();
    const QSet<QString> hiddenIds = m_model->preferences().sidebarHidden();
    QList<MenuItem> shown;
    QList<MenuItem> hidden;
    const ShownCard self = shownCard();
    for (const CalendarInfo& option : row.options) {
        // Captured when the menu is built, so moveTo judges the choice against the calendar the
        // menu showed as current.
        const std::optional<QString> from = row.currentId;
        MenuItem item { option.summary, row.currentId == option.id, [self, id = option.id, from] {
                           if (self)
                               self->moveTo(id, from);
                       } };
        (hiddenIds.contains(option.id) ? hidden : shown).append(item);
    }
    return { shown, hidden };
}

void InspectorView::moveTo(const QString& calendar, const std::optional<QString>& from)
{
    if (from && *from == calendar)
        return;
    if (isDraft()) {
        m_calendarId = calendar;
        mark(CalendarField);
        return;
    }
    const std::optional<EventRef> eventRef = ref();
    if (!eventRef)
        return;
    [](QPointer<CalendarModel> model, QPointer<InspectorView> card, EventRef ref, QString calendar,
        ServerScope scope) -> QCoro::Task<void> {
        QCoro::Task<bool> readying = readyAfterTimes(model, card, scope);
        if (!co_await std::move(readying))
            co_return;
        // Read before the change is awaited, because the selection may be different afterwards and
        // the moved event should keep this place.
        const QRectF rect = model->editState().selection() ? model->editState().selection()->rect : QRectF();
        const QJsonObject props { { u"calendarTo"_s, calendar } };
        QCoro::Task<bool> changing
            = model->gridEdits().changeEvent(ref, std::nullopt, std::nullopt, std::nullopt, props);
        const bool ok = co_await std::move(changing);
        if (!ok || !model)
            co_return;
        // The selection holds a copy of the event, and the old ref still names the old calendar,
        // so the event is looked up again under the new one.
        std::optional<CalendarEvent> moved;
        for (const CalendarEvent& shown : model->events())
            if (shown.calendarId == calendar && shown.eventId == ref.eventId) {
                moved = shown;
                break;
            }
        if (moved) {
            // All-day events have a key form of their own: calendar c1 and event e7 give d:c1:e7.
            const QString key
                = moved->allDay ? u"d:%1:%2"_s.arg(calendar, ref.eventId) : CalendarModel::eventKey(*moved);
            model->editState().setSelection(Selection { key, Selection::Event { *moved }, rect });
        } else if (const std::optional<Selection> current = model->editState().selection()) {
            model->editState().setSelection(*current);
        }
    }(m_model, this, *eventRef, calendar, m_scope);
}

// ---- Held poll slot ----

bool InspectorView::canConfirm(const Poll::Option& option) const
{
    return !m_model->reach().editsOff() && !option.isPast(Clock::shared().now());
}

void InspectorView::confirmTime(const Poll& poll, const Poll::Option& option)
{
    // An option can slip into the past after canConfirm was last asked, so it is asked again at
    // the moment of the choice.
    if (!canConfirm(option))
        return;
    m_model->gridEdits().pickWinner(poll, option.optionId);
    m_model->gridDrafts().closeSelection();
}
