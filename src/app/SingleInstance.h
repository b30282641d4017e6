#pragma once

#include "platform/LaunchToken.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;
class QTimer;

/// One running instance per profile: the first launch listens on a local
/// socket named after the profile; a later launch of the same profile hands it
/// its links and files (in one message, or in several when they pass the
/// bound of one) and ends.
///
/// The socket lies in a folder of the user's own that no one else may change
/// (`privateFolder`): the user's runtime folder, or one made for it in the
/// user's cache folder where the system gives none, never a folder others
/// share. Where the folder's path is too long for a local socket's address,
/// the socket is still there, reached through a handle of the folder. Only
/// the same user may connect (the server's access option, checked again
/// against the peer's credentials where the system tells them), and a later
/// launch hands nothing over before it has checked that the listener runs as
/// this user too: otherwise it runs alone. A lock file around connecting or
/// listening keeps two launches at the same moment from both becoming first.
///
/// A message is a 4-byte big-endian length and then that many bytes: the
/// absolute URLs, one per line, in the order given; at most `maxMessage` bytes.
/// A peer that sends anything else (too long, not a URL, an option, a link of
/// another scheme) is dropped, and what it sent is ignored.
///
/// Behind the URLs comes a second part of the same form: the launcher's
/// tokens of the launch (`LaunchToken`), one "key=value" line each
/// ("startup-id", "activation-token"), at most `maxTokenPart` bytes. Where a
/// launch's items take several messages, each one's part says which of them
/// it is ("batch=<index>/<count>"): the instance gathers them and takes the
/// launch's items as one list, as a first launch takes its own, and goes on
/// with what came when the rest doesn't come within the time a peer gets for
/// its message. An instance of a version before it reads only the URLs and
/// closes; one that gets the URLs alone (from such a version) waits
/// `tokenWaitMs` for the second part and goes on without it. Unknown keys are
/// skipped; a token that is not one (`LaunchToken::checked`) is left out.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        /// This process listens now: it is the profile's instance.
        First,
        /// Another instance took the message: this process should end.
        Handed,
        /// Neither listening nor handing over worked; run alone.
        Alone,
    };

    static constexpr qsizetype maxMessage = 64 * 1024;
    static constexpr qsizetype maxTokenPart = 4 * 1024;
    static constexpr int tokenWaitMs = 200;
    /// The most messages one launch's items are handed over in.
    static constexpr int maxBatches = 256;

    /// Which of the messages of one launch's hand-over a message is: the
    /// `index`th (from 1) of `count`.
    struct Batch {
        int index = 1;
        int count = 1;

        bool operator==(const Batch&) const = default;
    };

    /// `folder` holds the socket and the lock file; `name` is the socket's name.
    SingleInstance(QString folder, QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// The socket name of the running profile: the profile name (or
    /// "default") and a short hash of the profile's support folder, so an
    /// instance run with another home stays apart.
    static QString profileSocketName();
    /// The folder for the socket: the user's runtime folder, or where the
    /// system gives none the user can trust, "tolva-runtime" in the user's
    /// cache folder, made owner-only.
    static QString runtimeFolder();
    /// Whether `folder` may hold the socket: a folder itself (not a link to
    /// one), owned by `user`, which neither its group nor others may write to.
    static bool privateFolder(const QString& folder, uid_t user);
    /// Whether the process at the other end of the connected local socket
    /// `descriptor` runs as `user` (for a connecting launch, the one that
    /// listens). False where the system doesn't tell.
    static bool peerIsUser(qintptr descriptor, uid_t user);

    /// Hands `items` to a running instance, with the launch's `token` (read
    /// by the caller before the application object exists), or becomes the
    /// instance.
    Role claim(const QList<QUrl>& items, const LaunchToken& token = {});

    /// The full path of the socket.
    QString socketPath() const;

    /// `items` in the order given, as messages within `maxMessage`; an item
    /// longer than a message is left out (and logged).
    static QList<QList<QUrl>> batches(const QList<QUrl>& items);

    /// The bytes of one message: the items, then the token part.
    static QByteArray encode(const QList<QUrl>& items, const LaunchToken& token = {});
    /// The same for one batch of a launch's hand-over.
    static QByteArray encode(const QList<QUrl>& items, const LaunchToken& token, Batch batch);
    /// The items of a message's body (without its length), or none when it is
    /// not a valid message.
    static std::optional<QList<QUrl>> decode(const QByteArray& body);
    /// The body of a message's token part (without its length).
    static QByteArray encodeToken(const LaunchToken& token);
    static QByteArray encodeToken(const LaunchToken& token, Batch batch);
    /// The tokens of a token part's body; what is not a token is left out.
    static LaunchToken decodeToken(const QByteArray& body);
    /// Which message of its launch's hand-over a token part's body says it
    /// is; a message of its own where it says nothing one can take.
    static Batch decodeBatch(const QByteArray& body);

Q_SIGNALS:
    /// Another launch handed these links and files over, with its launcher's
    /// tokens (empty when it sent none).
    void received(const QList<QUrl>& items, const LaunchToken& token);

private:
    void accept();
    void read(QLocalSocket* socket);
    /// The socket's message is whole: its items, with the token part's body
    /// (empty where it sent none).
    void finish(QLocalSocket* socket, const QByteArray& tokenPart);
    /// Takes one message's items, as a launch's list or a batch of one.
    void take(const QList<QUrl>& items, const LaunchToken& token, Batch batch);
    /// Hands on the launch's items gathered so far, if any.
    void handOn();
    enum class Sent {
        /// The running instance took the items.
        Handed,
        /// Nobody listens.
        NoOne,
        /// The listener is not this user's: nothing was sent.
        Refused,
    };
    Sent send(const QList<QUrl>& items, const LaunchToken& token);
    bool listen();
    /// What the socket is connected to and listened on: its path, or where
    /// that is longer than a local socket's address may be, the same socket
    /// reached through a handle of its folder. Empty where neither can be.
    QString address();

    QString m_folder;
    QString m_name;
    QString m_address;
    /// The socket's folder, open while its socket is reached through it.
    int m_folderHandle = -1;
    QLocalServer* m_server = nullptr;

    /// The batches of one launch's hand-over come in so far.
    struct Gathered {
        QList<QUrl> items;
        LaunchToken token;
        int count;
        /// The index of the batch that comes next.
        int next;
    };
    std::optional<Gathered> m_gathered;
    QTimer* m_gatherWait = nullptr;
};
