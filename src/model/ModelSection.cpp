/*
 * Gives sections their way into the model core: marking changed fields, following those marks and
 * running an action after a delay.
 */
#include "model/ModelSection.h"

#include "model/CalendarModel.h"

void ModelSection::mark(ModelChanges changes) const
{
    m_core.markChanged(changes);
}

void ModelSection::followMarks(ModelChanges fields, std::function<void(ModelChanges)> action) const
{
    m_core.m_followers.push_back({ fields, std::move(action) });
}

void ModelSection::after(std::chrono::milliseconds delay, std::function<void()> action) const
{
    m_core.after(delay, std::move(action));
}
