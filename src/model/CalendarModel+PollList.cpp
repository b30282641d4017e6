// CalendarModel: the entries of the poll list.
#include "model/CalendarModel.h"
#include "model/PollsSection.h"

#include <algorithm>

// Swaps in the poll at the place of the one with the same id, so the order holds, and appends a
// new one.
void CalendarModel::replacePoll(const Poll& poll)
{
    QList<Poll> polls = m_polls->list();
    const auto same = std::find_if(polls.begin(), polls.end(), [&](const Poll& p) { return p.id == poll.id; });
    if (same != polls.end())
        *same = poll;
    else
        polls.append(poll);
    m_polls->setPolls(polls);
}
