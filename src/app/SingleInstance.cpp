#include "app/SingleInstance.h"

#include "app/LaunchOptions.h"
#include "shared/AppProfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <utility>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcInstance, "com.tolva.app.instance", QtInfoMsg)

namespace {

constexpr int kConnectWaitMs = 1000;
constexpr int kWriteWaitMs = 3000;
// A peer gets this long to send its whole message.
constexpr int kPeerWaitMs = 5000;
constexpr qsizetype kLengthSize = 4;

// Whether the peer of a connected local socket runs as this user. Where the
// system cannot tell, the socket's own permissions are the check.
bool sameUser(QLocalSocket* socket)
{
#ifdef Q_OS_LINUX
    ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace

SingleInstance::SingleInstance(QString folder, QString name, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_name(std::move(name))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::profileSocketName()
{
    const QByteArray folderHash
        = QCryptographicHash::hash(AppProfile::supportFolder().toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return u"tolva-"_s + AppProfile::name().value_or(u"default"_s) + u'-' + QString::fromLatin1(folderHash);
}

QString SingleInstance::runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QString SingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(m_name);
}

SingleInstance::Role SingleInstance::claim(const QList<QUrl>& items, const LaunchToken& token)
{
    QDir().mkpath(m_folder);
    QLockFile lock(socketPath() + u".lock"_s);
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        qCWarning(lcInstance) << "could not lock" << lock.fileName() << "; going on";

    if (send(items, token))
        return Role::Handed;
    return listen() ? Role::First : Role::Alone;
}

QList<QList<QUrl>> SingleInstance::batches(const QList<QUrl>& items)
{
    QList<QList<QUrl>> batches { {} };
    qsizetype size = 0;
    for (const QUrl& url : items) {
        const qsizetype length = url.toEncoded().size();
        if (length > maxMessage) {
            qCWarning(lcInstance) << "left out an item of" << length << "bytes, more than a message holds";
            continue;
        }
        const qsizetype grown = batches.last().isEmpty() ? length : size + 1 + length;
        if (grown > maxMessage) {
            batches.append(QList<QUrl> {});
            size = length;
        } else {
            size = grown;
        }
        batches.last().append(url);
    }
    return batches;
}

bool SingleInstance::send(const QList<QUrl>& items, const LaunchToken& token)
{
    // Many items go over as many messages, each within the running
    // instance's bound, rather than as one it drops.
    bool first = true;
    for (const QList<QUrl>& batch : batches(items)) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (!socket.waitForConnected(kConnectWaitMs)) {
            if (first)
                return false;
            qCWarning(lcInstance) << "the running instance went away;" << batch.size() << "items not handed over";
            return true;
        }
        // The first message brings the window forward: the token goes with it.
        socket.write(encode(batch, first ? token : LaunchToken {}));
        first = false;
        if (!socket.waitForBytesWritten(kWriteWaitMs) && socket.bytesToWrite() > 0)
            return false;
        // The first instance closes after reading; waiting for that tells the
        // message arrived whole.
        socket.waitForDisconnected(kWriteWaitMs);
    }
    return true;
}

bool SingleInstance::listen()
{
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered under the lock: a socket file left there is stale.
    QLocalServer::removeServer(socketPath());
    if (!server->listen(socketPath())) {
        qCWarning(lcInstance) << "cannot listen on" << socketPath() << server->errorString();
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!sameUser(socket)) {
            qCWarning(lcInstance) << "dropped a connection of another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [socket] {
            qCWarning(lcInstance) << "dropped a peer that did not finish its message";
            socket->abort();
        });
        timer->start(kPeerWaitMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // What it sent before closing still counts; links without their
            // token part go on without a token.
            read(socket);
            if (!socket->property("done").toBool() && socket->property("items").isValid())
                finish(socket, {});
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

namespace {

// The body of the part that begins the socket's unread bytes, once all of it
// has come; none while it is coming. Sets `tooLong` (and reads nothing) when
// its length passes `bound`.
std::optional<QByteArray> takePart(QLocalSocket* socket, qsizetype bound, bool& tooLong)
{
    tooLong = false;
    if (socket->bytesAvailable() < kLengthSize)
        return std::nullopt;
    const QByteArray head = socket->peek(kLengthSize);
    const quint32 length = qFromBigEndian<quint32>(head.constData());
    if (length > quint32(bound)) {
        tooLong = true;
        return std::nullopt;
    }
    if (socket->bytesAvailable() < kLengthSize + qint64(length))
        return std::nullopt;
    socket->read(kLengthSize);
    return socket->read(length);
}

} // namespace

void SingleInstance::read(QLocalSocket* socket)
{
    if (socket->property("done").toBool())
        return;
    bool tooLong = false;
    if (!socket->property("items").isValid()) {
        const std::optional<QByteArray> body = takePart(socket, maxMessage, tooLong);
        if (tooLong) {
            qCWarning(lcInstance) << "dropped a message of more than" << maxMessage << "bytes";
            socket->setProperty("done", true);
            socket->abort();
            return;
        }
        if (!body)
            return;
        const std::optional<QList<QUrl>> items = decode(*body);
        if (!items) {
            socket->setProperty("done", true);
            socket->disconnectFromServer();
            qCWarning(lcInstance) << "ignored a message that is no list of links and files";
            return;
        }
        socket->setProperty("items", QVariant::fromValue(*items));
        if (socket->bytesAvailable() == 0) {
            // A launch of an earlier version sends no token part: after a
            // moment the links go on without one.
            QTimer::singleShot(tokenWaitMs, socket, [this, socket] {
                if (socket->bytesAvailable() == 0)
                    finish(socket, {});
            });
            return;
        }
    }
    const std::optional<QByteArray> body = takePart(socket, maxTokenPart, tooLong);
    if (tooLong) {
        qCWarning(lcInstance) << "ignored a token part of more than" << maxTokenPart << "bytes";
        finish(socket, {});
        return;
    }
    if (body)
        finish(socket, decodeToken(*body));
}

void SingleInstance::finish(QLocalSocket* socket, const LaunchToken& token)
{
    if (socket->property("done").toBool())
        return;
    socket->setProperty("done", true);
    const QList<QUrl> items = socket->property("items").value<QList<QUrl>>();
    socket->disconnectFromServer();
    Q_EMIT received(items, token);
}

QByteArray SingleInstance::encode(const QList<QUrl>& items, const LaunchToken& token)
{
    QByteArray body;
    for (const QUrl& url : items) {
        if (!body.isEmpty())
            body.append('\n');
        body.append(url.toEncoded());
    }
    QByteArray message(kLengthSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), message.data());
    const QByteArray tokenBody = encodeToken(token);
    QByteArray tokenHead(kLengthSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(tokenBody.size()), tokenHead.data());
    return message + body + tokenHead + tokenBody;
}

QByteArray SingleInstance::encodeToken(const LaunchToken& token)
{
    QByteArray body;
    const QByteArray startupId = LaunchToken::checked(token.startupId);
    const QByteArray activationToken = LaunchToken::checked(token.activationToken);
    if (!startupId.isEmpty())
        body += "startup-id=" + startupId + '\n';
    if (!activationToken.isEmpty())
        body += "activation-token=" + activationToken + '\n';
    return body;
}

LaunchToken SingleInstance::decodeToken(const QByteArray& body)
{
    LaunchToken token;
    if (body.size() > maxTokenPart)
        return token;
    for (const QByteArray& line : body.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals);
        const QByteArray value = LaunchToken::checked(line.mid(equals + 1));
        if (key == "startup-id")
            token.startupId = value;
        else if (key == "activation-token")
            token.activationToken = value;
    }
    return token;
}

std::optional<QList<QUrl>> SingleInstance::decode(const QByteArray& body)
{
    if (body.size() > maxMessage) {
        qCWarning(lcInstance) << "dropped a message of" << body.size() << "bytes, more than" << maxMessage;
        return std::nullopt;
    }
    QList<QUrl> items;
    if (body.isEmpty())
        return items;
    for (const QByteArray& line : body.split('\n')) {
        // Encoded URLs are ASCII; anything else is not ours.
        for (const char c : line)
            if (uchar(c) < 0x21 || uchar(c) > 0x7e)
                return std::nullopt;
        if (line.startsWith('-'))
            return std::nullopt;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (!LaunchOptions::acceptable(url))
            return std::nullopt;
        items.append(url);
    }
    return items;
}
