#include "model/ModelSection.h"

#include "model/CalendarModel.h"

void ModelSection::mark(ModelChanges changes) const
{
    m_core.markChanged(changes);
}
