/*
 * Asks a server at intervals which release it offers, keeps the answer, and on request replaces
 * the running install folder with a newer build. start() aims the checks and launches poll(),
 * which awaits check() in a loop; check() stores its findings through setLatest(). install() takes
 * that release and either opens its page or hands it to runInstall(), which awaits download(), a
 * staging worker and then starts a swap script before asking the application to quit. The updater
 * may be destroyed while a coroutine is suspended, so code that resumes goes through a QPointer
 * before touching members. While m_state is Updating, further checks and installs return at once.
 */
#include "app/update/AppUpdater.h"

#include "app/update/SwapScript.h"
#include "app/update/UpdateBuild.h"
#include "app/update/UpdateStaging.h"
#include "base/Clock.h"
#include "base/Version.h"
#include "model/core/ClockSleep.h"
#include "net/Connection.h"
#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroNetworkReply>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcUpdater, "tolva.updater", QtInfoMsg)

// A link in the manifest: a text that reads as an address with a scheme.
struct ManifestLink {
    QUrl url;
    static ManifestLink decode(const json::Value& value)
    {
        const QString text = value.toString();
        const QUrl url(text, QUrl::StrictMode);
        // Strict parsing still accepts a relative reference: "files/a.zip" is a valid QUrl without
        // a scheme, so the scheme test is what turns it down. Which schemes may be used is decided
        // later, by safeLink() in install().
        if (!url.isValid() || url.scheme().isEmpty())
            value.fail(json::DecodeError::Kind::DataCorrupted, u"Not a URL: "_s + text);
        return { url };
    }
};

constexpr auto kPollPause = 30s;
constexpr int kCheckTimeoutMs = 15000;
// A manifest is a few hundred bytes; a server that sends more is not read.
constexpr qint64 kManifestLimit = 1 << 20;

} // namespace

// A manifest lacking a required field is refused whole, even if the field would not be used. One
// without a signature still decodes and can be offered, but install() then opens the page instead
// of replacing in place.
AppUpdater::Release AppUpdater::Release::decode(const json::Value& value)
{
    const json::Object object(value);
    Release release;
    release.build = object.required<qint64>("build"_L1);
    release.version = object.required<QString>("version"_L1);
    release.notes = object.optional<QString>("notes"_L1);
    release.dmg = object.required<ManifestLink>("dmg"_L1).url;
    release.zip = object.required<ManifestLink>("zip"_L1).url;
    release.sha256 = object.required<QString>("sha256"_L1);
    release.size = object.optional<qint64>("size"_L1);
    release.signature = object.optional<QString>("signature"_L1);
    return release;
}

AppUpdater::UpdateError::UpdateError(Kind kind, qint64 status, QString text)
    : m_kind(kind)
    , m_status(status)
    , m_text(std::move(text))
{
    // The text is rendered here because what() is noexcept and returns a bare pointer, so the
    // bytes have to be owned by the object. message() reads the three members above, which are set
    // by now.
    m_what = message().toUtf8();
}

QString AppUpdater::UpdateError::message() const
{
    switch (m_kind) {
    case Kind::Download:
        // A status of 0 stands for a download that ended without an HTTP status, so the text then
        // ends in "(0)"; a missing archive gives "(404)".
        return u"The update couldn’t be downloaded (%1)."_s.arg(m_status);
    case Kind::Checksum:
        return u"The update didn’t download whole."_s;
    case Kind::Unpack:
        return u"The update couldn’t be unpacked."_s;
    case Kind::NotTolva:
        return u"The update isn’t a build of Tolva."_s;
    case Kind::Signature:
        return u"The update isn’t signed by Tolva’s release key."_s;
    case Kind::Insecure:
        return u"The update’s address isn’t secure."_s;
    case Kind::NoQuit:
        return u"Tolva didn’t quit, so the update wasn’t installed."_s;
    case Kind::Platform:
        return m_text;
    }
    return m_text;
}

const char* AppUpdater::UpdateError::what() const noexcept
{
    return m_what.constData();
}

AppUpdater::Environment::Environment()
    : appId(AppProfile::appBundleId())
    , requestQuit([] { QCoreApplication::quit(); })
    , openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    // The swap script passes these on to the new build, which thus comes back in the same profile.
    if (const std::optional<QString> profile = AppProfile::name())
        relaunchArguments = { u"-profile"_s, *profile };
}

