// What the application reads back from its own folders, over arbitrary bytes
// (the first byte picks the file): the keys file and the outbox. Beyond not
// crashing: a keys file that isn't a JSON object reads as empty and is never
// overwritten (a write sets its bytes aside whole, then stores the key); an
// outbox file reads back its bytes whole, and one past a bound (the first
// byte's upper bits pick it) is not read at all and is left as it is; an
// outbox entry that reads, stored again, reads back as the same entry; an
// outbox's recorded server names its own server; an outbox that reads,
// written again by the writer, reads back as the same lists and server.

#include "base/FileRead.h"
#include "model/queue/OutboxWriter.h"
#include "model/queue/QueuedEdit.h"
#include "model/queue/StoredOutbox.h"
#include "net/KeysFile.h"

#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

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

QJsonArray storedOf(const QList<QueuedEdit>& edits)
{
    QJsonArray entries;
    for (const QueuedEdit& edit : edits)
        entries.append(edit.stored());
    return entries;
}

/// The outbox file's bytes as the restore reads them; also read with a
/// bound of `bound` bytes, which leaves a longer file unread and as it is.
QByteArray readOutboxFile(const QByteArray& bytes, qint64 bound)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("outbox.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return bytes;
    }
    const FileRead read = StoredOutbox::readFile(path);
    if (!read.read() || read.bytes != bytes)
        fuzz::broken("an outbox file does not read back its bytes");
    const FileRead bounded = FileRead::of(path, bound, FileRead::Links::Refuse);
    if ((bounded.outcome == FileRead::Outcome::TooLarge) != (bytes.size() > bound))
        fuzz::broken("a file past the bound was read, or one within it was not");
    if (bounded.read() && bounded.bytes != bytes)
        fuzz::broken("a file within the bound does not read back its bytes");
    if (readAll(path) != bytes)
        fuzz::broken("reading an outbox file changed it");
    return read.bytes;
}

void checkOutbox(const QByteArray& fileBytes, qint64 bound)
{
    const QByteArray bytes = readOutboxFile(fileBytes, bound);
    const std::optional<StoredOutbox> outbox = StoredOutbox::read(bytes);
    if (!outbox)
        return;
    for (const QueuedEdit& edit : outbox->waiting + outbox->stuck) {
        const QJsonObject stored = edit.stored();
        const std::optional<QueuedEdit> again = QueuedEdit::fromStored(stored);
        if (!again || again->stored() != stored)
            fuzz::broken("an outbox entry stored again reads otherwise");
    }
    // The server record, against the origins it may be compared with.
    if (outbox->server) {
        const QUrl recorded(*outbox->server);
        if (outbox->recordsAnother(recorded))
            fuzz::broken("an outbox records another server than its own");
        (void)outbox->recordsAnother(QUrl(QStringLiteral("https://x.example")));
        (void)StoredOutbox::namesServer(*outbox->server, QUrl(*outbox->server + QStringLiteral("/")));
    }
    // Written again as the writer writes it, the file reads back the same.
    const QString server = outbox->server.value_or(QString());
    const std::optional<StoredOutbox> again
        = StoredOutbox::read(OutboxWriter::bytesOf({ {}, outbox->waiting, outbox->stuck, server }));
    if (!again || storedOf(again->waiting) != storedOf(outbox->waiting)
        || storedOf(again->stuck) != storedOf(outbox->stuck) || again->server.value_or(QString()) != server)
        fuzz::broken("an outbox written again reads otherwise");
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
        checkOutbox(bytes, qint64(data[0] >> 1) * 8);
    else
        checkKeysFile(bytes);
    return 0;
}
