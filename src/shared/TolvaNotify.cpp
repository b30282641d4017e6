#include "shared/TolvaNotify.h"

#include "base/Defaults.h"
#include "shared/AppProfile.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace TolvaNotify {

namespace {

const QString kClientIdKey = u"ovClientId"_s;

} // namespace

QString clientId(Defaults& defaults)
{
    // A stored text is used as it stands, even an empty one.
    if (const std::optional<QString> stored = defaults.string(kClientIdKey))
        return *stored;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    defaults.set(kClientIdKey, made);
    return made;
}

QString clientId()
{
    static QMutex mutex;
    static QString cachedFile;
    static QString cached;

    QMutexLocker lock(&mutex);
    Defaults& defaults = AppProfile::defaults();
    // The file name changes only when tests make the launch again.
    if (cachedFile != defaults.fileName()) {
        cached = clientId(defaults);
        cachedFile = defaults.fileName();
    }
    return cached;
}

} // namespace TolvaNotify
