#include "model/structures/StructureSaves.h"

StructureSaves::Turn StructureSaves::join(const QString& id)
{
    Turn turn;
    if (const auto ahead = m_last.constFind(id); ahead != m_last.cend())
        turn.ahead = (*ahead)->future();
    turn.done = std::make_shared<QPromise<void>>();
    turn.done->start();
    m_last.insert(id, turn.done);
    return turn;
}

void StructureSaves::leave(const QString& id, const std::shared_ptr<QPromise<void>>& done)
{
    if (m_last.value(id) == done)
        m_last.remove(id);
    done->finish();
}

void StructureSaves::reset()
{
    m_last.clear();
    ++m_previewEpoch;
}
