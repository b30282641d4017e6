#pragma once

#include "model/core/CommandScope.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/StructureLayer.h"
#include "model/queue/EditQueue.h"
#include "model/queue/QueuedEdit.h"
#include "records/CalendarEvent.h"
#include "records/CalendarInfo.h"
#include "records/EventDetail.h"
#include "records/EventRef.h"
#include "records/Listings.h"
#include "records/RepeatScope.h"
#include "shared/SavedState.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

/// The edit queue's commands over its state (`EditQueue`): queueing event
/// edits and the edit wait, laying an edit over the loaded copies at once,
/// the placeholders of new events, sending the queue with its retry and its
/// refused edits, the settling copies and the layering of every list the
/// server sends, the outbox file, the held repeat change and the kept times
/// of events made all-day.
///
/// An edit shows at once on the model's copies and goes to the server after
/// the edit wait; until the server agrees, every list it sends is laid over
/// with the edits still on their way. The model empties the queue when the
/// connection changes (`EditQueue::reset`), after sending the held repeat
/// change to the server it belongs to.
class EditQueueSection final : public EditQueue, private ModelSection {
public:
    explicit EditQueueSection(CalendarModel& core, UndoSection& undoHistory, CalendarsSection& calendars);
    ~EditQueueSection();
    EditQueueSection(const EditQueueSection&) = delete;
    EditQueueSection& operator=(const EditQueueSection&) = delete;

    // ===== Queue, wait, local edits, placeholders (EditQueueSection.cpp) =====

    /// The queue is sent this long after the last edit.
    static constexpr std::chrono::milliseconds editWait { 1000 };
    /// Queues a change of an event: merged into the last queued edit when both
    /// are plain changes of the event with the same scope; restarts the edit wait.
    void queueChange(const EventRef& ref, const std::optional<QString>& title, const std::optional<QDateTime>& start,
        const std::optional<QDateTime>& end, const std::optional<QStringList>& recurrence,
        const QJsonObject& props = {}, std::optional<RepeatScope> scope = std::nullopt, bool notify = false);
    /// Queues a deletion, dropping the event's queued plain changes; restarts the edit wait.
    void queueDelete(const EventRef& ref, std::optional<RepeatScope> scope = std::nullopt);
    /// Shows `edit` on the loaded copies and queues it (`queueChange`, `queueDelete`).
    void queueEdit(const QueuedEdit& edit);
    /// Whether the server's copy of the event is about to change: an edit of it
    /// (by event id) is queued or being sent, or the held repeat change covers it.
    bool editsWaiting(const EventRef& ref) const;
    /// Changes (or with `remove`, removes) the loaded copies of the event and
    /// the listings that show it.
    void applyLocally(const EventRef& ref, bool remove = false, const std::function<void(CalendarEvent&)>& change = {},
        const std::function<void(Listings::Listing&)>& listing = {});
    /// Changes the other loaded occurrences of the edited occurrence's series
    /// that `scope` covers (`following`: from its current start on).
    void applyToSeries(
        const EventRef& ref, std::optional<RepeatScope> scope, const std::function<void(CalendarEvent&)>& change);
    /// How long a placeholder of a new event is kept at most.
    static constexpr std::chrono::seconds madeFor { 30 };
    /// Shows a new event at once as a placeholder; its local id.
    QUuid showMade(const QString& calendarId, const QString& title, const QDateTime& start, const QDateTime& end,
        const std::optional<QString>& colorId, bool allDay = false);
    using EditQueue::holdMade;
    /// Keeps the placeholder `id` for `madeFor` from now.
    void holdMade(const QUuid& id);
    /// Shows a placeholder listing on the first layer whose structure makes
    /// events named `title` in the availability calendar `calendar`.
    void showListing(const QString& calendar, const QString& title, const QDateTime& start, const QDateTime& end);
    /// The server made the placeholder's event: its mark goes, and a single
    /// event takes the server's ids and settles.
    void madeAs(const QUuid& id, const std::optional<EventRef>& ref, bool repeating = false);

    // ===== Sending the queue, refused edits, quitting (EditQueueSection+Sending.cpp) =====

