// PollListSection: the account's polls as the server lists them.
#include "model/polls/PollListSection.h"

#include "model/core/Tried.h"

#include <algorithm>

using namespace Qt::StringLiterals;

PollListSection::PollListSection(CalendarModel& core)
    : ModelSection(core)
{
    followRefresh({}, [this](ServerScope begun, AdminAPI api) { return readPolls(std::move(begun), std::move(api)); });
}

QCoro::Task<void> PollListSection::readPolls(ServerScope begun, AdminAPI api)
{
    // A failed read keeps the polls held.
    QCoro::Task<std::optional<QList<Poll>>> reading = begun.run(orNone(api.polls()));
    // An empty list that was read successfully still counts as an answer and clears the polls.
    const std::optional<QList<Poll>> polls = co_await std::move(reading);
    if (polls)
        setPolls(*polls);
}

void PollListSection::setPolls(const QList<Poll>& polls)
{
    store(m_polls, polls, ModelField::Polls);
}

void PollListSection::replacePoll(const Poll& poll)
{
    // Works on a copy so that the change goes through setPolls and is tracked. With polls 1, 2, 3
    // held, a new 2 keeps second place and a 4 goes last.
    QList<Poll> polls = m_polls;
    const auto same = std::find_if(polls.begin(), polls.end(), [&](const Poll& p) { return p.id == poll.id; });
    if (same != polls.end())
        *same = poll;
    else
        polls.append(poll);
    setPolls(polls);
}

QList<Poll> PollListSection::of(const Structure& structure) const
{
    QList<Poll> found;
    // Compares the booking type's id only, so a structure with an outdated name still finds its
    // polls, in list order.
    for (const Poll& poll : m_polls)
        if (poll.bookingType.id == structure.id && poll.status != u"booked"_s)
            found.append(poll);
    return found;
}
