/*
 * Answers HTTP requests for tests by taking over Qt's request handling and writing each response
 * to the socket by hand. handleRequest turns an incoming request into a Request, records and
 * announces it, lets replyFor choose a Reply, and then either holds that reply or passes it to
 * answer. Scripted failures come before the gate, and the gate before the routes. Sockets that
 * outlive their request sit in lists of QPointer, so a client that goes away leaves a null entry
 * instead of a dangling pointer. Call start before origin, since the port is zero until the server
 * listens.
 */
#include "fakeserver/FakeServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Looks up the enum's key by reflection and raises it to upper case, so Get becomes "GET", the
// form the route keys use. A value without a key gives an empty string.
QString methodName(QHttpServerRequest::Method method)
{
    const QMetaEnum meta = QMetaEnum::fromType<QHttpServerRequest::Method>();
    return QString::fromLatin1(meta.valueToKey(int(method))).toUpper();
}

} // namespace

bool FakeServer::Request::hasHeader(const QByteArray& name) const
{
    // Only the argument is lowered, because handleRequest has already stored the header names in
    // lower case. A Request built by hand must keep to that rule.
    const QByteArray lower = name.toLower();
    return std::any_of(headers.begin(), headers.end(), [&](const auto& header) { return header.first == lower; });
}

QByteArray FakeServer::Request::header(const QByteArray& name) const
{
    const QByteArray lower = name.toLower();
    // The first header of a name wins. A missing header and an empty one both give an empty array;
    // hasHeader tells them apart.
    for (const auto& header : headers) {
        if (header.first == lower)
            return header.second;
    }
    return {};
}

QMap<QString, QString> FakeServer::Request::query() const
{
    // The map keeps one value for a key, the last one sent: "a=1&a=2" gives "2" for "a".
    QMap<QString, QString> pairs;
    const QUrlQuery parsed(rawQuery);
    for (const auto& item : parsed.queryItems(QUrl::FullyDecoded))
        pairs.insert(item.first, item.second);
    return pairs;
}

// The body goes out as given, without being parsed, so a test can also send broken JSON.
FakeServer::Reply FakeServer::Reply::json(const QByteArray& body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return reply;
}

FakeServer::Reply FakeServer::Reply::empty(int status)
{
    Reply reply;
    reply.status = status;
    return reply;
}

FakeServer::Reply FakeServer::Reply::error(int status, const QString& message)
{
    const QJsonObject body { { u"error"_s, QJsonObject { { u"message"_s, message } } } };
    return json(QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

FakeServer::Reply FakeServer::Reply::text(int status, const QByteArray& body, const QByteArray& type)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), type));
    return reply;
}

FakeServer::Reply FakeServer::Reply::drop()
{
    Reply reply;
    reply.kind = Kind::Drop;
    return reply;
}

FakeServer::Reply FakeServer::Reply::close()
{
    Reply reply;
    reply.kind = Kind::Close;
    return reply;
}

FakeServer::Reply FakeServer::Reply::stream()
{
    Reply reply;
    reply.kind = Kind::Stream;
    return reply;
}

FakeServer::Reply FakeServer::Reply::hang()
{
    Reply reply;
    reply.kind = Kind::Hang;
    return reply;
}

FakeServer::Reply FakeServer::Reply::after(std::chrono::milliseconds wait) const
{
    // Works for every kind of reply, because answer looks at the delay before it looks at the
    // kind.
    Reply reply = *this;
    reply.delay = wait;
    return reply;
}

namespace {

// One clock for the whole process, shared by every server in it. A test that sets it must put it
// back, or later tests keep its time.
std::function<QDateTime()>& fakeClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QDateTime FakeServer::now()
{
    return fakeClock() ? fakeClock()().toUTC() : QDateTime::currentDateTimeUtc();
}

void FakeServer::setClock(std::function<QDateTime()> clock)
{
    fakeClock() = std::move(clock);
}

FakeServer::FakeServer(QObject* parent)
    : QAbstractHttpServer(parent)
{
}

FakeServer::~FakeServer()
{
    // Hanging clients get no answer on their own, so their connections are cut here; entries whose
    // socket is already deleted are null.
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_hanging)) {
        if (socket)
            socket->abort();
    }
}

