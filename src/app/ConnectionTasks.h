#pragma once

#include "model/core/ModelTask.h"
#include "net/Connection.h"

#include <QUrl>

#include <functional>
#include <optional>

/// The two jobs tied to the connection while the window is open: the
/// notification poll, started again whenever the connection differs in any
/// field (server, key, session), and the update check, aimed again only when
/// the server's origin differs. Closing the window stops the poll; showing it
/// starts both again.
class ConnectionTasks {
public:
    /// Runs for a connection (none without one) until its task is cancelled.
    using PollJob = std::function<void(const std::optional<Connection>&, ModelTask)>;
    /// Aims the update checks at an origin (none: the default server).
    using UpdateJob = std::function<void(const std::optional<QUrl>&)>;

    ConnectionTasks(PollJob poll, UpdateJob update);
    ~ConnectionTasks();

    /// The window's content is shown with this connection.
    void start(const std::optional<Connection>& connection);
    /// The connection changed; nothing while stopped.
    void update(const std::optional<Connection>& connection);
    /// The window's content went away: the poll is cancelled.
    void stop();
    bool running() const { return m_running; }

private:
    PollJob m_pollJob;
    UpdateJob m_updateJob;
    bool m_running = false;
    std::optional<Connection> m_connection;
    std::optional<QUrl> m_origin;
    std::optional<ModelTask> m_poll;
};
