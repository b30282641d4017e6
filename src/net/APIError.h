#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

/// The failures of a server call that callers report to the user.
class APIError : public std::exception {
public:
    enum class Kind {
        Server, ///< the server's own message
        Unauthorized,
        NotOrvanta,
        Unreachable,
        GoogleLapsed,
        OutsideCommand, ///< a write sent through a client that only reads
    };

    /// A failure with the server's message; `status` is the HTTP status of the
    /// answer that carried it, 0 when no answer did (a failure raised before
    /// sending, or one made of an answer that could not be used).
    static APIError server(const QString& message, int status = 0)
    {
        APIError error(Kind::Server, message);
        error.m_status = status;
        return error;
    }
    static APIError unauthorized() { return APIError(Kind::Unauthorized); }
    static APIError notOrvanta() { return APIError(Kind::NotOrvanta); }
    static APIError unreachable() { return APIError(Kind::Unreachable); }
    static APIError googleLapsed() { return APIError(Kind::GoogleLapsed); }
    /// A write through a scope's own client, which only reads: a fault of
    /// the code that sent it, never the server's. `request` names it.
    static APIError outsideCommand(const QString& request) { return APIError(Kind::OutsideCommand, request); }

    Kind kind() const { return m_kind; }
    /// The message a `Server` failure carries (for `OutsideCommand`, the
    /// request refused); empty for the other kinds.
    const QString& message() const { return m_message; }
    /// The HTTP status of a `Server` failure's answer; 0 when there was none.
    int status() const { return m_status; }
    /// What the user is shown.
    QString errorDescription() const;

    const char* what() const noexcept override { return m_what.constData(); }

    /// What the user is told decides equality; the status is detail.
    bool operator==(const APIError& other) const { return m_kind == other.m_kind && m_message == other.m_message; }

private:
    explicit APIError(Kind kind, QString message = {});

    Kind m_kind;
    QString m_message;
    int m_status = 0;
    QByteArray m_what;
};
