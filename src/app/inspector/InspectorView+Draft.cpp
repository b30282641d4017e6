// InspectorView: the draft rows' poll.
#include "app/inspector/InspectorView.h"

bool InspectorView::draftOffersPoll() const
{
    return !m_allDay && m_model && !m_model->edit();
}

void InspectorView::draftPoll()
{
    if (!m_model)
        return;
    const QString typed = m_reading.title(m_title).trimmed();
    const std::optional<QString> title = typed.isEmpty() ? std::nullopt : std::optional(typed);
    QPointer<CalendarModel> model(m_model);
    // The draft goes only once the poll is confirmed.
    m_model->askPoll(title, QList<Span> { Span { m_start, m_end } }, QList<EventRef> {}, std::nullopt, [model] {
        if (model)
            model->closeSelection();
    });
}
