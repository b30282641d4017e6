#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <exception>

/// A request that got no HTTP answer: the transport's own failure, with a
/// code that says what went wrong on the way.
class NetworkError : public std::exception {
public:
    enum class Code {
        NotConnectedToInternet,
        NetworkConnectionLost,
        CannotConnectToHost,
        CannotFindHost,
        TimedOut,
        DNSLookupFailed,
        DataNotAllowed,
        InternationalRoamingOff,
        SecureConnectionFailed,
        /// Plain http to a host other than this computer: refused before sending.
        SecureConnectionRequired,
        Cancelled,
        BadURL,
        UnsupportedURL,
        BadServerResponse,
        TooManyRedirects,
        Unknown,
    };

    explicit NetworkError(Code code, QString detail = {});

    /// The failure of a reply that ended with `error` and no HTTP status.
    static NetworkError fromReply(QNetworkReply::NetworkError error, const QString& detail = {});

    /// Whether a reply's error means that no whole HTTP answer arrived: errors
    /// of the connection, the proxy and the protocol, and a request that Qt
    /// was not let send again after its connection closed, as opposed to those Qt
    /// derives from an HTTP status. Qt reports status 400 as the protocol error
    /// ProtocolInvalidOperationError, so that code with a status is an answer.
    static bool isSendFailure(QNetworkReply::NetworkError error, bool hasStatus);
    static Code codeOf(QNetworkReply::NetworkError error);

    Code code() const { return m_code; }
    /// Qt's own text, or what the transport adds; for logs.
    const QString& detail() const { return m_detail; }
    /// What the user is shown.
    QString errorDescription() const;

    const char* what() const noexcept override { return m_what.constData(); }

private:
    Code m_code;
    QString m_detail;
    QByteArray m_what;
};

QString toString(NetworkError::Code code);