// The application object has to exist before the first call, since it becomes the parent and
// deletes the updater with itself.
AppUpdater& AppUpdater::shared()
{
    static AppUpdater* updater = new AppUpdater(qApp);
    return *updater;
}

AppUpdater::AppUpdater(QObject* parent)
    : QObject(parent)
    , m_origin(Connection::defaultServer())
{
    // The channel comes with the build; earlier builds kept a chosen one here.
    AppProfile::defaults().remove(u"updateChannel"_s);
}

AppUpdater::~AppUpdater() = default;

QString AppUpdater::channel()
{
    static const QString value = AppProfile::experimental() ? u"experimental"_s : u"stable"_s;
    return value;
}

qint64 AppUpdater::currentBuild()
{
    return tolva::update::kBuild;
}

QString AppUpdater::currentVersion()
{
    return QString::fromLatin1(tolva::kVersion);
}

QString AppUpdater::builtInKey()
{
    return QString::fromLatin1(tolva::update::kPublicKey);
}

std::optional<QString> AppUpdater::runningInstallRoot()
{
    return installRootOf(QCoreApplication::applicationDirPath());
}

// For "/opt/tolva/bin" the name is "bin" and the root "/opt/tolva", provided the identity file
// lies there. The path must come without a trailing slash, as QFileInfo would then report an empty
// name.
std::optional<QString> AppUpdater::installRootOf(const QString& programFolder)
{
    const QFileInfo bin(programFolder);
    if (bin.fileName() != u"bin"_s)
        return std::nullopt;
    const QString root = QDir::cleanPath(bin.absolutePath());
    if (!QFileInfo::exists(root + u'/' + QLatin1StringView(updatestaging::kIdentityFile)))
        return std::nullopt;
    return root;
}

QUrl AppUpdater::checkAddress(const QUrl& origin, const QString& channel, const QString& bundle)
{
    QUrl url = origin;
    QString path = url.path();
    // An origin path of "/base" becomes "/base/api/v1/updates/…", and an empty one starts at "/".
    // Any query the origin carried is replaced below.
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + u"api/v1/updates/"_s + QLatin1StringView(tolva::update::kPlatform) + u"/latest"_s);
    QUrlQuery query;
    query.addQueryItem(u"channel"_s, channel);
    query.addQueryItem(u"bundle"_s, bundle);
    url.setQuery(query);
    return url;
}

bool AppUpdater::safeLink(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https"_s)
        return true;
    if (url.scheme() != u"http"_s)
        return false;
    if (url.host() == u"localhost"_s)
        return true;
    // Only a literal address can pass here: QHostAddress does no name lookup, so another host name
    // gives a null address and is refused over plain http.
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QNetworkAccessManager& AppUpdater::network()
{
    static QNetworkAccessManager* manager = new QNetworkAccessManager(qApp);
    return *manager;
}

void AppUpdater::setLatest(const std::optional<Release>& latest)
{
    // Each poll usually brings the same manifest; comparing first keeps latestChanged for real
    // changes. The member is set before the signal, so slots read the new value.
    if (latest == m_latest)
        return;
    m_latest = latest;
    Q_EMIT latestChanged();
}

void AppUpdater::setState(const State& state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void AppUpdater::start(const std::optional<QUrl>& origin)
{
    const QUrl target = origin.value_or(Connection::defaultServer());
    // An offer belongs to the server that made it, so a new origin drops it at once; restarting
    // with the same origin keeps it.
    if (target != m_origin)
        setLatest(std::nullopt);
    // This has to be set before poll() is called: the coroutine runs at once up to its first
    // suspension, and check() reads m_origin on the way.
    m_origin = target;
    // A new generation ends the running poll at its next step.
    poll(this, ++m_pollGeneration);
    // start() may be called repeatedly, but the connection must be made once, or each activation
    // would send several checks.
    if (!m_watchesActivation) {
        m_watchesActivation = true;
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                // A check on its way (the start's own, as the window first
                // comes up) answers for this one too.
                if (state == Qt::ApplicationActive && m_checksUnderWay == 0)
                    check();
            });
    }
}

// Static, with a QPointer, because the loop can outlive the updater. If start() moves the
// generation from 1 to 2, the loop holding 1 leaves after its current check or pause without
// sending another.
QCoro::Task<void> AppUpdater::poll(QPointer<AppUpdater> self, quint64 generation)
{
    while (self && self->m_pollGeneration == generation) {
        QCoro::Task<void> checking = self->check();
        co_await std::move(checking);
        if (!self || self->m_pollGeneration != generation)
            co_return;
        ClockSleep pause(kPollPause);
        co_await std::move(pause);
    }
}

