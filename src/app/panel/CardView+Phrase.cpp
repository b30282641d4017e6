// The draft's typed title: each change is read as a phrase that may set the
// draft's times, location and repeat rule; the draft's times are reported
// back to the reading; a typed place is looked up after a quiet moment.

#include "app/panel/CardView.h"

#include "model/core/ClockSleep.h"
#include "model/grid/GridDraftsSection.h"
#include "model/workspaces/WorkspacesSection.h"

using namespace std::chrono_literals;

QList<TextRange> InspectorView::marks() const
{
    QList<TextRange> ranges;
    if (m_reading.phrase)
        for (const EventPhrase::Token& token : m_reading.phrase->tokens)
            ranges.append(token.range);
    return ranges;
}

// Runs for every change of a draft's title made through its field, never for
// the title a reset puts there.
void InspectorView::readTypedTitle(const QString& text)
{
    DraftReading reading = m_reading;
    QString location = m_location;
    std::optional<RepeatRule> rule = m_draftRule;
    const std::optional<DraftReading::Times> times
        = m_model->gridDrafts().readDraftTitle(text, reading, location, rule);
    if (rule != m_draftRule) {
        m_draftRule = rule;
        mark(RuleField);
    }
    if (location != m_location) {
        m_location = location;
        mark(LocationField);
    }
    m_reading = std::move(reading);
    mark(TitleField);
    if (times) {
        // Turning all-day keeps the timed span for the switch back.
        if (times->allDay && !m_allDay)
            m_timedBefore = Times { m_start, m_end };
        m_start = times->start;
        m_end = times->end;
        m_allDay = times->allDay;
        mark(TimesField);
    }
    lookUpTypedPlace();
}

// Runs once per turn in which something changed: the draft's times, whoever
// moved them, go back to the reading.
void InspectorView::watchDraftTimes()
{
    if (!isDraft() || restricted() || !m_model)
        return;
    const DraftReading::Times now { m_start, m_end, m_allDay };
    if (m_lastDraftTimes == now)
        return;
    m_lastDraftTimes = now;
    m_model->gridDrafts().draftTimesChanged(now, m_reading);
}

void InspectorView::lookUpTypedPlace()
{
    if (!m_reading.phrase || !m_reading.phrase->location || !m_model)
        return;
    const QString place = *m_reading.phrase->location;
    if (m_reading.found.contains(place))
        return;
    // A place that names a bookable resource is never searched.
    if (m_model->workspaces().resourceForLocation(place))
        return;
    // A newer lookup ends the one before at its next check.
    waitAndLookUp(++m_placeLookup, place);
}

QCoro::Task<void> InspectorView::waitAndLookUp(quint64 generation, QString place)
{
    const ShownCard self = shownCard();
    QPointer<CalendarModel> model(m_model);
    ClockSleep pause(500ms);
    co_await std::move(pause);
    if (!self || !model || self->m_placeLookup != generation)
        co_return;
    QCoro::Task<std::optional<QString>> looking = model->gridDrafts().lookUpPlace(place);
    const std::optional<QString> found = co_await std::move(looking);
    if (!found || !self || self->m_placeLookup != generation)
        co_return;
    self->m_reading.found.insert(place, *found);
    // A location the user changed in the meantime stays.
    if (self->m_location == place) {
        self->m_location = *found;
        self->mark(LocationField);
    }
}
