#pragma once

#include "base/Json.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class QNetworkAccessManager;

/// The self-updater: asks the server in use which build of the application it
/// offers, and installs a newer one in place of the running install folder.
///
/// An install folder holds "bin/tolva", "bin/tolva-notifier", the libraries
/// and the identity file "identity.json" (id, version, build). A release is a
/// zip archive of such a folder, signed with the release key built into the
/// program. It is unpacked beside the install folder, checked, and swapped in
/// by a small shell script after the application has quit, which then starts
/// the new build.
///
/// Everything here runs on the main thread; the checking, hashing and
/// unpacking of a download run on a worker thread.
class AppUpdater : public QObject {
    Q_OBJECT

public:
    /// The build the server offers (its update manifest).
    struct Release {
        qint64 build = 0;
        QString version;
        std::optional<QString> notes;
        /// A page to install the build by hand from (opened in the browser).
        QUrl dmg;
        /// The signed archive of the install folder.
        QUrl zip;
        /// The archive's SHA-256 as hexadecimal text, either letter case.
        QString sha256;
        std::optional<qint64> size;
        /// Base64 of the archive's detached Ed25519 signature.
        std::optional<QString> signature;

        static Release decode(const json::Value& value);
        friend bool operator==(const Release&, const Release&) = default;
    };

    /// Whether an installation runs or failed.
    struct State {
        enum class Kind { Idle, Updating, Failed };
        Kind kind = Kind::Idle;
        /// The failure's text, for `Failed`.
        QString message;

        static State idle() { return {}; }
        static State updating() { return { Kind::Updating, {} }; }
        static State failed(const QString& message) { return { Kind::Failed, message }; }
        friend bool operator==(const State&, const State&) = default;
    };

    /// The updater's own failures; `platform` carries the system's text.
    class UpdateError : public std::exception {
    public:
        enum class Kind { Download, Checksum, Unpack, NotTolva, Signature, Insecure, NoQuit, Platform };

        static UpdateError download(qint64 status) { return UpdateError(Kind::Download, status, {}); }
        static UpdateError checksum() { return UpdateError(Kind::Checksum, 0, {}); }
        static UpdateError unpack() { return UpdateError(Kind::Unpack, 0, {}); }
        static UpdateError notTolva() { return UpdateError(Kind::NotTolva, 0, {}); }
        static UpdateError signature() { return UpdateError(Kind::Signature, 0, {}); }
        static UpdateError insecure() { return UpdateError(Kind::Insecure, 0, {}); }
        static UpdateError noQuit() { return UpdateError(Kind::NoQuit, 0, {}); }
        static UpdateError platform(const QString& text) { return UpdateError(Kind::Platform, 0, text); }

        Kind kind() const { return m_kind; }
        qint64 status() const { return m_status; }
        /// The text the user sees.
        QString message() const;
        const char* what() const noexcept override;

    private:
        UpdateError(Kind kind, qint64 status, QString text);
        Kind m_kind;
        qint64 m_status;
        QString m_text;
        QByteArray m_what;
    };

    /// What the updater takes from where it runs; the application keeps the
    /// defaults but for the quit path, tests aim it at temporary folders.
    struct Environment {
        /// The install folder the program runs from; none: not from one.
        std::optional<QString> installRoot = runningInstallRoot();
        /// The release key (base64 of the raw Ed25519 public key); empty: none.
        QString publicKey = builtInKey();
        /// The id a release's identity must carry.
        QString appId;
        /// Asks the application to quit (its one quit path).
        std::function<void()> requestQuit;
        /// How long the quit path may take before the update gives up.
        std::chrono::milliseconds quitBound { 15000 };
        /// Opens a page in the browser.
        std::function<void(const QUrl&)> openUrl;
        /// The most an archive may unpack to (and be downloaded as).
        qint64 maxBytes = qint64(4) << 30;
        /// The most entries an archive may hold.
        qint64 maxEntries = 100000;
        /// How long the download may go without a byte before it fails.
        std::chrono::milliseconds downloadIdle { 60000 };
        /// How many 0.2 s waits the swap script gives the quit.
        int scriptWaits = 600;
        /// Arguments for the new build's start (the profile).
        QStringList relaunchArguments;

        Environment();
    };

    /// The one updater of the application.
    static AppUpdater& shared();
    /// A free-standing updater (tests); the application uses `shared()`.
    explicit AppUpdater(QObject* parent = nullptr);
    ~AppUpdater() override;

    static QString channel();
    static qint64 currentBuild();
    static QString currentVersion();
    /// The install folder the running program lies in: the parent of its
    /// "bin" folder when that holds the identity file; none otherwise.
    static std::optional<QString> runningInstallRoot();
    /// The install folder a program in `programFolder` lies in: its parent
    /// when the folder is named "bin" and the parent holds the identity file.
    /// A packaged install ("/usr/bin", no identity file) has none, so it is
    /// never replaced in place.
    static std::optional<QString> installRootOf(const QString& programFolder);
    static QString builtInKey();
    /// The address a check asks: the origin's path, then the update path,
    /// then "channel" and "bundle".
    static QUrl checkAddress(const QUrl& origin, const QString& channel, const QString& bundle);
    /// Whether a release link may be fetched or opened: https, or http to
    /// this machine.
    static bool safeLink(const QUrl& url);

    Environment& environment() { return m_env; }

    std::optional<Release> latest() const { return m_latest; }
    State state() const { return m_state; }
    QUrl origin() const { return m_origin; }
    /// The offered build is newer than this one.
    bool updateAvailable() const { return (m_latest ? m_latest->build : 0) > currentBuild(); }

    /// Aims the checks at `origin` (none: the default server) and starts
    /// polling again: a check at once, then one 30 s after each check.
    void start(const std::optional<QUrl>& origin);
    /// Asks the server once for its release; never fails.
    QCoro::Task<void> check();
    /// Installs `latest`, or opens its page when this program cannot replace
    /// itself; nothing while an installation runs or when nothing is newer.
    void install();

Q_SIGNALS:
    void latestChanged();
    void stateChanged();

private:
    static QCoro::Task<void> poll(QPointer<AppUpdater> self, quint64 generation);
    static QCoro::Task<void> runInstall(QPointer<AppUpdater> self, Release release, QString root);
    QCoro::Task<QString> download(Release release);
    void setLatest(const std::optional<Release>& latest);
    void setState(const State& state);
    void gaveUpQuitting(qint64 scriptPid, const QString& staging);
    static QNetworkAccessManager& network();

    Environment m_env;
    std::optional<Release> m_latest;
    State m_state;
    QUrl m_origin;
    quint64 m_pollGeneration = 0;
    bool m_watchesActivation = false;
    // Checks sent and not yet answered.
    int m_checksUnderWay = 0;
    std::unique_ptr<ClockTimer> m_quitWatch;
};