QCoro::Task<void> AppUpdater::check()
{
    if (m_state.kind == State::Kind::Updating)
        co_return;
    const QString bundle = AppProfile::bundleId();
    // The answer is the server's the check was aimed at: once the checks are
    // aimed elsewhere, it offers and withdraws nothing.
    const QUrl asked = m_origin;
    QNetworkRequest request(checkAddress(asked, channel(), bundle));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(kCheckTimeoutMs);
    QPointer<AppUpdater> self(this);
    ++m_checksUnderWay;
    // Counts down on each way out of the coroutine, early returns included; a missed one would
    // leave the count above 0 and silence the checks on activation.
    const auto answered = qScopeGuard([self] {
        if (self)
            --self->m_checksUnderWay;
    });
    QNetworkReply* reply = network().get(request);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kManifestLimit)
            reply->abort();
    });
    co_await reply;
    reply->deleteLater();
    // There is no further suspension after this test, so the members can be used directly from
    // here on.
    if (!self || self->m_origin != asked)
        co_return;
    // Only an HTTP answer counts: 404 offers nothing, a whole 200 a release.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means no HTTP answer, as with a refused connection or a time-out. The last offer
    // then stays, so a short outage does not withdraw it.
    if (!status.isValid())
        co_return;
    if (status.toInt() == 404) {
        setLatest(std::nullopt);
        co_return;
    }
    // A 200 that broke off midway has its status set as well, so the error has to be tested too.
    if (status.toInt() != 200 || reply->error() != QNetworkReply::NoError)
        co_return;
    // Asking for one byte past the limit tells a body of exactly 1048576 bytes, which is accepted,
    // from a longer one.
    const QByteArray body = reply->read(kManifestLimit + 1);
    if (body.size() > kManifestLimit)
        co_return;
    try {
        setLatest(json::decode<Release>(body));
    } catch (const json::DecodeError& error) {
        qCInfo(lcUpdater) << "the update manifest is unreadable:" << error.message();
    }
}

void AppUpdater::install()
{
    if (!m_latest || !updateAvailable() || m_state.kind == State::Kind::Updating)
        return;
    // A copy, since a check already on its way may replace or clear m_latest during the
    // installation.
    const Release release = *m_latest;
    const std::optional<QString> root = m_env.installRoot;
    const auto writable = [](const QString& path) { return QFileInfo(path).isWritable(); };
    // In place only from an install folder we may replace, with a signature
    // that the key built into this program can check.
    const bool inPlace = root && writable(*root) && writable(QFileInfo(*root).absolutePath())
        && !m_env.publicKey.isEmpty() && release.signature;
    if (!inPlace) {
        if (safeLink(release.dmg)) {
            if (m_env.openUrl)
                m_env.openUrl(release.dmg);
        } else {
            setState(State::failed(UpdateError::insecure().message()));
        }
        return;
    }
    if (!safeLink(release.zip)) {
        setState(State::failed(UpdateError::insecure().message()));
        return;
    }
    // Set before the coroutine starts: it can fail before its first suspension, for instance when
    // no temporary file opens, and Updating would then overwrite Failed.
    setState(State::updating());
    runInstall(this, release, *root);
}