bool FakeServer::start(quint16 port)
{
    // listen returns the port in use, which is how a request for port 0 learns the one it got, and
    // zero when it fails.
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QUrl FakeServer::origin() const
{
    return QUrl(u"http://127.0.0.1:%1"_s.arg(m_port));
}

QString FakeServer::adminPath(const QString& path)
{
    return u"/api/v1/admin/"_s + path;
}

void FakeServer::on(const QString& method, const QString& path, Handler handler)
{
    // The method is raised to upper case to match what methodName yields; failNextTo keeps its
    // method as given, so that one has to be passed in upper case.
    m_routes.insert({ method.toUpper(), path }, std::move(handler));
}

void FakeServer::on(const QString& method, const QString& path, const Reply& reply)
{
    on(method, path, [reply](const Request&) { return reply; });
}

void FakeServer::onAdmin(const QString& method, const QString& path, const Reply& reply)
{
    on(method, adminPath(path), reply);
}

void FakeServer::onAdmin(const QString& method, const QString& path, Handler handler)
{
    on(method, adminPath(path), std::move(handler));
}

void FakeServer::loadFixtures(const QString& folder)
{
    const QDir root(folder);
    QDirIterator it(folder, { u"*.json"_s, u"*.js"_s }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QString path = root.relativeFilePath(file);
        // These files are bodies for other routes, read by name when the catalogue is served, and
        // are no GET resources of their own.
        if (path.startsWith(u"answers/"_s))
            continue;
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        if (path.endsWith(u".json"_s)) {
            // The route is the relative path without its last five characters:
            // "google/calendars.json" becomes "google/calendars". Scripts keep their suffix.
            path.chop(int(qstrlen(".json")));
            onAdmin(u"GET"_s, path, Reply::json(in.readAll()));
        } else {
            onAdmin(u"GET"_s, path, Reply::text(200, in.readAll(), "application/javascript"));
        }
    }
}

void FakeServer::failNext(const Reply& reply, int times)
{
    // Replies queue up behind those already waiting: failNext(a) and then failNext(b, 2) gives a,
    // b, b. A count of zero or less adds nothing.
    for (int i = 0; i < times; ++i)
        m_nextFailures.append(reply);
}

void FakeServer::failNextTo(const QString& method, const QString& path, const Reply& reply, int times)
{
    for (int i = 0; i < times; ++i)
        m_pathFailures.append({ method, path, reply });
}

void FakeServer::failAll(const std::optional<Reply>& reply)
{
    m_failAll = reply;
}

QList<FakeServer::Request> FakeServer::requestsTo(const QString& path) const
{
    QList<Request> matching;
    for (const Request& request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

int FakeServer::hanging() const
{
    // Entries stay in the list after their client has gone, so the socket's state decides, and the
    // number falls when a client gives up.
    return int(std::count_if(m_hanging.begin(), m_hanging.end(), [](const QPointer<QTcpSocket>& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    }));
}

int FakeServer::writeStreams(const QByteArray& bytes)
{
    int written = 0;
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_streams)) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(bytes);
            // Pushes the bytes towards the client now instead of at the next turn of the event
            // loop.
            socket->flush();
            ++written;
        }
    }
    return written;
}

int FakeServer::notice(const QStringList& topics, const std::optional<QString>& origin, const QString& id)
{
    QJsonObject data { { u"topics"_s, QJsonArray::fromStringList(topics) } };
    if (origin)
        data.insert(u"origin"_s, *origin);
    // A notice for "polls" with id "7" becomes the lines "id: 7", "event: change" and "data:
    // {"topics":["polls"]}", then a blank line, which ends the event. Compact JSON keeps the data
    // on one line, as the format needs. An origin that is set but empty is still sent.
    QByteArray event;
    if (!id.isEmpty())
        event += "id: " + id.toUtf8() + "\n";
    event += "event: change\ndata: " + QJsonDocument(data).toJson(QJsonDocument::Compact) + "\n\n";
    return writeStreams(event);
}

void FakeServer::endStreams()
{
    // The list is emptied before the first socket is closed, so streams() is zero at once, while
    // the sockets may still be sending what was written.
    for (const QPointer<QTcpSocket>& socket : std::exchange(m_streams, {}))
        if (socket)
            socket->disconnectFromHost();
}

int FakeServer::streams() const
{
    return int(std::count_if(m_streams.begin(), m_streams.end(), [](const QPointer<QTcpSocket>& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    }));
}

bool FakeServer::handleRequest(const QHttpServerRequest& incoming, QTcpSocket* socket)
{
    Request request;
    request.method = methodName(incoming.method());
    const QUrl url = incoming.url();
    request.path = url.path(QUrl::FullyDecoded);
    // Kept beside the decoded path because decoding loses the segments: "a%2Fb" is one segment
    // here but reads as two in the decoded form.
    request.rawPath = url.path(QUrl::FullyEncoded);
    request.hasQuery = url.hasQuery();
    request.rawQuery = url.query(QUrl::FullyEncoded);
    for (const auto& header : incoming.headers())
        request.headers.append({ header.first.toLower(), header.second });
    request.body = incoming.body();
    // Recorded before a reply is chosen, so dropped, failed and hanging requests count too. A slot
    // connected directly to received can still script the answer to this same request.
    m_requests.append(request);
    Q_EMIT received(request);

    Reply reply = replyFor(request);
    // The server's delay is a lower bound, not an addition: with 200 ms set, a reply of 50 ms
    // waits 200 and one of 300 ms keeps its 300.
    if (reply.kind == Reply::Kind::Answer && reply.delay < m_answerDelay)
        reply.delay = m_answerDelay;
    // The reply has been worked out by now, so a handler's changes take effect in order of
    // arrival, whatever order the answers are released in. The reply's own delay starts only at
    // the release.
    if (int& times = m_toHold[request.path]; times > 0) {
        --times;
        m_held.append(Held { request.path, socket, reply });
        return true;
    }
    answer(socket, reply);
    return true;
}

