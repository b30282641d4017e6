#include "platform/SystemKeyring.h"

#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDeadlineTimer>
#include <QFuture>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QPromise>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <qt6keychain/keychain.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcKeyring, "com.tolva.keyring", QtInfoMsg)

// How long the keyring has to answer one job.
constexpr int kKeyringWaitMs = 5'000;

enum class KeyringJob { Read, Write, Remove };

struct Outcome {
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

QKeychain::Job* makeJob(KeyringJob kind, const QString& service, const QString& account, const QString& text)
{
    switch (kind) {
    case KeyringJob::Read: {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(account);
        return job;
    }
    case KeyringJob::Write: {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(account);
        job->setTextData(text);
        return job;
    }
    case KeyringJob::Remove:
        break;
    }
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(account);
    return job;
}

// The keyring's jobs run on a thread of their own, one after another in the
// order they were asked for, so nothing of the program runs inside a wait
// for the keyring: a caller that needs the answer at once blocks without
// running its events, one that awaits it lets its turn end.
class KeyringThread {
public:
    static KeyringThread& shared()
    {
        static KeyringThread* const thread = [] {
            auto* made = new KeyringThread;
            // Stopped with the application, while its event loop can still end.
            qAddPostRoutine(&SystemKeyring::shutDown);
            return made;
        }();
        return *thread;
    }

    // Runs the job there; `settle` is called there once, with the keyring's
    // answer, or without one after the wait.
    void start(KeyringJob kind, const QString& service, const QString& account, const QString& text,
        std::function<void(const Outcome&)> settle)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_home) {
            lock.unlock();
            settle(Outcome {});
            return;
        }
        QMetaObject::invokeMethod(
            m_home,
            [kind, service, account, text, settle = std::move(settle)] {
                auto settled = std::make_shared<bool>(false);
                QKeychain::Job* job = makeJob(kind, service, account, text);
                // The job deletes itself once finished, and with it the wait.
                job->setAutoDelete(true);
                QObject::connect(job, &QKeychain::Job::finished, job, [kind, settled, settle](QKeychain::Job* done) {
                    if (std::exchange(*settled, true))
                        return;
                    const auto* read
                        = kind == KeyringJob::Read ? qobject_cast<QKeychain::ReadPasswordJob*>(done) : nullptr;
                    settle(Outcome { done->error(), read ? read->textData() : QString() });
                });
                QTimer::singleShot(kKeyringWaitMs, job, [settled, settle] {
                    if (std::exchange(*settled, true))
                        return;
                    qCWarning(lcKeyring) << "The keyring didn't answer in time.";
                    settle(Outcome {});
                });
                job->start();
            },
            Qt::QueuedConnection);
    }

    void stop()
    {
        {
            QMutexLocker lock(&m_mutex);
            if (!m_home)
                return;
            m_home = nullptr;
        }
        m_thread.quit();
        m_thread.wait(kKeyringWaitMs);
    }

private:
    KeyringThread()
    {
        m_thread.setObjectName(u"keyring"_s);
        m_home = new QObject;
        m_home->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_home, &QObject::deleteLater);
        m_thread.start();
    }

    QMutex m_mutex;
    QThread m_thread;
    QObject* m_home = nullptr;
};

// The outcome of a job, the caller blocked until it comes.
Outcome runNow(KeyringJob kind, const QString& service, const QString& account, const QString& text = {})
{
    struct Box {
        QMutex mutex;
        QWaitCondition ready;
        std::optional<Outcome> outcome;
    };
    auto box = std::make_shared<Box>();
    KeyringThread::shared().start(kind, service, account, text, [box](const Outcome& outcome) {
        QMutexLocker lock(&box->mutex);
        box->outcome = outcome;
        box->ready.wakeAll();
    });
    QMutexLocker lock(&box->mutex);
    // The thread gives up on the job after its wait; this is a margin on it.
    const QDeadlineTimer deadline(2 * kKeyringWaitMs);
    while (!box->outcome && box->ready.wait(&box->mutex, deadline)) { }
    return box->outcome.value_or(Outcome {});
}

