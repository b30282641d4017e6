/*
 * Passes a section's marks, followers, refresh parts and delayed calls on to the core; followers
 * and refresh parts are appended and never taken out here, so what their callbacks capture must
 * stay valid while the core may run them.
 */
#include "model/core/ModelSection.h"

#include "model/core/CalendarModel.h"

void ModelSection::mark(ModelChanges changes) const
{
    m_core.markChanged(changes);
}

void ModelSection::tellFollowers(ModelChanges fields) const
{
    m_core.runFollowers(fields);
}

void ModelSection::followMarks(ModelChanges fields, std::function<void(ModelChanges)> action) const
{
    m_core.m_followers.push_back({ fields, std::move(action) });
}

void ModelSection::followRefresh(
    std::function<void()> forget, std::function<QCoro::Task<void>(ServerScope, AdminAPI)> read) const
{
    m_core.m_refreshParts.push_back({ std::move(forget), std::move(read) });
}

void ModelSection::after(std::chrono::milliseconds delay, std::function<void()> action) const
{
    m_core.after(delay, std::move(action));
}