void FakeServer::holdNext(const QString& path, int times)
{
    m_toHold[path] += times;
}

int FakeServer::held(const QString& path) const
{
    return int(std::count_if(
        m_held.begin(), m_held.end(), [&](const Held& held) { return path.isEmpty() || held.path == path; }));
}

int FakeServer::release(const QString& path)
{
    QList<Held> sending;
    // Taking an entry moves the next one to the same index, so the index advances only past
    // entries that stay. Sending waits until the list is settled.
    for (qsizetype i = 0; i < m_held.size();) {
        if (path.isEmpty() || m_held[i].path == path)
            sending.append(m_held.takeAt(i));
        else
            ++i;
    }
    for (const Held& held : sending)
        if (held.socket)
            answer(held.socket, held.reply);
    return int(sending.size());
}

void FakeServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket)
{
    answer(socket, Reply::error(404, u"Not found."_s));
}

FakeServer::Reply FakeServer::replyFor(const Request& request)
{
    // A request answered from this queue leaves the failures scripted for its path untouched for a
    // later one.
    if (!m_nextFailures.isEmpty())
        return m_nextFailures.takeFirst();
    for (qsizetype i = 0; i < m_pathFailures.size(); ++i) {
        const PathFailure& failure = m_pathFailures.at(i);
        if (failure.method == request.method
            && (failure.path == request.path || matches(failure.path, request.rawPath)))
            return m_pathFailures.takeAt(i).reply;
    }
    if (m_failAll)
        return *m_failAll;
    if (m_gate) {
        if (std::optional<Reply> refused = m_gate(request))
            return *refused;
    }
    const auto route = m_routes.constFind({ request.method, request.path });
    if (route != m_routes.constEnd())
        return (*route)(request);
    // Patterns are tried in the map's key order, not the order they were added. For "/a/b/c", the
    // pattern "/a/b/{id}" comes before "/a/{id}/c", because "b" sorts before "{".
    for (auto pattern = m_routes.constBegin(); pattern != m_routes.constEnd(); ++pattern) {
        if (pattern.key().first == request.method && matches(pattern.key().second, request.rawPath))
            return (*pattern)(request);
    }
    return Reply::error(404, u"Not found."_s);
}

bool FakeServer::matches(const QString& pattern, const QString& rawPath)
{
    if (!pattern.contains(u"{id}"_s))
        return false;
    const QStringList want = pattern.split(u'/');
    const QStringList have = rawPath.split(u'/');
    if (want.size() != have.size())
        return false;
    for (qsizetype i = 0; i < want.size(); ++i) {
        // "{id}" takes any segment but an empty one. Other segments are decoded one by one after
        // the split, so an escaped slash never adds a segment.
        if (want[i] == u"{id}"_s ? have[i].isEmpty() : want[i] != QUrl::fromPercentEncoding(have[i].toUtf8()))
            return false;
    }
    return true;
}

void FakeServer::answer(QTcpSocket* socket, const Reply& reply)
{
    QPointer<QTcpSocket> guarded(socket);
    if (reply.delay.count() > 0) {
        Reply now = reply;
        // Without this the second pass would start another timer instead of reaching the switch.
        // The guard covers a client that leaves during the wait.
        now.delay = {};
        QTimer::singleShot(reply.delay, this, [this, guarded, now] {
            if (guarded)
                answer(guarded, now);
        });
        return;
    }
    switch (reply.kind) {
    case Reply::Kind::Hang:
        m_hanging.append(guarded);
        return;
    case Reply::Kind::Stream:
        // There is no Content-Length, since the body runs until the connection closes. The first
        // event shows the client that the stream is open.
        socket->write("HTTP/1.1 200 Fake\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n\r\n"
                      "event: hello\ndata: {}\n\n");
        m_streams.append(guarded);
        return;
    case Reply::Kind::Drop:
        // After the server is done with this request's bytes.
        QTimer::singleShot(0, socket, [guarded] {
            if (guarded)
                guarded->abort();
        });
        return;
    case Reply::Kind::Close:
        QTimer::singleShot(0, socket, [guarded] {
            if (guarded)
                guarded->disconnectFromHost();
        });
        return;
    case Reply::Kind::Answer:
        break;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Fake\r\n";
    for (const auto& header : reply.headers)
        head += header.first + ": " + header.second + "\r\n";
    // The length is written even for an empty body, so the client knows where the answer ends. A
    // reply's own headers should not carry one as well.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    socket->write(head + reply.body);
}

QJsonObject bodyOf(const FakeServer::Request& request)
{
    // Broken JSON, an array and "{}" all give the same empty object.
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    return document.isObject() ? document.object() : QJsonObject();
}
