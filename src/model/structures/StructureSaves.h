#pragma once

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QString>

#include <memory>
#include <optional>

/// The saves of each structure waiting for their turn, and the age of the
/// page previews' answers.
///
/// Saves of one structure reach the server one at a time, in the order they
/// were asked for, so an older body never lands after a newer one. A save
/// joins its structure's line before it awaits anything, waits for the save
/// ahead of it, and leaves the line when its request has ended.
///
/// A page preview's answer is kept only while no forgetting of the kept
/// answers came between its request and its answer: the epoch moves on with
/// each forgetting.
class StructureSaves {
public:
    /// One save's place in its structure's line.
    struct Turn {
        /// Finishes when the save ahead has ended; none when none is under way.
        std::optional<QFuture<void>> ahead;
        /// Finished by `leave`, which lets the next save go.
        std::shared_ptr<QPromise<void>> done;
    };

    /// Puts a save of structure `id` at the end of its line.
    Turn join(const QString& id);
    /// Ends the save's turn; the line of `id` is forgotten once its last save ended.
    void leave(const QString& id, const std::shared_ptr<QPromise<void>>& done);
    /// Whether a save of `id` is waiting or under way.
    bool busy(const QString& id) const { return m_last.contains(id); }

    int previewEpoch() const { return m_previewEpoch; }
    /// Answers asked before this are not kept.
    void forgetPreviews() { ++m_previewEpoch; }

    /// For a change of connection: saves asked from now on wait for none of
    /// the old server's, and no preview answer of that server is kept.
    void reset();

private:
    QHash<QString, std::shared_ptr<QPromise<void>>> m_last;
    int m_previewEpoch = 0;
};
