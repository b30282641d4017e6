#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ServerScope.h"
#include "net/AdminAPI.h"
#include "records/Poll.h"
#include "records/Structure.h"

#include <QList>

#include <QCoroTask>

/// The account's polls as the server lists them (tracked as `Polls`): written
/// by the full load, read again on each refresh of the structures, and a poll
/// put in as a command's answer comes. It calls no section, so whoever reads
/// the structures again reads the polls without reaching the poll commands
/// and drafts, which are `PollsSection`'s.
class PollListSection final : private ModelSection {
public:
    explicit PollListSection(CalendarModel& core);

    /// The account's polls, as the server last listed them.
    QList<Poll> list() const { return m_polls; }
    void setPolls(const QList<Poll>& polls);
    /// Puts a poll into the list: replaces the one with its id, or appends it.
    void replacePoll(const Poll& poll);
    /// The structure's polls that are not booked.
    QList<Poll> of(const Structure& structure) const;

private:
    /// What a refresh of the structures reads again for this section (`followRefresh`).
    QCoro::Task<void> readPolls(ServerScope begun, AdminAPI api);

    QList<Poll> m_polls;
};
