// EditQueueSection: sending the queue, passing failures and refused edits, and
// sending what is left when the application quits.
#include "model/core/FailureText.h"
#include "model/queue/EditQueueSection.h"

#include "model/core/CommandScope.h"

#include "model/core/CalendarModel.h"

#include "base/Perf.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "net/APIError.h"
#include "net/NetworkError.h"
#include "net/ServerReach.h"

#include <QCoroFuture>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

QString locationText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    if (value.isDouble())
        return QString::number(value.toDouble());
    return {};
}

bool sameSent(const QueuedEdit& a, const QueuedEdit& b)
{
    return a.ref == b.ref && a.remove == b.remove && a.start == b.start && a.title == b.title;
}

/// Sends one queued edit to the server of `api`: its deletion or its change.
QCoro::Task<void> sendEdit(AdminAPI api, QueuedEdit edit)
{
    if (edit.remove) {
        QCoro::Task<void> deleting = api.deleteEvent(edit.ref, edit.scope);
        co_await std::move(deleting);
        co_return;
    }
    // Places are the user's own: debug output only.
    if (edit.props.contains(u"location"_s))
        qCDebug(lcPerf).noquote() << u"location sent: "_s + edit.ref.eventId.left(8) + u" “"_s
                + locationText(edit.props.value(u"location"_s)) + u"”"_s;
    QCoro::Task<void> changing = api.changeEvent(
        edit.ref, edit.title, edit.start, edit.end, edit.recurrence, edit.props, edit.scope, edit.notify);
    co_await std::move(changing);
}

/// Whether a refusal of the server's is one that passes.
bool passingRefusal(const APIError& error)
{
    switch (error.kind()) {
    case APIError::Kind::Unreachable:
    case APIError::Kind::Unauthorized:
    case APIError::Kind::GoogleLapsed:
        return true;
    case APIError::Kind::Server:
    case APIError::Kind::NotOrvanta:
    case APIError::Kind::OutsideCommand:
        return false;
    }
    return false;
}

} // namespace

// ---- Sending ----

