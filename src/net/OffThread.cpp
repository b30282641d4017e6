#include "net/OffThread.h"

QThreadPool& offThreadPool()
{
    // Made once and never ended: its threads wait for work until the process
    // ends, as the application's other pools do.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(offThreadCount);
        made->setExpiryTimeout(-1);
        made->setObjectName(QStringLiteral("tolva.offthread"));
        return made;
    }();
    return *pool;
}