    /// A passing failure is tried again this long after it.
    static constexpr std::chrono::milliseconds retryWait { 10'000 };
    /// Sends the queued edits, one request each, in queue order (after a send
    /// already under way); true when the server accepted at least one.
    QCoro::Task<bool> sendQueued();
    /// Sends the queue and reloads after accepted edits.
    QCoro::Task<void> flushEdits();
    /// Whether a failed send is worth trying again (the transport's own
    /// failures, an unreachable server, a refused sign-in, a Google lapse).
    static bool worthRetrying(const std::exception_ptr& failure);
    /// Puts the refused edits (`stuckEdits`, tracked as `StuckEdits`) at the
    /// front of the queue and sends it.
    void retryStuckEdits();
    /// Drops the refused edits for good.
    void discardStuckEdits();
    /// Queues a held repeat change and sends the queue now (quit, deactivation).
    QCoro::Task<void> flushForQuit();
    /// Whether edits are queued or a repeat change is held.
    bool hasUnsentEdits() const;

    // ===== Settling and layering (EditQueueSection+Layering.cpp) =====

    /// How long an accepted edit's copy is shown at most.
    static constexpr std::chrono::seconds settleFor { 20 };
    using EditQueue::settle;
    /// The server accepted an edit of the event: its current copy (none when
    /// gone) is shown until the server agrees, at most `settleFor`.
    void settle(const EventRef& ref);
    /// The server's events with the queued, sending and settling edits and the
    /// placeholders laid over them; prunes settling copies and placeholders.
    QList<CalendarEvent> layered(const QList<CalendarEvent>& server);
    /// One event's detail with its queued and sending changes laid over it.
    EventDetail layered(const EventDetail& detail, const EventRef& ref) const;
    /// Fresh layers with the model's own listings of edited events kept.
    QList<StructureLayer> keepingQueued(const QList<StructureLayer>& fresh) const;
    /// Lays one edit over a copy of a server event.
    static void apply(const QueuedEdit& edit, CalendarEvent& event, const QList<CalendarInfo>& calendars);
    /// The series an event id belongs to: its first non-empty part before "_".
    static QString seriesId(const QString& eventId);

    // ===== Outbox file (EditQueueSection+Outbox.cpp) =====

    /// Writes the three edit lists to the current account's outbox, or
    /// removes it when all are empty; only once the outbox has been read back.
    void saveOutbox();
    /// Reads the outbox back once per connection: stuck edits replace the
    /// stuck list, waiting ones go before the queue and are sent. The
    /// account's outboxes under former names (`SavedState::formerOutboxNames`)
    /// are its own: renamed when it has none, else read after it and removed
    /// once their edits are in its file.
    void restoreOutbox();
    /// The server has named the user of the key whose outbox `former` the
    /// lists were read from: the user's own outbox joins them (its stuck and
    /// waiting edits go first, and the waiting ones are sent), the lists go
    /// to the user's file and `former` is removed.
    void outboxRenamed(const QString& former);
    /// The current account's outbox file (creating the support folder); none
    /// without a connection.
    std::optional<QString> outboxFile() const;
    /// The outbox of `account` (`SavedState::outboxName`).
    static QString outboxName(const Account& account);
    /// Queues `edit` for the account of `command`, whose scope has ended: in
    /// the scope its account is shown in again, once its lists are read
    /// back; else in its outbox, after the edits that wait there, to be sent
    /// with them when the account is shown again (an outbox that can't be
    /// read keeps it for then).
    static void queueFor(const CommandScope& command, const QueuedEdit& edit);
    /// The outbox writer told how a write went (`OutboxReports::reported`):
    /// a failure is the model's error until a write goes through again (the
    /// writer tries it again meanwhile), so an edit is never lost unseen.
    void outboxWriteReported(const QString& path, const QString& failure);
    /// A change of connection: a failed write of the account before is
    /// neither this account's error nor cleared by its writes.
    void resetOutboxFailure();
    /// Whether the lists are on disk in the outbox they were read from (or
    /// none were read), once the writes asked for so far were tried: a quit
    /// that ends before they are loses them.
    bool outboxOnDisk();
    /// Tells again, as the model's error, that the lists could not be saved
    /// and that quitting now would lose them (a quit while they are not on
    /// disk); gives the text told.
    QString retellOutboxFailure();
    /// The error shown while an outbox can't be written for `failure` (the
    /// file system's words).
    static QString outboxFailureText(const QString& failure);

    // ===== Pending repeat changes, kept times (EditQueueSection+PendingRepeat.cpp, +KeptTimes.cpp) =====

    /// A held repeat change is queued this long after the last related edit.
    static constexpr std::chrono::milliseconds repeatHold { 3500 };
    /// Replaces the occurrences the held change covers by its shown copies.
    void layOutPending();
    /// Starts the hold anew: the held change is sent `repeatHold` from now.
    void holdPending();
    /// Takes the held change out and queues it as one edit on the current
    /// server; without a connection it is dropped (there is no server to send
    /// it to). A change of connection queues it on the old server first.
    void sendPending();
    /// The kept times of an event made all-day, placed on `day`.
    std::optional<std::pair<QDateTime, QDateTime>> keptTimes(
        const std::optional<QString>& eventId, const QDateTime& day) const;
    /// The kept lengths in seconds by event id.
    QHash<QString, double> keptLengths() const;
    /// Remembers a timed event's times under "keptTimes" before it becomes all-day.
    void keepTimes(const CalendarEvent& event);

private:
    void restartEditWait();
    void armRetry();
    /// An outbox that records another server, or couldn't be read for
    /// `failure` (a link, a pipe, a file too large or garbled), was moved to
    /// `aside`: the model's error says so, as nothing of it is sent.
    void reportSetAside(const QString& aside, const QString& failure = {});
    /// What `reportSetAside` tells.
    static QString setAsideText(const QString& aside, const QString& failure);

    // The sections below this one that it calls.
    UndoSection& m_undoHistory;
    CalendarsSection& m_calendars;
    /// The error shown for a failed outbox write, while it is failing.
    std::optional<QString> m_outboxFailure;
    QMetaObject::Connection m_outboxReports;
};
