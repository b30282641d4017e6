// AdminAPI: signing in, signing up and ending a session, at the server's
// root and outside the transport: these requests carry no key, and map
// statuses by rules of their own.

#include "net/AdminAPI.h"

#include "base/SlashText.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoroNetworkReply>

using namespace Qt::StringLiterals;

namespace {

// Replaces whatever a 404 to logIn says, since a missing sign-in path means the server keeps no
// accounts. auth does the same with the text below.
const QString kNoSignIn = u"This server has no accounts to sign in to. Use the admin key."_s;
const QString kNoSignUp = u"This server has no accounts to sign up for."_s;

// What came back from one exchange. Status 0 stands for a reply that ended without an HTTP status.
struct Answer {
    int status = 0;
    QByteArray bytes;

    // 204 counts as success; 302, 404 and the 0 of a missing status don't.
    bool success() const { return status >= 200 && status <= 299; }
};

// The address of `path` under the origin's own path.
QUrl rootUrl(const QUrl& at, const QString& path)
{
    // Starts from a copy, so scheme, host and port stay. An origin with the path "/app" and
    // "auth/login" gives "/app/auth/login"; with an empty path it gives "/auth/login".
    QUrl url = at;
    url.setPath(trimmedSlashes(at.path(), SlashEnds::End) + u'/' + path);
    // A query or fragment on the origin would otherwise be carried into each request. googleSignup
    // sets its own query after this.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

// Sends one request; a failure on the way is thrown unmapped.
QCoro::Task<Answer> exchange(QNetworkRequest request, QByteArray method, std::optional<QByteArray> body)
{
    // Checks the very address that is about to be used, and has to stay ahead of sendOnce.
    AdminAPI::requireSafeTarget(request.url());
    QNetworkReply* reply = AdminAPI::sendOnce(request, method, body);
    co_await reply;
    // All that is needed is copied out of the reply here, before deleteLater gives it up.
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Reading a closed device only gives a warning and no bytes, so a reply that isn't open reads
    // as empty straight away.
    const QByteArray bytes = reply->isOpen() ? reply->readAll() : QByteArray();
    reply->deleteLater();
    // Qt reports an error for statuses such as 404 too, so the status is looked at first: with
    // one, the server did answer, and the caller judges it. Without one, a send failure is thrown,
    // and anything else comes back as status 0, which success() rejects.
    if (!status.isValid() && NetworkError::isSendFailure(error, false))
        throw NetworkError::fromReply(error, errorText);
    co_return Answer { status.isValid() ? status.toInt() : 0, bytes };
}

QNetworkRequest postRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    // Manual keeps the access manager's cookie jar out both ways: no stored cookie is added to the
    // request, and none from the answer is kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    return request;
}

QByteArray jsonBytes(const QJsonObject& body)
{
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The server's message, or the status it answered with.
[[noreturn]] void failWith(const Answer& answer)
{
    // The server's own words win. Without them a 502 reads as "The server answered 502."; both
    // forms keep the status for the caller.
    if (const std::optional<QString> message = AdminAPI::errorMessage(answer.bytes))
        throw APIError::server(*message, answer.status);
    throw APIError::server(u"The server answered %1."_s.arg(answer.status), answer.status);
}

// The text under `key` of an object answer, when it is one; other values read
// as none, never as another type.
std::optional<QString> textOf(const json::Object& object, QLatin1StringView key)
{
    return object.with(key, [](const json::Value& value) {
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    });
}

// The session key of a sign-in answer {"token": text}. Invalid JSON fails as
// corrupted data; JSON without a token is no sign-in answer.
QString tokenOf(const json::Document& document)
{
    // The root is checked before it is opened as an object. [] fails here, while {} and {"token":
    // 7} fail at the second check, all with the same error.
    const json::Value root = document.root();
    if (!root.isObject())
        throw APIError::notOrvanta();
    const std::optional<QString> token = textOf(json::Object(root), "token"_L1);
    if (!token)
        throw APIError::notOrvanta();
    return *token;
}

} // namespace

// The shared POST behind signUp, verify, resendVerification and finishGoogleSignup. It returns the
// answer's object, or an empty one when there is none to read.
QCoro::Task<QJsonObject> AdminAPI::auth(QUrl at, QString path, QJsonObject body)
{
    QCoro::Task<Answer> exchanging = exchange(postRequest(rootUrl(at, path)), "POST", jsonBytes(body));
    const Answer answer = co_await std::move(exchanging);
    // Comes before the general check, which would otherwise show the server's own 404 text.
    if (answer.status == 404)
        throw APIError::server(kNoSignUp);
    if (!answer.success())
        failWith(answer);
    // Signing up and resending read nothing back: an answer that is no JSON
    // object reads as empty, and a call that needs a key fails on it.
    try {
        // Only decoding errors are swallowed here. For verify and finishGoogleSignup the empty
        // object then makes tokenOf throw, so a success without a token isn't taken for a sign-in.
        const json::Document document(answer.bytes);
        if (document.root().isObject())
            co_return document.root().toObject();
    } catch (const json::DecodeError&) {
    }
    co_return QJsonObject();
}

// Goes to exchange directly instead of through auth: its 404 has another message, and invalid JSON
// has to fail as such rather than read as an empty object.
QCoro::Task<QString> AdminAPI::logIn(QUrl at, QString login, QString password)
{
    const QJsonObject body { { u"login"_s, login }, { u"password"_s, password }, { u"app"_s, true } };
    QCoro::Task<Answer> exchanging = exchange(postRequest(rootUrl(at, u"auth/login"_s)), "POST", jsonBytes(body));
    const Answer answer = co_await std::move(exchanging);
    if (answer.status == 404)
        throw APIError::server(kNoSignIn);
    if (!answer.success())
        failWith(answer);
    // A DecodeError from here passes on to the caller.
    const json::Document document(answer.bytes);
    co_return tokenOf(document);
}

QCoro::Task<void> AdminAPI::signUp(QUrl at, QString invite, QString username, QString email, QString password)
{
    const QJsonObject body { { u"invite"_s, invite }, { u"username"_s, username }, { u"email"_s, email },
        { u"password"_s, password } };
    // The answer's content is dropped, but the await is still needed for a refusal to reach the
    // caller.
    QCoro::Task<QJsonObject> sending = auth(at, u"auth/signup"_s, body);
    co_await std::move(sending);
}

QCoro::Task<QString> AdminAPI::verify(QUrl at, QString login, QString code)
{
    const QJsonObject body { { u"login"_s, login }, { u"code"_s, code }, { u"app"_s, true } };
    QCoro::Task<QJsonObject> sending = auth(at, u"auth/verify"_s, body);
    const QJsonObject answer = co_await std::move(sending);
    // auth returns a Qt object, so it is wrapped as a document again for tokenOf.
    co_return tokenOf(json::Document::fromQt(answer));
}

QCoro::Task<void> AdminAPI::resendVerification(QUrl at, QString login)
{
    const QJsonObject body { { u"login"_s, login } };
    QCoro::Task<QJsonObject> sending = auth(at, u"auth/resend"_s, body);
    co_await std::move(sending);
}

// Answers in three states: what the server says, or none when it can't be told. A failed request,
// invalid JSON, a root that is no object and a flag that is no boolean all give none. The status
// isn't looked at, only the body.
QCoro::Task<std::optional<bool>> AdminAPI::googleSignIn(QUrl at)
{
    // Declared outside the try block because the reading below needs it after the request is done.
    Answer answer;
    try {
        QCoro::Task<Answer> exchanging = exchange(QNetworkRequest(rootUrl(at, u"auth/status"_s)), "GET", std::nullopt);
        answer = co_await std::move(exchanging);
    } catch (...) {
        co_return std::nullopt;
    }
    try {
        const json::Document document(answer.bytes);
        if (!document.root().isObject())
            co_return std::nullopt;
        const json::Object object(document.root());
        const auto flagOf
            = [](const json::Value& flag) { return flag.isBool() ? std::optional<bool>(flag.toBool()) : std::nullopt; };
        // A value such as "true" or 1 isn't taken as a flag.
        const std::optional<bool> flag = object.with("googleSignIn"_L1, flagOf);
        co_return flag;
    } catch (const json::DecodeError&) {
        co_return std::nullopt;
    }
}

// Looks up the account details behind a token before the user picks a username; finishGoogleSignup
// then posts the same token to the same path.
QCoro::Task<AdminAPI::GoogleSignup> AdminAPI::googleSignup(QUrl at, QString token)
{
    QUrl url = rootUrl(at, u"auth/google/signup"_s);
    // Percent-encoding keeps signs such as & and + inside the value: "a+b" is sent as "a%2Bb".
    // StrictMode then takes the text as encoded already. This has to follow rootUrl, which clears
    // the query.
    url.setQuery(u"token="_s + QString::fromLatin1(QUrl::toPercentEncoding(token)), QUrl::StrictMode);
    QCoro::Task<Answer> exchanging = exchange(QNetworkRequest(url), "GET", std::nullopt);
    const Answer answer = co_await std::move(exchanging);
    // A success without an object, or without an email that is text, falls through to failWith as
    // well, so even a 200 can end in an error.
    if (answer.success()) {
        const json::Document document(answer.bytes);
        if (document.root().isObject()) {
            const json::Object object(document.root());
            // The email is the one field required. A name that isn't text is passed on as none, a
            // username as an empty string.
            if (std::optional<QString> email = textOf(object, "email"_L1))
                co_return GoogleSignup { std::move(*email), textOf(object, "name"_L1),
                    textOf(object, "username"_L1).value_or(QString()) };
        }
    }
    failWith(answer);
}

// Ends like verify, with the session key taken from auth's answer.
QCoro::Task<QString> AdminAPI::finishGoogleSignup(QUrl at, QString token, QString username)
{
    const QJsonObject body { { u"token"_s, token }, { u"username"_s, username }, { u"app"_s, true } };
    QCoro::Task<QJsonObject> sending = auth(at, u"auth/google/signup"_s, body);
    const QJsonObject answer = co_await std::move(sending);
    co_return tokenOf(json::Document::fromQt(answer));
}

QCoro::Task<void> AdminAPI::endSession() const
{
    const AdminAPI self = *this;
    QNetworkRequest request(rootUrl(self.origin, u"auth/logout"_s));
    // With the jar kept out, the Cookie header set by hand below is the one that goes, and nothing
    // the answer sets is stored.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The key travels as a session cookie here, the one request in this group that uses a key at
    // all.
    request.setRawHeader("Cookie", "ov_admin=" + self.key.toUtf8());
    request.setRawHeader("Origin", trimmedSlashes(self.origin.toString()).toUtf8());
    try {
        QCoro::Task<Answer> exchanging = exchange(request, "POST", std::nullopt);
        // The status is dropped too, so a 500 passes as quietly as a lost connection, and the
        // caller can't tell whether the server ended the session.
        co_await std::move(exchanging);
    } catch (...) {
        // Signing out locally never waits on the server.
    }
}
