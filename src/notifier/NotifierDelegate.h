#pragma once

#include "notifier/NotifierServer.h"
#include "shared/LiveNotice.h"
#include "shared/SavedState.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;
class Defaults;
class LiveStream;
class NotificationCenter;
class QFileSystemWatcher;
class SleepWatch;

/// The notifier's work while the application is closed: it keeps its own
/// live stream to the saved server, posts the feed's new items as desktop
/// notifications, keeps the coming days' reminders scheduled, answers the
/// notifications' buttons straight to the server and opens the application
/// when a notification is clicked.
///
/// Reads, in short: at start the feed and then the reminders; when the
/// stream connects, the feed and the reminders 2 s later; a notice naming
/// "notifications" reads the feed, one naming "events" or "bookings" the
/// reminders 10 s later (a newer ask replaces a waiting or running read);
/// every 900 s while not connected, both.
///
/// Lives on the main thread; every member runs there.
class NotifierDelegate : public QObject {
    Q_OBJECT

public:
    /// What the delegate works with; the program keeps the defaults.
    struct Seams {
        /// The saved connection, read afresh for each piece of work.
        std::function<std::optional<NotifierServer>()> server = &NotifierServer::current;
        /// The desktop's notifications; `NotificationCenter::current()` when null.
        NotificationCenter* center = nullptr;
        /// `Clock::shared()` when null.
        Clock* clock = nullptr;
        /// The helper's own settings, where its marks of what was shown live.
        Defaults* defaults = nullptr;
        /// The application's settings of this profile, where its marks live.
        Defaults* appDefaults = nullptr;
        /// Files whose change may mean a connection was saved.
        QStringList watchedFiles;
        /// Opens a "tolva" link; `notifierlinks::open` when unset.
        std::function<void(const QUrl&)> openLink;
        /// Tells of sleep and waking; the system's when null.
        SleepWatch* sleep = nullptr;
    };

    static constexpr std::chrono::seconds kFallbackEvery { 900 };
    static constexpr std::chrono::seconds kAfterConnecting { 2 };
    static constexpr std::chrono::seconds kAfterNotice { 10 };
    /// How far ahead reminders are read: 15 days.
    static constexpr std::chrono::seconds kRemindersAhead { 1'296'000 };

    explicit NotifierDelegate(Seams seams, QObject* parent = nullptr);
    ~NotifierDelegate() override;

    /// Sets everything up: categories, permission, the stream, the fallback
    /// timer, sleep and wake, and the first reads.
    void start();

    /// One live notice.
    QCoro::Task<void> heard(LiveNotice notice);
    /// The stream's new state.
    QCoro::Task<void> connectedChanged(bool up);
    /// Reads the feed and posts what is new. Never fails.
    QCoro::Task<void> readFeed();
    /// Starts a reminders read `after` from now, dropping one that waits or runs.
    void readEvents(std::chrono::milliseconds after);
    /// The user's answer to a notification: a click opens the application at
    /// its day or item (with a link naming the server and account it was
    /// posted for, which the application checks), a button is sent to the
    /// server that sent it while the saved key there is still the account's
    /// it was posted for. A button of one that names no account only opens
    /// the application, as its click does.
    QCoro::Task<void> answered(QString action, QVariantMap userInfo);

    /// Follows the saved connection: starts the stream again when it ended
    /// for want of one and one is saved now; when another server or key is
    /// saved, or none, what the helper holds of the last one goes (its
    /// stream, its waiting reads, its reminders, the feed notifications it
    /// showed) and the next one is read.
    void connectionMayHaveChanged();
    /// The identity of a saved connection: its server and its key's
    /// fingerprint (never the key); empty for none.
    static QString identityOf(const std::optional<NotifierServer>& server);

    bool connected() const { return m_connected; }
    LiveStream* stream() const { return m_stream.get(); }

    /// The notice posted when an answer could not be sent.
    static QString failedTitle();
    static QString failedBody();

private:
    void armFallback();
    void fallbackFired();
    QCoro::Task<void> readFeedThenEvents(std::chrono::milliseconds after);
    QCoro::Task<void> readReminders(quint64 generation);
    QCoro::Task<void> tellNotSent();
    void takeLaterMark(const Account& account);
    /// Adds feed notifications that may be on screen for the followed connection.
    void keepShown(const QStringList& identifiers);
    /// The account of the saved connection: the user the application was
    /// told the key belongs to, else the key's identity.
    Account accountOf(const NotifierServer& server) const;
    NotificationCenter& center() const;
    Clock& clock() const;

    Seams m_seams;
    std::unique_ptr<LiveStream> m_stream;
    std::unique_ptr<ClockTimer> m_fallback;
    std::unique_ptr<ClockTimer> m_remindersWait;
    quint64 m_remindersGeneration = 0;
    /// Counts the changes of the followed connection: a read begun before
    /// one shows nothing.
    quint64 m_accountGeneration = 0;
    /// The identifiers of the feed notifications that may be on screen for
    /// the followed connection (every item of its lists read since it was
    /// followed), withdrawn when another connection is saved; the newest
    /// `kFeedShownKept` of them.
    QStringList m_feedShown;
    static constexpr qsizetype kFeedShownKept = 500;
    bool m_connected = false;
    /// The connection the stream and the reads follow (`identityOf`).
    QString m_following;
    QFileSystemWatcher* m_watcher = nullptr;
};
