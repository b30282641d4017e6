// CalendarModel: the commands the sidebar list calls whose own subsystems
// (booking-page and poll commands, the availability editor) are not here yet.
// Each keeps the least form of its contract; the owning subsystem replaces it.
#include "model/CalendarModel.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

void CalendarModel::setOrderCommand(const QStringList& order)
{
    const QStringList before = m_order;
    if (order == before)
        return;
    setOrder(order);
    const ServerCall save = [order](AdminAPI api) -> QCoro::Task<void> { co_await api.saveStructuresOrder(order); };
    const ServerCall back = [before](AdminAPI api) -> QCoro::Task<void> { co_await api.saveStructuresOrder(before); };
    perform(u"Reorder"_s, save, back);
}

void CalendarModel::switchMode(const QString& id, bool manual, const QStringList& order)
{
    if (editsRefused())
        return;
    if (!m_overview)
        return;
    Overview overview = *m_overview;
    std::optional<QString> oldMode;
    bool found = false;
    for (Structure& structure : overview.sites) {
        if (structure.id != id)
            continue;
        oldMode = structure.mode;
        structure.mode = manual ? u"manual"_s : u"auto"_s;
        found = true;
    }
    if (!found)
        return;
    const QStringList oldOrder = m_order;
    setOverview(overview);
    setOrder(order);
    const QString mode = manual ? u"manual"_s : u"auto"_s;
    const QString previous = oldMode.value_or(u"auto"_s);
    const ServerCall save = [id, mode, order](AdminAPI api) -> QCoro::Task<void> {
        QJsonObject body { { u"mode"_s, mode } };
        co_await api.patchStructure(id, body);
        co_await api.saveStructuresOrder(order);
    };
    const ServerCall back = [id, previous, oldOrder](AdminAPI api) -> QCoro::Task<void> {
        QJsonObject body { { u"mode"_s, previous } };
        co_await api.patchStructure(id, body);
        co_await api.saveStructuresOrder(oldOrder);
    };
    perform(manual ? u"Make Whole"_s : u"Make Divided"_s, save, back);
}

void CalendarModel::renameStructure(const QString& id, const QString& name)
{
    if (editsRefused())
        return;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    const QJsonObject body { { u"name"_s, trimmed } };
    perform([id, body](AdminAPI api) -> QCoro::Task<void> { co_await api.patchStructure(id, body); });
}

void CalendarModel::setPage(
    const QString& structureId, const QString& pageId, const QString& key, bool value, const QString& name)
{
    const ServerCall send = [structureId, pageId, key, value](AdminAPI api) -> QCoro::Task<void> {
        QJsonObject body { { key, value } };
        co_await api.patchPage(structureId, pageId, body);
    };
    const ServerCall back = [structureId, pageId, key, value](AdminAPI api) -> QCoro::Task<void> {
        QJsonObject body { { key, !value } };
        co_await api.patchPage(structureId, pageId, body);
    };
    perform(name, send, back);
}

QList<Poll> CalendarModel::activeQuickPolls() const
{
    QList<Poll> result;
    for (const Poll& poll : m_polls)
        if (poll.isQuick() && poll.status != u"booked"_s)
            result.append(poll);
    return result;
}

void CalendarModel::askPoll(const std::optional<QString>&, const QList<Span>&, const QList<EventRef>&,
    std::optional<int>, std::function<void()>)
{
    // The new-poll question belongs to the poll commands; until they land it only keeps the edits gate.
    if (editsRefused())
        return;
}

void CalendarModel::askNewStructure(bool, std::function<void(const Structure&)>)
{
    // The new-availability question belongs to the availability editor.
    if (editsRefused())
        return;
}

void CalendarModel::askDeleteStructure(const Structure&)
{
    // The delete question belongs to the availability editor.
    if (editsRefused())
        return;
}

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
