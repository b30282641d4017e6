/*
 * Builds the section and, on reset, drops the waiting draft together with its watching connection.
 */
#include "model/GridEditsSection.h"

#include "model/CalendarModel.h"

GridEditsSection::GridEditsSection(CalendarModel& core)
    : ModelSection(core)
{
}

void GridEditsSection::reset()
{
    m_draftToGiveBack.reset();
    QObject::disconnect(m_draftBackWatch);
}
