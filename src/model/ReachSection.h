#pragma once

#include "model/EditsGate.h"
#include "model/ModelChanges.h"
#include "model/ModelSection.h"
#include "model/ModelTask.h"
#include "records/CalendarEvent.h"

#include <QFuture>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <optional>
#include <utility>

/// The reach of the server: whether it can be reached and what follows from
/// it. The edits-off gate with its notes and the Google check; the launch's
/// showing of the kept answers before the first load, with the read of the
/// kept events begun at start-up; the year of events read ahead into the kept
/// answers; and, while offline, the watch for the server.
///
/// The gate stores nothing of its own: whether the server can be reached and
/// whether its Google link is in step live in the shared `ServerReach`; the
/// section passes their real changes on as the fields `Offline` and
/// `GoogleLapse` (`EditsGate`). The section holds the watch itself
/// (`reachRetry`), which a change of connection cancels (`stopWatch`).
class ReachSection final : private ModelSection {
public:
    explicit ReachSection(CalendarModel& core);
    /// Lets go of the shared reachability state's signals, which may outlive the model's members.
    ~ReachSection();

    // ===== Edits-off gate, its notes and the Google check (ReachSection.cpp) =====
    // Nothing changes on the server while it cannot be reached or while it
    // reports its Google link out of step.

    /// Whether the server is known to be unreachable: work that needs the
    /// server but changes nothing is skipped while it is.
    bool offline() const;
    /// Whether edits are off: while offline, or while Google is out of step.
    bool editsOff() const;
    /// The fields `editsOff` is made from; a view that reads it observes these.
    static const ModelChanges editsOffInputs;
    /// The gate every editing command passes first, before any effect: while
    /// edits are off it shows why and answers true, and the command returns at
    /// once (no local change, undo step, modal, queued edit, request or callback).
    bool editsRefused();
    /// Shows "Offline — changes are off until you’re back" as the toast.
    void offlineNote();
    /// Shows why edits are off: the offline note while offline, else the Google note.
    void editsOffNote();
    /// Asks the server whether its link with Google is out of step and keeps
    /// the answer in `ServerReach`; no request without a connection or while
    /// offline. Never fails: a failed request changes nothing.
    QCoro::Task<void> checkGoogle();
    /// Passes the real changes of the shared reachability state on as fields;
    /// the model calls it once, as it is made.
    void watchReach();

    // ===== Offline start-up and the watch for the server (ReachSection+Offline.cpp) =====

    /// Fills an empty model from the kept answers for `range`, before the
    /// first load asks the server. Never fails; nothing without kept overview.
    QCoro::Task<void> showKept(std::pair<QString, QString> range);
    /// Starts reading the kept copy's events of the load window on the
    /// thread pool (at start-up, while the window is built); `showKept`
    /// takes them when neither the window nor the kept copy has changed.
    void readKeptAhead();
    /// Forgets the read begun at start-up: once a load has gone past the
    /// kept copy, no later `showKept` takes it.
    void dropKeptAhead() { m_keptAhead.reset(); }
    /// Lets a `showKept` that waits for that read go on now, waiting for the
    /// read if need be: the window calls it before its first showing, so
    /// the kept events are in place for its first frame. Otherwise the wait
    /// ends when the read does.
    void settleKeptAhead();
    /// While offline, asks the server itself every 15 s; its first answer
    /// reloads and sends the queued edits. At most one watch.
    void watchForServer();
    /// The watch for the server while offline; at most one.
    const std::optional<ModelTask>& reachRetry() const { return m_reachRetry; }
    void setReachRetry(const std::optional<ModelTask>& task) { m_reachRetry = task; }
    /// Cancels the watch: the connection it watched for is gone.
    void stopWatch() { cancelTask(m_reachRetry); }
    /// Reads a year of events and live listings from the server into the
    /// kept answers, at most every 20 hours per server. Returns at once.
    /// `loaded` is the window (first day, day after the last) of the load
    /// that has just landed: its answers are kept already, so its days are
    /// not read again.
    void readYearAhead(const std::pair<QString, QString>& loaded);
    static constexpr std::chrono::seconds watchEvery { 15 };
    static constexpr std::chrono::seconds yearReadSpacing { 72000 };

private:
    QCoro::Task<void> watchLoop(ModelTask task);
    struct KeptAhead {
        QUrl origin;
        /// Whose kept copy was read (`AdminAPI::account`).
        QString account;
        std::pair<QString, QString> range;
        quint64 generation = 0;
        QFuture<QList<CalendarEvent>> events;
    };
    struct KeptAheadWait;
    void resumeKeptWaiter();

    EditsGate m_editsGate;
    QMetaObject::Connection m_offlineWatch;
    QMetaObject::Connection m_lapseWatch;
    std::optional<KeptAhead> m_keptAhead;
    // The `showKept` waiting for the read begun at start-up, and that read.
    std::coroutine_handle<> m_keptWaiter;
    QFuture<QList<CalendarEvent>> m_keptWaitFor;
    std::optional<ModelTask> m_reachRetry;
};

inline constexpr ModelChanges ReachSection::editsOffInputs { ModelField::Offline, ModelField::GoogleLapse };
