#include "model/grid/GridEditsSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/GridDraftsSection.h"

GridEditsSection::GridEditsSection(CalendarModel& core)
    : ModelSection(core)
{
    // Drafts made into events come here: the drafts call no section above them.
    core.gridDrafts().setMaker(
        [this](GridEdit::Create create, std::optional<QString> place) { makeDrafted(std::move(create), place); });
}

void GridEditsSection::reset()
{
    m_draftToGiveBack.reset();
    QObject::disconnect(m_draftBackWatch);
}
