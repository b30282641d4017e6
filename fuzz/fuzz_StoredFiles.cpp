// What the application reads back from its own folders, over arbitrary bytes
// (the first byte picks the file): the keys file and the outbox. Beyond not
// crashing: a keys file that isn't a JSON object reads as empty and is never
// overwritten (a write sets its bytes aside whole, then stores the key); an
// outbox entry that reads, stored again, reads back as the same entry.

#include "model/queue/QueuedEdit.h"
#include "net/KeysFile.h"

#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void checkKeysFile(const QByteArray& bytes)
{
    static QTemporaryDir folder;
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    KeysFile keys(folder.path());
    {
        QFile file(keys.path());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return;
    }
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const bool object = error.error == QJsonParseError::NoError && document.isObject();
    const QJsonObject read = keys.keys();
    if (!object && !read.isEmpty())
        fuzz::broken("a keys file that isn't an object reads as keys");
    (void)keys.read(QStringLiteral("https://x.example"));
    if (!keys.write(QStringLiteral("fuzz-account"), QStringLiteral("secret")))
        return;
    if (keys.read(QStringLiteral("fuzz-account")) != QStringLiteral("secret"))
        fuzz::broken("a key written does not read back");
    if (!object) {
        if (!keys.lastSetAside() || readAll(*keys.lastSetAside()) != bytes)
            fuzz::broken("an unreadable keys file was not kept aside whole");
    }
}

void checkOutbox(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return;
    for (const char* list : { "waiting", "stuck" }) {
        for (const QJsonValue entry : document.object().value(QLatin1StringView(list)).toArray()) {
            const std::optional<QueuedEdit> edit = QueuedEdit::fromStored(entry.toObject());
            if (!edit)
                continue;
            const QJsonObject stored = edit->stored();
            const std::optional<QueuedEdit> again = QueuedEdit::fromStored(stored);
            if (!again || again->stored() != stored)
                fuzz::broken("an outbox entry stored again reads otherwise");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1)
        checkOutbox(bytes);
    else
        checkKeysFile(bytes);
    return 0;
}
