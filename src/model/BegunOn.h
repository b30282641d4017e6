#pragma once

#include "model/CalendarModel.h"
#include "net/Connection.h"

#include <QPointer>

#include <optional>

/// The model and the connection a command began with. After every await the
/// command asks `lost()`: once the model is gone, or its connection is another
/// one (sign-out included), what the command was doing belongs to a server
/// the model no longer shows, and it writes nothing more to the model: not to
/// its lists, undo history, settling copies or error. Edits it had queued stay
/// in that server's outbox.
class BegunOn {
public:
    explicit BegunOn(CalendarModel* model)
        : m_model(model)
        , m_connection(model ? model->connection() : std::nullopt)
    {
    }

    bool lost() const { return !m_model || m_model->connection() != m_connection; }
    /// The connection the command began with.
    const std::optional<Connection>& connection() const { return m_connection; }
    /// The model; valid while `lost()` is false.
    CalendarModel* model() const { return m_model; }
    CalendarModel* operator->() const { return m_model; }

private:
    QPointer<CalendarModel> m_model;
    std::optional<Connection> m_connection;
};
