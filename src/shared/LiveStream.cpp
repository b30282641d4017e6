#include "shared/LiveStream.h"

#include "base/Json.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcLive, "com.tolva.live", QtInfoMsg)

namespace {

// The stream sends its key itself; cookies from the server are never kept.
class NoCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

bool refusesStream(int status)
{
    return status == 401 || status == 403 || status == 404;
}

} // namespace

LiveStream::LiveStream(
    RequestSource request, NoticeHandler onNotice, ConnectedHandler onConnected, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_request(std::move(request))
    , m_onNotice(std::move(onNotice))
    , m_onConnected(std::move(onConnected))
    , m_clock(clock)
{
}

LiveStream::~LiveStream()
{
    dropReply();
}

QNetworkAccessManager& LiveStream::network()
{
    static QPointer<QNetworkAccessManager> shared;
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!shared) {
        shared = new QNetworkAccessManager(QCoreApplication::instance());
        shared->setCookieJar(new NoCookieJar(shared));
    }
    return *shared;
}

void LiveStream::start()
{
    if (m_state != State::Idle)
        return;
    m_state = State::Connecting;
    m_wait = kFirstWait;
    const quint64 generation = ++m_generation;
    QMetaObject::invokeMethod(
        this, [this, generation] { attempt(generation); }, Qt::QueuedConnection);
}

void LiveStream::stop(bool forget)
{
    if (forget)
        m_lastEventId.reset();
    if (m_state == State::Idle)
        return;
    const bool ended = m_state == State::Ended;
    m_state = State::Idle;
    ++m_generation;
    dropReply();
    m_timer.reset();
    // The stopped loop's last word: owners never keep believing they are live.
    if (!ended)
        QMetaObject::invokeMethod(
            this, [this] { report(false); }, Qt::QueuedConnection);
}

void LiveStream::attempt(quint64 generation)
{
    if (generation != m_generation)
        return;
    m_state = State::Connecting;
    std::optional<QNetworkRequest> request = m_request ? m_request() : std::nullopt;
    if (generation != m_generation)
        return;
    if (!request) {
        endLoop();
        return;
    }

    request->setRawHeader("Accept", "text/event-stream");
    if (m_lastEventId)
        request->setRawHeader("Last-Event-ID", m_lastEventId->toUtf8());
    request->setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request->setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request->setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
    request->setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The longest silence allowed between two pieces of data.
    if (request->transferTimeout() == 0)
        request->setTransferTimeout(int(kIdleTimeout.count()));

    m_parser.reset();
    m_status.reset();
    QNetworkReply* reply = network().get(*request);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &LiveStream::onHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &LiveStream::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &LiveStream::onFinished);

    // The longest life of one connection.
    QPointer<LiveStream> self(this);
    m_timer = m_clock.schedule(kLongestConnection, [self, generation] {
        QMetaObject::invokeMethod(
            self,
            [self, generation] {
                if (self && self->m_generation == generation && self->m_reply)
                    self->endAttempt();
            },
            Qt::QueuedConnection);
    });
}

void LiveStream::onHeaders()
{
    if (!m_reply || m_status)
        return;
    const QVariant attribute = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!attribute.isValid())
        return;
    const int status = attribute.toInt();
    if (status >= 300 && status < 400)
        return; // followed by the client; the final answer comes next
    m_status = status;
    // Only a 200 answer has a body worth reading. Any other ends the attempt
    // once it is over (`onFinished`), not here: Qt still has the answer's
    // own failure to hand the reply, and a reply aborted before that is
    // failed twice.
}

void LiveStream::onReadyRead()
{
    if (!m_reply)
        return;
    if (!m_status)
        onHeaders();
    if (!m_reply || m_status != 200)
        return;

    m_state = State::Reading;
    const QByteArray bytes = m_reply->readAll();
    const QList<ServerEvent> events = m_parser.feed(bytes);
    const quint64 generation = m_generation;
    QPointer<LiveStream> self(this);
    for (const ServerEvent& event : events) {
        dispatch(event);
        if (!self || generation != m_generation || !m_reply)
            return;
    }
    if (m_parser.overflowed()) {
        qCWarning(lcLive) << "Live stream line or event over" << EventStreamParser::kDefaultLimit
                          << "bytes; reconnecting";
        endAttempt();
    }
}

void LiveStream::onFinished()
{
    if (!m_reply)
        return;
    if (m_reply->bytesAvailable() > 0) {
        const quint64 generation = m_generation;
        QPointer<LiveStream> self(this);
        onReadyRead();
        if (!self || generation != m_generation || !m_reply)
            return;
    }
    if (!m_status)
        onHeaders();
    if (m_reply)
        endAttempt();
}

void LiveStream::dropReply()
{
    m_timer.reset();
    if (QNetworkReply* reply = m_reply.data()) {
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

void LiveStream::endAttempt()
{
    const std::optional<int> status = m_status;
    dropReply();
    const quint64 generation = m_generation;
    QPointer<LiveStream> self(this);
    if (status && refusesStream(*status)) {
        report(false);
        if (!self || generation != m_generation)
            return;
        m_wait = kRefusedWait;
    }
    report(false);
    if (!self || generation != m_generation)
        return;
    sleepThenRetry();
}

void LiveStream::sleepThenRetry()
{
    m_state = State::Waiting;
    const quint64 generation = m_generation;
    QPointer<LiveStream> self(this);
    m_timer = m_clock.schedule(m_wait, [self, generation] {
        // Queued, so that the timer is never destroyed while it fires.
        QMetaObject::invokeMethod(
            self,
            [self, generation] {
                if (!self || self->m_generation != generation)
                    return;
                self->m_wait = std::min(std::chrono::milliseconds(qint64(self->m_wait.count() * 2.5)), kLongestWait);
                self->attempt(generation);
            },
            Qt::QueuedConnection);
    });
}

void LiveStream::endLoop()
{
    m_state = State::Ended;
    dropReply();
    report(false);
}

void LiveStream::report(bool connected)
{
    if (m_onConnected)
        m_onConnected(connected);
}

void LiveStream::dispatch(const ServerEvent& event)
{
    if (event.id)
        m_lastEventId = event.id;
    if (event.type == u"hello"_s) {
        m_wait = kFirstWait;
        report(true);
    } else if (event.type == u"change"_s) {
        if (const std::optional<LiveNotice> notice = LiveStream::notice(event.data); notice && m_onNotice)
            m_onNotice(*notice);
    }
}

std::optional<LiveNotice> LiveStream::notice(const QString& data)
{
    // {"topics": [text, ...], "origin": text or null or missing}; anything
    // else is no notice.
    try {
        const json::Document document(data.toUtf8());
        const json::Value root = document.root();
        if (!root.isObject())
            return std::nullopt;
        const json::Object object(root);
        LiveNotice notice;
        for (const QString& topic : object.required<QList<QString>>("topics"_L1))
            notice.topics.insert(topic);
        notice.origin = object.optional<QString>("origin"_L1);
        return notice;
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}
