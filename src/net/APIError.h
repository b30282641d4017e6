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
    };

    static APIError server(const QString& message) { return APIError(Kind::Server, message); }
    static APIError unauthorized() { return APIError(Kind::Unauthorized); }
    static APIError notOrvanta() { return APIError(Kind::NotOrvanta); }
    static APIError unreachable() { return APIError(Kind::Unreachable); }
    static APIError googleLapsed() { return APIError(Kind::GoogleLapsed); }

    Kind kind() const { return m_kind; }
    /// The message a `Server` failure carries; empty for the other kinds.
    const QString& message() const { return m_message; }
    /// What the user is shown.
    QString errorDescription() const;

    const char* what() const noexcept override { return m_what.constData(); }

    bool operator==(const APIError& other) const { return m_kind == other.m_kind && m_message == other.m_message; }

private:
    explicit APIError(Kind kind, QString message = {});

    Kind m_kind;
    QString m_message;
    QByteArray m_what;
};
