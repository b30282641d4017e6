#pragma once

#include "base/Clock.h"
#include "shared/EventStreamParser.h"
#include "shared/LiveNotice.h"

#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

/// Holds the server's live stream (server-sent events over one long GET)
/// open: asks its owner for the request before every attempt, turns "change"
/// events into notices, reports whether it is connected, and reconnects after
/// a growing wait until stopped.
///
/// The wait starts at 2 s and grows by 2.5 up to 60 s; it goes back to 2 s
/// only when the server says "hello". An answer 401, 403 or 404 makes the
/// next wait 300 s. The id of the last event that carried one is sent as
/// "Last-Event-ID". A line or event longer than 1 MiB drops the connection.
///
/// Lives on one thread and is used from it; callbacks run there one at a
/// time, in stream order.
class LiveStream : public QObject {
    Q_OBJECT

public:
    /// Gives the request for the next attempt, or none to end the stream
    /// until it is stopped and started again.
    using RequestSource = std::function<std::optional<QNetworkRequest>()>;
    using NoticeHandler = std::function<void(const LiveNotice&)>;
    /// Told true after each "hello", false after every attempt and at the end.
    using ConnectedHandler = std::function<void(bool)>;

    LiveStream(RequestSource request, NoticeHandler onNotice, ConnectedHandler onConnected = {},
        Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~LiveStream() override;

    /// Starts the connection loop unless one is held. Returns at once.
    void start();
    /// Ends the loop at once (one more not-connected report follows, unless
    /// the loop had already ended); with `forget`, the last event id is
    /// cleared so the next start reads from now.
    void stop(bool forget = false);
    /// Whether a loop is held: true from `start` until `stop`, also after a
    /// loop that ended because the request source gave nothing.
    bool running() const { return m_state != State::Idle; }
    /// Whether the loop ended because the request source gave nothing: it
    /// stays so until stopped and started again.
    bool ended() const { return m_state == State::Ended; }

    std::optional<QString> lastEventId() const { return m_lastEventId; }

    /// The notice in a "change" event's data, or none when it is not the
    /// expected JSON object.
    static std::optional<LiveNotice> notice(const QString& data);

    /// The HTTP client shared by every stream of this thread: no cookies,
    /// cache or credentials kept, no pipelining.
    static QNetworkAccessManager& network();

    static constexpr std::chrono::milliseconds kFirstWait { 2000 };
    static constexpr std::chrono::milliseconds kLongestWait { 60000 };
    static constexpr std::chrono::milliseconds kRefusedWait { 300000 };
    static constexpr std::chrono::milliseconds kIdleTimeout { 120000 };
    static constexpr std::chrono::milliseconds kLongestConnection { std::chrono::hours(24 * 7) };

private:
    enum class State { Idle, Connecting, Reading, Waiting, Ended };

    void attempt(quint64 generation);
    void onHeaders();
    void onReadyRead();
    void onFinished();
    void dropReply();
    void endAttempt();
    void sleepThenRetry();
    void endLoop();
    void report(bool connected);
    void dispatch(const ServerEvent& event);

    RequestSource m_request;
    NoticeHandler m_onNotice;
    ConnectedHandler m_onConnected;
    Clock& m_clock;

    State m_state = State::Idle;
    quint64 m_generation = 0;
    std::chrono::milliseconds m_wait = kFirstWait;
    std::optional<QString> m_lastEventId;
    QPointer<QNetworkReply> m_reply;
    std::optional<int> m_status;
    EventStreamParser m_parser;
    std::unique_ptr<ClockTimer> m_timer;
};
