#include "app/SingleInstance.h"

#include "app/LaunchOptions.h"
#include "base/FileRead.h"
#include "shared/AppProfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcInstance, "com.tolva.app.instance", QtInfoMsg)

namespace {

constexpr int kConnectWaitMs = 1000;
constexpr int kWriteWaitMs = 3000;
// A peer gets this long to send its whole message.
constexpr int kPeerWaitMs = 5000;
constexpr qsizetype kLengthSize = 4;
/// A lock holds a process id, a program and a host name.
constexpr qint64 kMaxLockBytes = qint64(64) << 10;
// The longest path Qt names a local socket by: the address's room less its
// closing zero and one more.
constexpr qsizetype kMaxAddress = qsizetype(sizeof(sockaddr_un::sun_path)) - 2;

bool fitsAddress(const QString& path)
{
    return QFile::encodeName(path).size() <= kMaxAddress;
}

// Makes `folder` (and the folders above it) when it is missing, the folder
// itself for its owner alone.
void makeFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).path());
    ::mkdir(QFile::encodeName(path).constData(), S_IRWXU);
}

} // namespace

SingleInstance::SingleInstance(QString folder, QString name, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_name(std::move(name))
{
}

SingleInstance::~SingleInstance()
{
    // The listener takes its socket file away by its address, which may lead
    // through the folder's handle: the handle goes last.
    delete m_server;
    m_server = nullptr;
    if (m_folderHandle >= 0)
        ::close(m_folderHandle);
}

QString SingleInstance::profileSocketName()
{
    const QByteArray folderHash
        = QCryptographicHash::hash(AppProfile::supportFolder().toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return u"tolva-"_s + AppProfile::name().value_or(u"default"_s) + u'-' + QString::fromLatin1(folderHash);
}

QString SingleInstance::runtimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && privateFolder(runtime, ::getuid()))
        return runtime;
    // No runtime folder (no session set one, and Qt's own under the
    // temporary folder is missing or not this user's): a folder of the
    // user's own, where nobody else can put a socket of the same name.
    const QString own
        = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).filePath(u"tolva-runtime"_s);
    makeFolder(own);
    return own;
}

