/*
 * Keeps two jobs in step with the current connection by remembering the connection and the origin
 * they last ran with. Each job runs again only when its own value differs.
 */
#include "app/ConnectionTasks.h"

#include <utility>

namespace {

std::optional<QUrl> originOf(const std::optional<Connection>& connection)
{
    if (!connection)
        return std::nullopt;
    return connection->origin;
}

} // namespace

ConnectionTasks::ConnectionTasks(PollJob poll, UpdateJob update)
    : m_pollJob(std::move(poll))
    , m_updateJob(std::move(update))
{
}

ConnectionTasks::~ConnectionTasks()
{
    cancelTask(m_poll);
}

void ConnectionTasks::start(const std::optional<Connection>& connection)
{
    if (m_running) {
        update(connection);
        return;
    }
    m_running = true;
    m_connection = connection;
    m_origin = originOf(connection);
    ModelTask task;
    // The new task takes its place in m_poll before the job runs, so stop and the destructor
    // cancel the current poll.
    replaceTask(m_poll, task);
    if (m_pollJob)
        m_pollJob(m_connection, task);
    if (m_updateJob)
        m_updateJob(m_origin);
}

void ConnectionTasks::update(const std::optional<Connection>& connection)
{
    if (!m_running)
        return;
    if (connection != m_connection) {
        m_connection = connection;
        ModelTask task;
        replaceTask(m_poll, task);
        if (m_pollJob)
            m_pollJob(m_connection, task);
    }
    const std::optional<QUrl> origin = originOf(connection);
    // A new key for the same server stops here: the poll has restarted above, the update job is
    // left alone.
    if (origin != m_origin) {
        m_origin = origin;
        if (m_updateJob)
            m_updateJob(m_origin);
    }
}

void ConnectionTasks::stop()
{
    // The remembered connection stays, but start overwrites it without comparing.
    m_running = false;
    cancelTask(m_poll);
}