// Streams the archive to a temporary file and returns its path; the caller then owns the file and
// must remove it. What is needed from m_env is copied before the wait, so nothing after it touches
// the updater.
QCoro::Task<QString> AppUpdater::download(Release release)
{
    auto file = std::make_shared<QTemporaryFile>(QDir::tempPath() + u"/tolva-update-XXXXXX.zip"_s);
    file->setAutoRemove(false);
    if (!file->open())
        throw UpdateError::platform(file->errorString());
    const QString path = file->fileName();
    QNetworkRequest request(release.zip);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Qt's transfer time-out restarts with every byte: a stalled server, not
    // a slow one, ends the download.
    request.setTransferTimeout(int(m_env.downloadIdle.count()));
    QNetworkReply* reply = network().get(request);
    const qint64 maxBytes = m_env.maxBytes;
    // Both flags record why the handler aborted. An abort looks like any other cancelled reply
    // afterwards, so the cause would be lost without them.
    auto tooLarge = std::make_shared<bool>(false);
    auto writeFailed = std::make_shared<bool>(false);
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, file, maxBytes, tooLarge, writeFailed] {
        const QByteArray chunk = reply->readAll();
        // Tested before writing, so a chunk that would pass the limit is not stored.
        if (file->size() + chunk.size() > maxBytes) {
            *tooLarge = true;
            reply->abort();
            return;
        }
        if (file->write(chunk) != chunk.size()) {
            *writeFailed = true;
            reply->abort();
        }
    });
    co_await reply;
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Picks up bytes still buffered when the reply finished.
    if (!*tooLarge && !*writeFailed && reply->isOpen())
        file->write(reply->readAll());
    file->close();
    const auto fail = [&](const UpdateError& failure) {
        QFile::remove(path);
        throw failure;
    };
    if (*tooLarge)
        fail(UpdateError::checksum());
    if (*writeFailed)
        fail(UpdateError::platform(file->errorString()));
    // Tested before the network error, because Qt reports a 404 as an error as well; the user then
    // sees the status rather than Qt's text.
    if (status.isValid() && status.toInt() != 200)
        fail(UpdateError::download(status.toInt()));
    // Only the time-out cancels the reply here (the size and write failures
    // are told above).
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        fail(UpdateError::download(status.isValid() ? status.toInt() : 0));
    if (error != QNetworkReply::NoError)
        fail(UpdateError::platform(reply->errorString()));
    if (!status.isValid())
        fail(UpdateError::download(0));
    co_return path;
}

QCoro::Task<void> AppUpdater::runInstall(QPointer<AppUpdater> self, Release release, QString root)
{
    try {
        QCoro::Task<QString> downloading = self->download(release);
        const QString archive = co_await std::move(downloading);
        // With the updater gone no staging will run, so the archive is removed here; otherwise the
        // worker does it.
        if (!self) {
            QFile::remove(archive);
            co_return;
        }
        updatestaging::Options options;
        options.installRoot = root;
        options.publicKey = self->m_env.publicKey;
        options.appId = self->m_env.appId;
        options.experimental = AppProfile::experimental();
        options.maxBytes = self->m_env.maxBytes;
        options.maxEntries = self->m_env.maxEntries;
        // The worker gets copies only and never reaches into the updater, which belongs to the
        // main thread. A failure comes back as a value and is thrown again below, on this side.
        QFuture<std::variant<QString, UpdateError>> staging = QtConcurrent::run([release, archive, options] {
            auto result = updatestaging::stageCaught(release, archive, options);
            QFile::remove(archive);
            return result;
        });
        const std::variant<QString, UpdateError> staged = co_await staging;
        if (!self)
            co_return;
        if (const auto* failure = std::get_if<UpdateError>(&staged))
            throw *failure;
        const QString newFolder = std::get<QString>(staged);
        const QString stagingFolder = QFileInfo(newFolder).absolutePath();
        swapscript::Arguments arguments;
        arguments.pid = QCoreApplication::applicationPid();
        arguments.staged = newFolder;
        arguments.dest = root;
        arguments.staging = stagingFolder;
        // By default 600 waits of 0.2 s make 120 s, well past the 15 s of quitBound, so the quit
        // watch normally gives up before the script does.
        arguments.waits = self->m_env.scriptWaits;
        arguments.relaunch = self->m_env.relaunchArguments;
        const std::optional<qint64> script = swapscript::start(arguments);
        if (!script)
            throw UpdateError::platform(u"The update’s installer couldn’t be started."_s);
        // A quit held up past its bound (or refused) would leave "Updating…"
        // for good and the script swapping in whenever the program ends.
        self->m_quitWatch = Clock::shared().schedule(self->m_env.quitBound, [self, pid = *script, stagingFolder] {
            if (self)
                self->gaveUpQuitting(pid, stagingFolder);
        });
        // Asked last, when the script already waits for this process and the watch is running.
        if (self->m_env.requestQuit)
            self->m_env.requestQuit();
    } catch (const UpdateError& error) {
        // Failed, unlike Updating, lets install() be tried again.
        if (self)
            self->setState(State::failed(error.message()));
    } catch (const std::exception& error) {
        if (self)
            self->setState(State::failed(QString::fromLocal8Bit(error.what())));
    }
}

// The script is killed before its staging folder goes; left alive, it would still act on that
// folder once the application ended.
void AppUpdater::gaveUpQuitting(qint64 scriptPid, const QString& staging)
{
    m_quitWatch.reset();
    ::kill(pid_t(scriptPid), SIGKILL);
    updatestaging::removeStaged(staging);
    setState(State::failed(UpdateError::noQuit().message()));
}
