// CalendarModel: the poll drafted on the calendar before it exists on the server.
#include "model/CalendarModel.h"

void CalendarModel::setPollDraft(const std::optional<Poll>& draft)
{
    store(m_pollDraft, draft, Field::PollDraft);
    pollDraftChanged();
}

// A time that has begun can no longer be offered.
void CalendarModel::pollDraftChanged()
{
    if (!m_pollDraft) {
        m_pollDraftMark.reset();
        return;
    }
    const QDateTime now = Clock::shared().now();
    const auto started
        = [&](const Poll::Option& option) { return option.start <= now && !option.disabled.value_or(false); };
    if (std::none_of(m_pollDraft->options.cbegin(), m_pollDraft->options.cend(), started))
        return;
    Poll draft = *m_pollDraft;
    for (Poll::Option& option : draft.options)
        if (option.start <= now)
            option.disabled = true;
    setPollDraft(draft);
}

void CalendarModel::setQuickPollColors(const QHash<QString, RGB>& colors)
{
    store(m_quickPollColors, colors, Field::QuickPollColors);
}

void CalendarModel::setPollDraftWithin(const std::optional<Span>& within)
{
    store(m_pollDraftWithin, within, Field::PollDraftWithin);
}
