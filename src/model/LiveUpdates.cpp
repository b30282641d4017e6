// LiveUpdates: the live stream, the change feed and the offline watch the model keeps.
#include "model/LiveUpdates.h"

void LiveUpdates::stopLive(bool forget)
{
    if (m_live)
        m_live->stop(forget);
    if (forget)
        m_live.reset();
    m_liveConnected = false;
}

void LiveUpdates::reset()
{
    cancelTask(m_reachRetry);
    cancelTask(m_feedTask);
    m_feedCursor.reset();
    m_feedOffUntil.reset();
    stopLive(true);
    m_liveTopics.clear();
    cancelTask(m_liveWork);
}