bool SingleInstance::privateFolder(const QString& folder, uid_t user)
{
    if (folder.isEmpty())
        return false;
    // Without a trailing slash, which would follow a link.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    struct stat info { };
    if (::lstat(path.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == user && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool SingleInstance::peerIsUser(qintptr descriptor, uid_t user)
{
#ifdef Q_OS_LINUX
    ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof(credentials))
        return false;
    return credentials.uid == user;
#else
    // Where the system cannot tell, the socket's own permissions are the check.
    Q_UNUSED(descriptor);
    Q_UNUSED(user);
    return true;
#endif
}

QString SingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(m_name);
}

QString SingleInstance::address()
{
    const QString path = socketPath();
    if (fitsAddress(path))
        return path;
#ifdef Q_OS_LINUX
    // The folder's path leaves no room for the name in a local socket's
    // address: the socket is reached through a handle of the folder, which
    // gives the same socket in the same folder by a short path. The handle is
    // the folder itself, checked again as it is open, whatever was done to
    // the path since.
    if (m_folderHandle < 0) {
        const int handle = ::open(
            QFile::encodeName(QDir::cleanPath(m_folder)).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info { };
        if (handle >= 0
            && (::fstat(handle, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
                || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)) {
            ::close(handle);
            return {};
        }
        m_folderHandle = handle;
    }
    if (m_folderHandle >= 0) {
        const QString reached = u"/proc/self/fd/%1/"_s.arg(m_folderHandle) + m_name;
        if (fitsAddress(reached))
            return reached;
    }
#endif
    return {};
}

SingleInstance::Role SingleInstance::claim(const QList<QUrl>& items, const LaunchToken& token)
{
    makeFolder(m_folder);
    // A socket where another user can put one of the same name would hand
    // the links and the launch's tokens to whoever listens there.
    if (!privateFolder(m_folder, ::getuid())) {
        qCWarning(lcInstance) << m_folder << "is not this user's alone; running alone";
        return Role::Alone;
    }
    m_address = address();
    if (m_address.isEmpty()) {
        qCWarning(lcInstance) << "no local socket can be named" << socketPath() << "; running alone";
        return Role::Alone;
    }
    // The lock is read to tell a stale one: a pipe in its place would hold
    // the launch for good, a large file would be read whole. Without it,
    // two launches at once may both listen, which is better than none.
    const QString lockPath = socketPath() + u".lock"_s;
    QLockFile lock(lockPath);
    lock.setStaleLockTime(10000);
    if (const std::optional<QString> unfit = FileRead::unfitPlace(lockPath, kMaxLockBytes, FileRead::Links::Refuse))
        qCWarning(lcInstance).noquote() << "could not lock" << lockPath << u"("_s + *unfit + u"); going on"_s;
    else if (!lock.tryLock(5000))
        qCWarning(lcInstance) << "could not lock" << lock.fileName() << "; going on";

    switch (send(items, token)) {
    case Sent::Handed:
        return Role::Handed;
    case Sent::Refused:
        // Another user's socket stays as it is.
        return Role::Alone;
    case Sent::NoOne:
        break;
    }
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

SingleInstance::Sent SingleInstance::send(const QList<QUrl>& items, const LaunchToken& token)
{
    // Many items go over as many messages, each within the running
    // instance's bound, rather than as one it drops; each says which of them
    // it is, so the instance takes them as the one list they are.
    QList<QList<QUrl>> all = batches(items);
    if (all.size() > maxBatches) {
        qCWarning(lcInstance) << "left out" << all.size() - maxBatches
                              << "messages of items, more than are handed over";
        all.resize(maxBatches);
    }
    const int count = int(all.size());
    bool first = true;
    int index = 0;
    for (const QList<QUrl>& batch : std::as_const(all)) {
        ++index;
        QLocalSocket socket;
        socket.connectToServer(m_address);
        if (!socket.waitForConnected(kConnectWaitMs)) {
            if (first)
                return Sent::NoOne;
            qCWarning(lcInstance) << "the running instance went away;" << batch.size() << "items not handed over";
            return Sent::Handed;
        }
        // Nothing goes to a listener of another user.
        if (!peerIsUser(socket.socketDescriptor(), ::getuid())) {
            qCWarning(lcInstance) << "the socket" << socketPath() << "is held by another user; sent nothing";
            socket.abort();
            return first ? Sent::Refused : Sent::Handed;
        }
        // The first message brings the window forward: the token goes with it.
        socket.write(encode(batch, first ? token : LaunchToken {}, { index, count }));
        first = false;
        if (!socket.waitForBytesWritten(kWriteWaitMs) && socket.bytesToWrite() > 0)
            return Sent::NoOne;
        // The first instance closes after reading; waiting for that tells the
        // message arrived whole.
        socket.waitForDisconnected(kWriteWaitMs);
    }
    return Sent::Handed;
}

bool SingleInstance::listen()
{
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered under the lock: a socket file left there is stale.
    QLocalServer::removeServer(m_address);
    if (!server->listen(m_address)) {
        qCWarning(lcInstance) << "cannot listen on" << socketPath() << server->errorString();
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    m_gatherWait = new QTimer(this);
    m_gatherWait->setSingleShot(true);
    connect(m_gatherWait, &QTimer::timeout, this, [this] {
        qCWarning(lcInstance) << "the rest of a launch's items did not come; going on with what came";
        handOn();
    });
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsUser(socket->socketDescriptor(), ::getuid())) {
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
                finish(socket, QByteArray());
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
                    finish(socket, QByteArray());
            });
            return;
        }
    }
    const std::optional<QByteArray> body = takePart(socket, maxTokenPart, tooLong);
    if (tooLong) {
        qCWarning(lcInstance) << "ignored a token part of more than" << maxTokenPart << "bytes";
        finish(socket, QByteArray());
        return;
    }
    if (body)
        finish(socket, *body);
}

void SingleInstance::finish(QLocalSocket* socket, const QByteArray& tokenPart)
{
    if (socket->property("done").toBool())
        return;
    socket->setProperty("done", true);
    const QList<QUrl> items = socket->property("items").value<QList<QUrl>>();
    socket->disconnectFromServer();
    take(items, decodeToken(tokenPart), decodeBatch(tokenPart));
}

void SingleInstance::take(const QList<QUrl>& items, const LaunchToken& token, Batch batch)
{
    if (batch.index > 1) {
        // A later batch joins the ones before it, in order.
        if (!m_gathered || m_gathered->count != batch.count || m_gathered->next != batch.index) {
            qCWarning(lcInstance) << "ignored a batch of items of no launch's hand-over under way";
            return;
        }
        m_gathered->items += items;
        if (++m_gathered->next > m_gathered->count) {
            handOn();
            return;
        }
        // The wait is for the next batch: a long hand-over that keeps coming goes on.
        if (m_gatherWait)
            m_gatherWait->start(kPeerWaitMs);
        return;
    }
    // A new launch: one whose batches stopped coming goes on with what came.
    handOn();
    if (batch.count == 1) {
        Q_EMIT received(items, token);
        return;
    }
    m_gathered = Gathered { items, token, batch.count, 2 };
    if (m_gatherWait)
        m_gatherWait->start(kPeerWaitMs);
}

void SingleInstance::handOn()
{
    if (m_gatherWait)
        m_gatherWait->stop();
    if (!m_gathered)
        return;
    const Gathered gathered = std::move(*m_gathered);
    m_gathered.reset();
    Q_EMIT received(gathered.items, gathered.token);
}

QByteArray SingleInstance::encode(const QList<QUrl>& items, const LaunchToken& token)
{
    return encode(items, token, Batch {});
}

QByteArray SingleInstance::encode(const QList<QUrl>& items, const LaunchToken& token, Batch batch)
{
    QByteArray body;
    for (const QUrl& url : items) {
        if (!body.isEmpty())
            body.append('\n');
        body.append(url.toEncoded());
    }
    QByteArray message(kLengthSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), message.data());
    const QByteArray tokenBody = encodeToken(token, batch);
    QByteArray tokenHead(kLengthSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(tokenBody.size()), tokenHead.data());
    return message + body + tokenHead + tokenBody;
}

