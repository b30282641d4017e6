#pragma once

#include "base/FileRead.h"
#include "model/queue/QueuedEdit.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

/// An outbox file's contents as read back: its two lists and the server it
/// records. Reading is lenient as an entry's is: a list that is not an array
/// of objects counts as empty, entries without both ids are dropped, and
/// members with other keys are passed over.
struct StoredOutbox {
    /// The edits not yet accepted ("waiting"), in the file's order.
    QList<QueuedEdit> waiting;
    /// The edits the server refused ("stuck"), in the file's order.
    QList<QueuedEdit> stuck;
    /// The origin the file records as "server"; none when it records none (it
    /// was written before outboxes did) or records it as anything but a string.
    std::optional<QString> server;

    /// The largest outbox file read.
    static constexpr qint64 maxFileBytes = qint64(32) << 20;
    /// The bytes of the outbox file at `path`, read as the program's own
    /// files are: a regular file, never through a link, at most
    /// `maxFileBytes`, without waiting on a pipe.
    static FileRead readFile(const QString& path);
    /// The outbox in `bytes`; none when they are not a JSON object.
    static std::optional<StoredOutbox> read(const QByteArray& bytes);
    /// Whether the file records a server, and one other than `origin`'s.
    bool recordsAnother(const QUrl& origin) const;
    /// Whether `recorded` (an outbox's "server") names the server of
    /// `origin`: compared by the server's name, so that the origin's
    /// spellings (a default port written out, a trailing slash, a host's
    /// Unicode form) are one server.
    static bool namesServer(const QString& recorded, const QUrl& origin);
};