QCoro::Task<bool> EditQueueSection::sendQueued()
{
    QPointer<CalendarModel> self(&core());
    setEditFlush(std::nullopt);
    if (queuedEdits().isEmpty() || !core().connection())
        co_return false;
    const ServerScope begun = core().scope();

    // Sends run one after another, so two edits of one event in two batches
    // reach the server in queue order.
    while (const std::optional<QFuture<void>> earlier = self->editQueue().sendUnderWay()) {
        co_await *earlier;
        if (begun.ended())
            co_return false;
        // An earlier send met a passing failure: its retry sends these too.
        if (self->editQueue().retryArmed())
            co_return false;
    }
    EditQueue& queue = self->editQueue();
    if (queue.queuedEdits().isEmpty() || ServerReach::shared().googleLapse())
        co_return false;

    // The batch is sent as a command of the account: an edit out when the
    // user moves on still reaches its server, and the quit waits for it. Its
    // answer then is dropped, and the batch stays in the account's outbox.
    const CommandScope command(begun);
    const QList<QueuedEdit> batch = queue.queuedEdits();
    const std::shared_ptr<QPromise<void>> turn = queue.beginSend();
    struct TurnEnd {
        QPointer<CalendarModel> model;
        std::shared_ptr<QPromise<void>> turn;
        ~TurnEnd()
        {
            if (model)
                model->editQueue().endSend(turn);
            else
                turn->finish();
        }
    } turnEnd { self, turn };

    // The batch moves from one list to the other in one write of the outbox.
    queue.changeLists([&queue, &batch] {
        queue.setQueuedEdits({});
        queue.setSendingEdits(queue.sendingEdits() + batch);
    });
    int accepted = 0;
    for (qsizetype i = 0; i < batch.size(); ++i) {
        const QueuedEdit edit = batch.at(i);
        QCoro::Task<Tried<void>> sendingEdit = command.send(
            [edit](const AdminAPI& api) { return sendEdit(api, edit); }, { OnFailure::Handled, OnSwitch::Stop });
        QCoro::Task<std::optional<Tried<void>>> out = unlessEnded(std::move(sendingEdit));
        const std::optional<Tried<void>> sent = co_await std::move(out);
        // Another server's edits never reach this one's lists, settling or
        // error; the old server's outbox still holds the batch.
        if (!sent)
            co_return false;
        const std::exception_ptr failure = sent->cause();
        if (begun.ended())
            co_return false;
        EditQueue& lists = self->editQueue();
        QList<QueuedEdit> sending = lists.sendingEdits();

        if (!failure) {
            self->editQueue().settle(edit.ref);
            ++accepted;
            sending.removeIf([&](const QueuedEdit& other) { return sameSent(other, edit); });
            lists.setSendingEdits(sending);
            continue;
        }
        const QString reason = failureText(failure);
        if (worthRetrying(failure)) {
            const QList<QueuedEdit> rest = batch.mid(i);
            QSet<EventRef> restRefs;
            for (const QueuedEdit& waiting : rest)
                restRefs.insert(waiting.ref);
            sending.removeIf([&](const QueuedEdit& other) { return restRefs.contains(other.ref); });
            lists.changeLists([&lists, &sending, &rest] {
                lists.setSendingEdits(sending);
                lists.setQueuedEdits(rest + lists.queuedEdits());
            });
            Perf::note(
                u"outbox: "_s + QString::number(rest.size()) + u" edits kept to try again ("_s + reason + u")"_s);
            self->editQueue().armRetry();
            co_return accepted > 0;
        }
        sending.removeIf([&](const QueuedEdit& other) { return other.ref == edit.ref; });
        lists.changeLists([&lists, &sending, &edit] {
            lists.setSendingEdits(sending);
            lists.setStuckEdits(lists.stuckEdits() + QList<QueuedEdit> { edit });
        });
        self->setError(u"A change couldn’t be saved ("_s + reason + u"). It’s kept, not lost."_s);
        Perf::note(u"outbox: an edit refused, kept aside: "_s + reason);
    }
    co_return accepted > 0;
}

void EditQueueSection::armRetry()
{
    const ModelTask wait;
    setEditFlush(wait, true);
    after(retryWait, [this, wait] {
        if (wait.isCancelled())
            return;
        setEditFlush(std::nullopt);
        flushEdits();
    });
}

QCoro::Task<void> EditQueueSection::flushEdits()
{
    QPointer<CalendarModel> self(&core());
    QCoro::Task<bool> sending = sendQueued();
    const bool accepted = co_await std::move(sending);
    if (accepted && self) {
        QCoro::Task<void> reloading = self->reloadAfterEdit(true);
        co_await std::move(reloading);
    }
}

bool EditQueueSection::worthRetrying(const std::exception_ptr& failure)
{
    if (!failure)
        return false;
    if (thrownAs<NetworkError>(failure, [](const NetworkError&) { return true; }))
        return true;
    if (const std::optional<bool> passing = thrownAs<APIError>(failure, passingRefusal))
        return *passing;
    return AdminAPI::unreachable(failure);
}

// ---- Refused edits ----

void EditQueueSection::retryStuckEdits()
{
    if (stuckEdits().isEmpty())
        return;
    retryStuck();
    flushEdits();
}

void EditQueueSection::discardStuckEdits()
{
    if (!stuckEdits().isEmpty())
        setStuckEdits({});
}

// ---- Quitting ----

QCoro::Task<void> EditQueueSection::flushForQuit()
{
    sendPending();
    QCoro::Task<void> flushing = flushEdits();
    co_await std::move(flushing);
}

bool EditQueueSection::hasUnsentEdits() const
{
    return !queuedEdits().isEmpty() || pendingRepeat().has_value();
}
