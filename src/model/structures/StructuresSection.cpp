// StructuresSection: the server data of structures and their lookups (the
// commands on them are StructureCommandsSection's).
#include "model/structures/StructuresSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/LoadFanout.h"
#include "model/core/Tried.h"

#include "model/core/ServerScope.h"

#include <QPointer>

#include <limits>

using namespace Qt::StringLiterals;

// Holds the structure data read from the server and answers which structures exist, in what order
// and under which calendar. Coroutines read the orders and private links through a server scope
// and hand successful answers to the setters, which report changes by ModelField. Lookups cache
// nothing: list() joins the overview's sites with the stored order at each call, structuresUnder()
// filters that list, and structure() turns to the resource layers when the overview has no match.
StructuresSection::StructuresSection(CalendarModel& core, CalendarsSection& calendars)
    : ModelSection(core)
    , m_calendars(calendars)
{
    followRefresh({}, [this](ServerScope begun, AdminAPI api) { return readOrders(std::move(begun), std::move(api)); });
}

// Both parameters come by value because the coroutine still uses them after its first suspension,
// when a caller's own objects may be gone. If the first read gives nothing, the second is still
// sent.
QCoro::Task<void> StructuresSection::readOrders(ServerScope begun, AdminAPI api)
{
    // One after another; a failed read keeps the value held.
    QCoro::Task<std::optional<QStringList>> readingOrder = begun.run(orNone(api.structuresOrder()));
    const std::optional<QStringList> order = co_await std::move(readingOrder);
    if (order)
        setOrder(*order);
    QCoro::Task<std::optional<QStringList>> readingLinks = begun.run(orNone(api.linksOrder()));
    const std::optional<QStringList> links = co_await std::move(readingLinks);
    if (links)
        setLinksOrder(*links);
}

// ---- Server data ----

void StructuresSection::setRawStructures(const QHash<QString, QJsonObject>& raw)
{
    // Comparing the whole hash keeps an identical answer from marking the field.
    if (m_rawStructures == raw)
        return;
    m_rawStructures = raw;
    mark(ModelField::RawStructures);
}

void StructuresSection::readRawStructures(const QHash<QString, QJsonObject>& raw)
{
    // The records go in before the count moves, so a reader of the new count finds the records
    // that belong to it.
    setRawStructures(raw);
    store(m_reads, m_reads + 1, ModelField::StructuresRead);
}

void StructuresSection::storeRaw(const QString& id, const QJsonObject& raw)
{
    m_rawStructures.insert(id, raw);
    mark(ModelField::RawStructures);
}

void StructuresSection::setSlotCounts(const QHash<QString, SlotCount>& counts)
{
    // Counts have no equality: every store is a change.
    m_slotCounts = counts;
    mark(ModelField::SlotCounts);
}

void StructuresSection::setNewSlotsFor(const std::optional<QString>& id)
{
    // Two empty optionals compare equal, so clearing twice marks once.
    if (m_newSlotsFor == id)
        return;
    m_newSlotsFor = id;
    mark(ModelField::NewSlotsFor);
}

void StructuresSection::setOrder(const QStringList& order)
{
    store(m_order, order, ModelField::Order);
}

void StructuresSection::setLinksOrder(const QStringList& order)
{
    store(m_linksOrder, order, ModelField::LinksOrder);
}

void StructuresSection::setPrivateLinks(const QList<PrivateLink>& links)
{
    store(m_privateLinks, links, ModelField::PrivateLinks);
}

void StructuresSection::setPageSlots(const QList<Span>& slots)
{
    store(m_pageSlots, slots, ModelField::PageSlots);
}

void StructuresSection::setHoveredStructureId(const std::optional<QString>& id)
{
    store(m_hoveredStructureId, id, ModelField::HoveredStructureId);
}

void StructuresSection::setDraftStructure(const std::optional<QString>& id)
{
    store(m_draftStructure, id, ModelField::DraftStructure);
}

// ---- Lookups ----

QList<Structure> StructuresSection::list() const
{
    const std::optional<Overview> overview = core().overview();
    if (!overview)
        return {};
    const QStringList order = this->order();
    // A repeated id keeps its first place: the order b, a, b gives b 0 and a 1.
    QHash<QString, qsizetype> position;
    for (qsizetype i = 0; i < order.size(); ++i)
        if (!position.contains(order.at(i)))
            position.insert(order.at(i), i);
    QList<Structure> live;
    for (const Structure& structure : overview->sites)
        if (!structure.isDeleted())
            live.append(structure);
    // An id the order lacks ranks after every placed one instead of dropping out of the list.
    const auto rank = [&](const Structure& structure) {
        return position.value(structure.id, std::numeric_limits<qsizetype>::max());
    };
    // Unplaced structures share one rank and go by name, compared by character code, so Zoo
    // precedes art; equal names keep the overview's sequence. With the order b, a and the sites a,
    // c (Yoga), d (Art), b, the result is b, a, d, c.
    std::stable_sort(live.begin(), live.end(), [&](const Structure& a, const Structure& b) {
        const qsizetype ra = rank(a);
        const qsizetype rb = rank(b);
        return ra != rb ? ra < rb : a.name < b.name;
    });
    return live;
}

QList<Structure> StructuresSection::structuresUnder(const QString& calendarId) const
{
    const CalendarsSection::AvailabilityIds ids = m_calendars.availabilityIds();
    QList<Structure> under;
    for (const Structure& structure : list()) {
        if (structure.status == u"archived"_s || structure.resourceId)
            continue;
        // Manual structures live in the manual calendar, or in the automatic one while no manual
        // calendar exists; all other modes use the automatic one. Without either id the structure
        // matches no calendar, whatever calendarId holds.
        const std::optional<QString> calendar
            = structure.mode == u"manual"_s ? (ids.manualId ? ids.manualId : ids.autoId) : ids.autoId;
        if (calendar && *calendar == calendarId)
            under.append(structure);
    }
    return under;
}

std::optional<Structure> StructuresSection::structure(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    const std::optional<Overview> overview = core().overview();
    if (overview)
        for (const Structure& structure : overview->sites)
            if (structure.id == *id && !structure.isDeleted())
                return structure;
    // Reached also when the overview is not loaded or holds the id only as deleted.
    for (const StructureLayer& layer : m_resourceLayers)
        if (layer.id() == *id)
            return layer.structure;
    return std::nullopt;
}

// ---- Private links ----

QCoro::Task<void> StructuresSection::loadPrivateLinks()
{
    if (!core().connection())
        co_return;
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    const AdminAPI api = begun.api();
    QCoro::Task<Tried<QList<PrivateLink>>> reading = tried(begun, api.privateLinks());
    if (const Tried<QList<PrivateLink>> links = co_await std::move(reading))
        self->structures().setPrivateLinks(*links);
}