// The outcome of a job, for the caller to await.
QFuture<Outcome> runLater(KeyringJob kind, const QString& service, const QString& account, const QString& text = {})
{
    auto promise = std::make_shared<QPromise<Outcome>>();
    promise->start();
    QFuture<Outcome> future = promise->future();
    KeyringThread::shared().start(kind, service, account, text, [promise](const Outcome& outcome) {
        promise->addResult(outcome);
        promise->finish();
    });
    return future;
}

bool stored(const Outcome& written)
{
    if (written.error != QKeychain::NoError)
        qCWarning(lcKeyring) << "The keyring didn't store the key:" << int(written.error);
    return written.error == QKeychain::NoError;
}

bool removed(const Outcome& gone)
{
    const bool ok = gone.error == QKeychain::NoError || gone.error == QKeychain::EntryNotFound;
    if (!ok)
        qCWarning(lcKeyring) << "The keyring didn't remove the key:" << int(gone.error);
    return ok;
}

} // namespace

SystemKeyring::SystemKeyring(const QString& service, std::shared_ptr<KeysFile> fallback)
    : m_service(service)
    , m_fallback(std::move(fallback))
{
}

void SystemKeyring::shutDown()
{
    KeyringThread::shared().stop();
}

QString SystemKeyring::defaultService()
{
    return AppProfile::scoped(AppProfile::mainBundleId());
}

bool SystemKeyring::available()
{
    const Outcome probe = runNow(KeyringJob::Read, defaultService(), u"tolva-keyring-probe"_s);
    return probe.error == QKeychain::NoError || probe.error == QKeychain::EntryNotFound;
}

bool SystemKeyring::installIfAvailable()
{
    if (!available()) {
        qCInfo(lcKeyring) << "No keyring answers; keys stay in the keys file.";
        return false;
    }
    KeyStore::install(std::make_shared<SystemKeyring>(defaultService(), std::make_shared<KeysFile>()));
    return true;
}

std::optional<QString> SystemKeyring::read(const QString& account)
{
    const Outcome found = runNow(KeyringJob::Read, m_service, account);
    if (found.error == QKeychain::NoError)
        return found.text;
    std::optional<QString> filed = m_fallback ? m_fallback->read(account) : std::nullopt;
    if (filed && write(account, *filed))
        m_fallback->remove(account);
    return filed;
}

bool SystemKeyring::write(const QString& account, const QString& text)
{
    return stored(runNow(KeyringJob::Write, m_service, account, text));
}

bool SystemKeyring::remove(const QString& account)
{
    const bool fromKeyring = removed(runNow(KeyringJob::Remove, m_service, account));
    const bool fromFile = !m_fallback || m_fallback->remove(account);
    return fromKeyring && fromFile;
}

// The awaiting forms keep what they need of this store in their own frame:
// the store may be gone when the keyring answers.

QCoro::Task<std::optional<QString>> SystemKeyring::readLater(QString account)
{
    const QString service = m_service;
    const std::shared_ptr<KeysFile> fallback = m_fallback;
    const QFuture<Outcome> asked = runLater(KeyringJob::Read, service, account);
    const Outcome found = co_await asked;
    if (found.error == QKeychain::NoError)
        co_return found.text;
    const std::optional<QString> filed = fallback ? fallback->read(account) : std::nullopt;
    if (!filed)
        co_return std::nullopt;
    const QString text = *filed;
    const QFuture<Outcome> moving = runLater(KeyringJob::Write, service, account, text);
    const Outcome moved = co_await moving;
    if (stored(moved))
        fallback->remove(account);
    co_return filed;
}

QCoro::Task<bool> SystemKeyring::writeLater(QString account, QString text)
{
    const QFuture<Outcome> asked = runLater(KeyringJob::Write, m_service, account, text);
    const Outcome written = co_await asked;
    co_return stored(written);
}

QCoro::Task<bool> SystemKeyring::removeLater(QString account)
{
    const std::shared_ptr<KeysFile> fallback = m_fallback;
    const QFuture<Outcome> asked = runLater(KeyringJob::Remove, m_service, account);
    const Outcome gone = co_await asked;
    const bool fromKeyring = removed(gone);
    const bool fromFile = !fallback || fallback->remove(account);
    co_return fromKeyring&& fromFile;
}
