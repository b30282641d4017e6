// StoredOutbox: an outbox file's bytes read back into its lists and the
// server it records.
#include "model/queue/StoredOutbox.h"

#include "shared/SavedState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QList<QueuedEdit> editsOf(const QJsonValue& value)
{
    QList<QueuedEdit> edits;
    if (!value.isArray())
        return edits;
    const QJsonArray entries = value.toArray();
    // An array with a member that is not an object counts as empty.
    if (!std::all_of(entries.begin(), entries.end(), [](const QJsonValue& entry) { return entry.isObject(); }))
        return edits;
    // An entry without both ids is dropped alone: of three entries whose second lacks "eventId",
    // the first and third remain, in that order. A position in the result can therefore differ
    // from the position in the file.
    for (const QJsonValue& entry : entries)
        if (const std::optional<QueuedEdit> edit = QueuedEdit::fromStored(entry.toObject()))
            edits.append(*edit);
    return edits;
}

} // namespace

FileRead StoredOutbox::readFile(const QString& path)
{
    return FileRead::of(path, maxFileBytes, FileRead::Links::Refuse);
}

std::optional<StoredOutbox> StoredOutbox::read(const QByteArray& bytes)
{
    // Bytes that do not parse give a null document, so broken JSON, empty input and a top-level
    // array all return none. An object without any known key is still an outbox, with two empty
    // lists and no server.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject outbox = document.object();
    const QJsonValue server = outbox.value(u"server"_s);
    return StoredOutbox { editsOf(outbox.value(u"waiting"_s)), editsOf(outbox.value(u"stuck"_s)),
        server.isString() ? std::optional(server.toString()) : std::nullopt };
}

// False has two meanings: the recorded server matches, or none is recorded. Test `server` itself
// where the two must be told apart.
bool StoredOutbox::recordsAnother(const QUrl& origin) const
{
    return server && !namesServer(*server, origin);
}

bool StoredOutbox::namesServer(const QString& recorded, const QUrl& origin)
{
    return SavedState::serverName(QUrl(recorded)) == SavedState::serverName(origin);
}
