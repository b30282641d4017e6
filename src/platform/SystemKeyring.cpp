#include "platform/SystemKeyring.h"

#include "shared/AppProfile.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcKeyring, "com.tolva.keyring")

constexpr int kWaitMs = 5'000;

struct Outcome {
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs a keyring job to its end; the keyring answers over D-Bus, so this
// waits in a local event loop, a few seconds at most.
template <typename Job> Outcome run(Job* job, const std::function<QString(Job*)>& result = {})
{
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec();
    if (!finished) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        return {};
    }
    Outcome outcome { job->error(), result ? result(job) : QString() };
    delete job;
    return outcome;
}

Outcome readItem(const QString& service, const QString& account)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(account);
    return run<QKeychain::ReadPasswordJob>(job, [](QKeychain::ReadPasswordJob* done) { return done->textData(); });
}

} // namespace

SystemKeyring::SystemKeyring(const QString& service, std::shared_ptr<KeysFile> fallback)
    : m_service(service)
    , m_fallback(std::move(fallback))
{
}

QString SystemKeyring::defaultService()
{
    return AppProfile::scoped(AppProfile::mainBundleId());
}

bool SystemKeyring::available()
{
    const Outcome probe = readItem(defaultService(), u"tolva-keyring-probe"_s);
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
    const Outcome found = readItem(m_service, account);
    if (found.error == QKeychain::NoError)
        return found.text;
    std::optional<QString> filed = m_fallback ? m_fallback->read(account) : std::nullopt;
    if (filed && write(account, *filed))
        m_fallback->remove(account);
    return filed;
}

bool SystemKeyring::write(const QString& account, const QString& text)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(account);
    job->setTextData(text);
    const Outcome written = run<QKeychain::WritePasswordJob>(job);
    if (written.error != QKeychain::NoError)
        qCWarning(lcKeyring) << "The keyring didn't store the key:" << int(written.error);
    return written.error == QKeychain::NoError;
}

void SystemKeyring::remove(const QString& account)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(account);
    run<QKeychain::DeletePasswordJob>(job);
    if (m_fallback)
        m_fallback->remove(account);
}