QByteArray SingleInstance::encodeToken(const LaunchToken& token)
{
    return encodeToken(token, Batch {});
}

QByteArray SingleInstance::encodeToken(const LaunchToken& token, Batch batch)
{
    QByteArray body;
    const QByteArray startupId = LaunchToken::checked(token.startupId);
    const QByteArray activationToken = LaunchToken::checked(token.activationToken);
    if (!startupId.isEmpty())
        body += "startup-id=" + startupId + '\n';
    if (!activationToken.isEmpty())
        body += "activation-token=" + activationToken + '\n';
    // A message that is all of its launch's items says nothing of batches,
    // as an earlier version's.
    if (batch.count > 1 && batch.count <= maxBatches && batch.index >= 1 && batch.index <= batch.count)
        body += "batch=" + QByteArray::number(batch.index) + '/' + QByteArray::number(batch.count) + '\n';
    return body;
}

SingleInstance::Batch SingleInstance::decodeBatch(const QByteArray& body)
{
    if (body.size() > maxTokenPart)
        return {};
    for (const QByteArray& line : body.split('\n')) {
        if (!line.startsWith("batch="))
            continue;
        const QList<QByteArray> numbers = line.mid(6).split('/');
        if (numbers.size() != 2)
            return {};
        // Plain decimal numbers, as written: no sign, space or leading zero.
        for (const QByteArray& number : numbers)
            if (number.isEmpty() || number.size() > 3 || number.startsWith('0')
                || !std::all_of(number.cbegin(), number.cend(), [](char c) { return c >= '0' && c <= '9'; }))
                return {};
        const Batch batch { numbers.at(0).toInt(), numbers.at(1).toInt() };
        if (batch.count > maxBatches || batch.index > batch.count)
            return {};
        return batch;
    }
    return {};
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
