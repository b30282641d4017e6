#pragma once

#include "shared/SavedState.h"

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QString>

#include <memory>
#include <optional>

/// The saves of each structure waiting for their turn, and the age of the
/// page previews' answers.
///
/// Saves of one structure of one account reach the server one at a time, in
/// the order they were asked for, so an older body never lands after a
/// newer one. A save joins its structure's line before it awaits anything,
/// waits for the save ahead of it, and leaves the line when its request has
/// ended. The lines are the accounts': one the model left goes on to its
/// end, and a save asked for once the account is shown again waits behind
/// it; another account's saves wait for none of it.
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

    /// Puts a save of `account`'s structure `id` at the end of its line.
    Turn join(const Account& account, const QString& id);
    /// Ends the save's turn; the line is forgotten once its last save ended.
    void leave(const Account& account, const QString& id, const std::shared_ptr<QPromise<void>>& done);

    int previewEpoch() const { return m_previewEpoch; }
    /// Answers asked before this are not kept.
    void forgetPreviews() { ++m_previewEpoch; }

    /// For a change of connection: no preview answer of the old server is
    /// kept. The lines of saves stay their accounts'.
    void reset();

private:
    static QString line(const Account& account, const QString& id);

    QHash<QString, std::shared_ptr<QPromise<void>>> m_last;
    int m_previewEpoch = 0;
};
