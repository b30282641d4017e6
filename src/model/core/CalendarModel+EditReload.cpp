// CalendarModel: reading the view back after edits reached the server, once
// per burst of edits and once more a little later.
#include "model/core/CalendarModel.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/queue/EditQueueSection.h"

#include "model/core/ClockSleep.h"

#include <QPointer>

#include <utility>

using namespace std::chrono_literals;

namespace {

// The wait after the last call of a burst, and the wait before the second pass.
constexpr std::chrono::milliseconds kBurstWait = 400ms;
constexpr std::chrono::milliseconds kSecondPass = 3s;

} // namespace

QCoro::Task<void> CalendarModel::reloadAfterEdit(bool structures)
{
    QPointer<CalendarModel> self(this);
    m_editBurst.structures = m_editBurst.structures || structures;
    // The sender calls again once the queued edits have gone.
    if (!m_editQueue->queuedEdits().isEmpty())
        co_return;
    const int ticket = ++m_editBurst.count;
    ClockSleep burstWait(kBurstWait);
    co_await std::move(burstWait);
    if (!self || self->m_editBurst.count != ticket)
        co_return;
    const bool touched = std::exchange(self->m_editBurst.structures, false);
    self->workbench().setSnapshotKey(std::nullopt);
    QCoro::Task<void> firstPass = touched ? self->refreshStructures(true) : self->reloadView();
    co_await std::move(firstPass);
    if (!self)
        co_return;
    ClockSleep secondWait(kSecondPass);
    co_await std::move(secondWait);
    if (!self || self->m_editBurst.count != ticket || !self->m_editQueue->queuedEdits().isEmpty())
        co_return;
    QCoro::Task<void> secondPass = touched ? self->refreshStructures(true) : self->reloadView();
    co_await std::move(secondPass);
}
