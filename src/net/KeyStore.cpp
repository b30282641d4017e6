/*
 * Hands out one process-wide store, the installed one or else a single keys file made on first
 * need, under a mutex that guards only the slot, not the store's own calls.
 */
#include "net/KeyStore.h"

#include "net/KeysFile.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct Installed {
    QMutex mutex;
    std::shared_ptr<KeyStore> store;
};

Installed& installed()
{
    static Installed slot;
    return slot;
}

const std::shared_ptr<KeyStore>& keysFileStore()
{
    static const std::shared_ptr<KeyStore> file = std::make_shared<KeysFile>();
    return file;
}

} // namespace

QCoro::Task<std::optional<QString>> KeyStore::readLater(QString account)
{
    co_return read(account);
}

QCoro::Task<bool> KeyStore::writeLater(QString account, QString text)
{
    co_return write(account, text);
}

QCoro::Task<bool> KeyStore::removeLater(QString account)
{
    co_return remove(account);
}

KeyStore& KeyStore::current()
{
    // The reference owns nothing and lasts only while something else keeps the store, so code that
    // awaits takes held() instead.
    return *held();
}

std::shared_ptr<KeyStore> KeyStore::held()
{
    Installed& slot = installed();
    QMutexLocker lock(&slot.mutex);
    return slot.store ? slot.store : keysFileStore();
}

void KeyStore::install(std::shared_ptr<KeyStore> store)
{
    Installed& slot = installed();
    QMutexLocker lock(&slot.mutex);
    slot.store = std::move(store);
}
