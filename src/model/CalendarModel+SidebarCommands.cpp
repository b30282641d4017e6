// CalendarModel: the commands the sidebar list calls whose own subsystems
// (poll commands) are not here yet. Each keeps the least form of its
// contract; the owning subsystem replaces it.
#include "model/CalendarModel.h"

using namespace Qt::StringLiterals;

bool CalendarModel::showsCombination() const
{
    return !m_edit && !m_workspaces.picks().pickedResources.isEmpty();
}

QSet<QString> CalendarModel::resourceStructureIds() const
{
    return m_workspaces.picks().resourceStructureIds;
}

void CalendarModel::showAvailability(const QString& id)
{
    const QSet<QString> resources = resourceStructureIds();
    const std::optional<QSet<QString>> current = shownStructures();
    QSet<QString> kept;
    if (current)
        for (const QString& shown : *current)
            if (resources.contains(shown) || shown.startsWith(u"resource:"_s))
                kept.insert(shown);
    if (current && current->contains(id)) {
        if (m_activeStructure == id)
            setActiveStructure(std::nullopt);
    } else {
        kept.insert(id);
        setActiveStructure(id);
        setLastPickedStructure(id);
    }
    setShownStructures(kept.isEmpty() ? std::nullopt : std::optional(kept));
    keepPicks();
}

void CalendarModel::showResources(const QStringList& ids, bool adding)
{
    showStructures(ids, adding);
    keepPicks();
}
