/*
 * Chains the saves of a line through a map that keeps just the newest promise: joining hands out
 * the predecessor's future, and leaving finishes the promise that a successor waits on.
 */
#include "model/structures/StructureSaves.h"

QString StructureSaves::line(const Account& account, const QString& id)
{
    return SavedState::accountText(account) + u'\n' + id;
}

StructureSaves::Turn StructureSaves::join(const Account& account, const QString& id)
{
    const QString key = line(account, id);
    Turn turn;
    if (const auto ahead = m_last.constFind(key); ahead != m_last.cend())
        turn.ahead = (*ahead)->future();
    turn.done = std::make_shared<QPromise<void>>();
    turn.done->start();
    m_last.insert(key, turn.done);
    return turn;
}

void StructureSaves::leave(const Account& account, const QString& id, const std::shared_ptr<QPromise<void>>& done)
{
    const QString key = line(account, id);
    // When a later save has joined, the entry is that save's; removing it would let the next one
    // start without waiting.
    if (m_last.value(key) == done)
        m_last.remove(key);
    done->finish();
}

void StructureSaves::reset()
{
    ++m_previewEpoch;
}
