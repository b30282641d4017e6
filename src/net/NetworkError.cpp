/*
 * Turns Qt's reply errors into the program's own smaller set of codes, and those codes into text
 * for the user and for logs. A failed reply is sorted by isSendFailure() into transport failure or
 * HTTP answer; fromReply() maps the error through codeOf() and builds the exception. The
 * constructor then joins toString() and errorDescription() into the text that what() returns.
 */
#include "net/NetworkError.h"

using namespace Qt::StringLiterals;

NetworkError::NetworkError(Code code, QString detail)
    : m_code(code)
    , m_detail(std::move(detail))
{
    // Built once and stored, because what() hands out a bare pointer that has to stay valid as
    // long as the exception. It comes after the code and detail are set, since errorDescription()
    // reads both. TimedOut gives "timedOut: The request timed out."; a detail passed with that
    // code shows only in detail().
    m_what = (toString(m_code) + u": "_s + errorDescription()).toUtf8();
}

NetworkError NetworkError::fromReply(QNetworkReply::NetworkError error, const QString& detail)
{
    return NetworkError(codeOf(error), detail);
}

// Proxy failures share the code of the matching direct failure, so the user gets the same message
// for both. DNSLookupFailed, InternationalRoamingOff, SecureConnectionRequired and BadURL are
// never returned here; they exist only where code constructs the error itself.
NetworkError::Code NetworkError::codeOf(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::ConnectionRefusedError:
    case E::ProxyConnectionRefusedError:
        return Code::CannotConnectToHost;
    case E::RemoteHostClosedError:
    case E::ProxyConnectionClosedError:
    // Qt's way of saying that the connection closed after the request went
    // out and that it may not send it again (see SingleSendBody).
    case E::ContentReSendError:
    case E::TemporaryNetworkFailureError:
        return Code::NetworkConnectionLost;
    case E::HostNotFoundError:
    case E::ProxyNotFoundError:
        return Code::CannotFindHost;
    case E::TimeoutError:
    case E::ProxyTimeoutError:
        return Code::TimedOut;
    // Also what Qt reports after abort() on the reply.
    case E::OperationCanceledError:
        return Code::Cancelled;
    case E::SslHandshakeFailedError:
        return Code::SecureConnectionFailed;
    case E::NetworkSessionFailedError:
        return Code::NotConnectedToInternet;
    case E::BackgroundRequestNotAllowedError:
        return Code::DataNotAllowed;
    case E::ProtocolUnknownError:
        return Code::UnsupportedURL;
    case E::TooManyRedirectsError:
        return Code::TooManyRedirects;
    case E::ProtocolInvalidOperationError:
    case E::ProtocolFailure:
        return Code::BadServerResponse;
    // Takes in the errors Qt derives from an HTTP status, its unknown errors and NoError. For
    // these the detail, when there is one, becomes the user's message.
    default:
        return Code::Unknown;
    }
}

bool NetworkError::isSendFailure(QNetworkReply::NetworkError error, bool hasStatus)
{
    // Has to come before the range test: this error's value is 302, which would otherwise count as
    // a protocol failure.
    if (hasStatus && error == QNetworkReply::ProtocolInvalidOperationError)
        return false;
    // Its value, 205, lies among the content errors that the ranges below leave out, so it is
    // named by itself.
    if (error == QNetworkReply::ContentReSendError)
        return true;
    const int code = int(error);
    // Qt numbers its errors in blocks: connection below 100, proxy from 101, content from 201,
    // protocol from 301, server from 401. So HostNotFoundError (3) is a send failure, while
    // ContentNotFoundError (203, from a 404) and InternalServerError (401, from a 500) are
    // answers. NoError (0) is outside both ranges.
    return (code >= 1 && code < 200) || (code >= 300 && code < 400);
}

QString NetworkError::errorDescription() const
{
    switch (m_code) {
    case Code::NotConnectedToInternet:
        return u"The internet connection appears to be offline."_s;
    case Code::NetworkConnectionLost:
        return u"The network connection was lost."_s;
    case Code::CannotConnectToHost:
        return u"Could not connect to the server."_s;
    case Code::CannotFindHost:
        return u"A server with the specified hostname could not be found."_s;
    case Code::TimedOut:
        return u"The request timed out."_s;
    case Code::DNSLookupFailed:
        return u"The server’s name could not be looked up."_s;
    case Code::DataNotAllowed:
        return u"The network doesn’t allow data right now."_s;
    case Code::InternationalRoamingOff:
        return u"International roaming is off."_s;
    case Code::SecureConnectionFailed:
        return u"A secure connection to the server could not be made."_s;
    case Code::SecureConnectionRequired:
        // No fixed text stands in here, so whoever raises this code must pass a detail fit to show
        // the user; an empty one gives an empty message.
        return m_detail;
    case Code::Cancelled:
        return u"The request was cancelled."_s;
    case Code::BadURL:
        return u"The server address isn’t a valid URL."_s;
    case Code::UnsupportedURL:
        return u"The server address isn’t supported."_s;
    case Code::BadServerResponse:
        return u"The server sent an answer that couldn’t be read."_s;
    case Code::TooManyRedirects:
        return u"The server redirected too many times."_s;
    case Code::Unknown:
        break;
    }
    return m_detail.isEmpty() ? u"A network error occurred."_s : m_detail;
}

QString toString(NetworkError::Code code)
{
    using C = NetworkError::Code;
    // No default label, so that a compiler with switch warnings on can point out a newly added
    // code that has no name yet.
    switch (code) {
    case C::NotConnectedToInternet:
        return u"notConnectedToInternet"_s;
    case C::NetworkConnectionLost:
        return u"networkConnectionLost"_s;
    case C::CannotConnectToHost:
        return u"cannotConnectToHost"_s;
    case C::CannotFindHost:
        return u"cannotFindHost"_s;
    case C::TimedOut:
        return u"timedOut"_s;
    case C::DNSLookupFailed:
        return u"dnsLookupFailed"_s;
    case C::DataNotAllowed:
        return u"dataNotAllowed"_s;
    case C::InternationalRoamingOff:
        return u"internationalRoamingOff"_s;
    case C::SecureConnectionFailed:
        return u"secureConnectionFailed"_s;
    case C::SecureConnectionRequired:
        return u"secureConnectionRequired"_s;
    case C::Cancelled:
        return u"cancelled"_s;
    case C::BadURL:
        return u"badURL"_s;
    case C::UnsupportedURL:
        return u"unsupportedURL"_s;
    case C::BadServerResponse:
        return u"badServerResponse"_s;
    case C::TooManyRedirects:
        // Unlike the other names, this one is not simply the enumerator in lower camel case, which
        // matters when searching logs.
        return u"httpTooManyRedirects"_s;
    case C::Unknown:
        return u"unknown"_s;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return u"unknown"_s;
}
