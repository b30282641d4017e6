#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/ModelTask.h"
#include "records/CalendarEvent.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <optional>
#include <utility>

/// Working from the kept answers while the server is away: the launch's
/// showing of the kept answers before the first load, with the read of the
/// kept events begun at start-up, which fills the calendars, structures,
/// polls and events from the kept copy; the year of events read ahead into
/// the kept answers; and, while offline, the watch for the server, whose
/// first answer reloads and sends the queued edits. Whether the server can
/// be reached is the gate's (`ReachSection`).
///
/// The section holds the watch itself (`reachRetry`), which a change of
/// connection cancels (`stopWatch`).
class OfflineStartSection final : private ModelSection {
public:
    explicit OfflineStartSection(CalendarModel& core, ReachSection& reach, CalendarsSection& calendars,
        StructuresSection& structures, EditQueueSection& editQueue, PollsSection& polls);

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

    std::optional<KeptAhead> m_keptAhead;
    // The `showKept` waiting for the read begun at start-up, and that read.
    std::coroutine_handle<> m_keptWaiter;
    QFuture<QList<CalendarEvent>> m_keptWaitFor;
    std::optional<ModelTask> m_reachRetry;

    // The sections below this one that it calls.
    ReachSection& m_reach;
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    EditQueueSection& m_editQueue;
    PollsSection& m_polls;
};
