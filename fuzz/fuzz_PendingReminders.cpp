// The notification centre's file of reminders waiting for their time, read
// back at start, over arbitrary bytes. Beyond not crashing: a file that is
// not a list is kept aside whole, never read as reminders; every reminder
// that reads has an identifier and a time, and reads the same each time.

#include "platform/FreedesktopNotificationCenter.h"

#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quietQt();
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = folder.filePath(QStringLiteral("pending.json"));
    QFile::remove(path + QStringLiteral(".damaged"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return 0;
    }
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const bool list = error.error == QJsonParseError::NoError && document.isArray();
    // No bus: only the file is read.
    FreedesktopNotificationCenter center(QDBusConnection(QStringLiteral("fuzz-no-bus")), path, Clock::system());
    const QList<NotificationRequest> pending = QCoro::waitFor(center.pendingRequests());
    if (!list) {
        if (!pending.isEmpty())
            fuzz::broken("a damaged file reads as reminders");
        if (readAll(path + QStringLiteral(".damaged")) != bytes)
            fuzz::broken("a damaged file was not kept aside whole");
    }
    for (const NotificationRequest& request : pending)
        if (!request.trigger || !request.trigger->isValid())
            fuzz::broken("a pending reminder without its time");
    if (QCoro::waitFor(center.pendingRequests()) != pending)
        fuzz::broken("the pending reminders read two ways");
    QFile::remove(path);
    return 0;
}
