#pragma once

#include "model/ModelTask.h"
#include "net/AdminAPI.h"
#include "records/CalendarEvent.h"
#include "shared/LiveStream.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

/// How the model hears of the server's changes between loads: the live
/// stream with the topics it has heard and the change feed's loop and
/// cursor. The model owns one; its live, feed and offline commands work on it. Nothing
/// here is observed by views.
class LiveUpdates {
public:
    LiveUpdates() = default;
    LiveUpdates(const LiveUpdates&) = delete;
    LiveUpdates& operator=(const LiveUpdates&) = delete;

    // ---- Live stream ----

    /// The one live stream of the current connection, or none before the
    /// first start (and after a stop that forgets it).
    LiveStream* live() const { return m_live.get(); }
    void setLive(std::unique_ptr<LiveStream> live) { m_live = std::move(live); }
    /// Whether the live stream is connected.
    bool liveConnected() const { return m_liveConnected; }
    void setLiveConnected(bool connected) { m_liveConnected = connected; }
    /// Topics heard and not yet acted on.
    const QSet<QString>& liveTopics() const { return m_liveTopics; }
    void setLiveTopics(const QSet<QString>& topics) { m_liveTopics = topics; }
    /// The pending reading of heard topics; at most one.
    const std::optional<ModelTask>& liveWork() const { return m_liveWork; }
    void setLiveWork(const std::optional<ModelTask>& task) { m_liveWork = task; }
    /// Stops the stream, which is then not connected; with `forget`, drops it.
    void stopLive(bool forget);

    // ---- Change feed ----

    /// The feed's running loop; at most one.
    const std::optional<ModelTask>& feedTask() const { return m_feedTask; }
    void setFeedTask(const std::optional<ModelTask>& task) { m_feedTask = task; }
    /// The cursor of the last answer; none until the first answer of a connection.
    std::optional<qint64> feedCursor() const { return m_feedCursor; }
    void setFeedCursor(std::optional<qint64> cursor) { m_feedCursor = cursor; }
    /// The feed is not read before this instant.
    std::optional<QDateTime> feedOffUntil() const { return m_feedOffUntil; }
    void setFeedOffUntil(const std::optional<QDateTime>& until) { m_feedOffUntil = until; }
    /// When the last read of the feed began.
    std::optional<QDateTime> feedSyncedAt() const { return m_feedSyncedAt; }
    void setFeedSyncedAt(const std::optional<QDateTime>& at) { m_feedSyncedAt = at; }

    /// The loop's turn.
    static constexpr std::chrono::seconds feedEvery { 15 };
    /// How long the feed stays off after the server said it has none, and
    /// how long the loop stands back after a pass while the live stream is
    /// connected.
    static constexpr std::chrono::seconds feedQuiet { 300 };
    /// Whether the loop skips its turn at `now`: the live stream is connected
    /// and the last pass began less than 300 s before. Instants, not timer
    /// delays, so time asleep counts.
    bool feedTurnSkipped(const QDateTime& now) const;
    /// Whether the feed is off at `now` (an end equal to now no longer is).
    bool feedOff(const QDateTime& now) const;
    /// Switches the feed off for 300 s from `now`; the cursor stays.
    void switchFeedOff(const QDateTime& now);
    /// `events` with a feed answer spliced in by key (calendar id, "|",
    /// event id): events changed or gone leave, the answered ones follow the
    /// rest in the answer's order. Events without an event id always stay.
    /// One walk over `events`.
    static QList<CalendarEvent> splice(const QList<CalendarEvent>& events, const AdminAPI::ChangeFeed& answer);

    /// Stops following the old server when the connection changes: the
    /// feed's loop and the topic reader are cancelled, the feed's cursor and
    /// switch-off are forgotten, and the live stream is stopped and dropped
    /// with its heard topics. When the feed was last read stays.
    void reset();

private:
    std::unique_ptr<LiveStream> m_live;
    bool m_liveConnected = false;
    QSet<QString> m_liveTopics;
    std::optional<ModelTask> m_liveWork;
    std::optional<ModelTask> m_feedTask;
    std::optional<qint64> m_feedCursor;
    std::optional<QDateTime> m_feedOffUntil;
    std::optional<QDateTime> m_feedSyncedAt;
};
