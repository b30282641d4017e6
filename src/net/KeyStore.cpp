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

} // namespace

KeyStore& KeyStore::current()
{
    static KeysFile file;
    Installed& slot = installed();
    QMutexLocker lock(&slot.mutex);
    return slot.store ? *slot.store : file;
}

void KeyStore::install(std::shared_ptr<KeyStore> store)
{
    Installed& slot = installed();
    QMutexLocker lock(&slot.mutex);
    slot.store = std::move(store);
}
