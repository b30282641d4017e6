#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/StructureLayer.h"
#include "model/structures/SlotCount.h"
#include "model/structures/StructureSaves.h"
#include "records/AdminPage.h"
#include "records/EventRef.h"
#include "records/Length.h"
#include "records/Listings.h"
#include "records/PrivateLink.h"
#include "records/Span.h"
#include "records/Structure.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

/// Structures (availabilities) and their booking pages as the server keeps
/// them: the raw records and the structure list the model holds, the lines of
/// saves and the age of page preview answers (`StructureSaves`), the orders,
/// private links, page slots, slot counts and drawings; the lookups over
/// them. It reads only the calendars and, for a resource's structure, the
/// workspace store's layers; the commands that change structures on the
/// server are `StructureCommandsSection`'s.
class StructuresSection final : public StructureSaves, private ModelSection {
public:
    explicit StructuresSection(CalendarModel& core, CalendarsSection& calendars);

    // ---- Server data of structures ----

    QHash<QString, QJsonObject> rawStructures() const { return m_rawStructures; }
    void setRawStructures(const QHash<QString, QJsonObject>& raw);
    /// Stores the raw records the server's overview has just given, and
    /// counts the read (`StructuresRead`) whether they changed or not: what
    /// depends on the server's structures follows each read.
    void readRawStructures(const QHash<QString, QJsonObject>& raw);
    /// How many times the structures were read from the server.
    int reads() const { return m_reads; }
    /// Stores one structure's raw record, changed or not, as a save does before it sends.
    void storeRaw(const QString& id, const QJsonObject& raw);
    QHash<QString, SlotCount> slotCounts() const { return m_slotCounts; }
    void setSlotCounts(const QHash<QString, SlotCount>& counts);
    std::optional<QString> newSlotsFor() const { return m_newSlotsFor; }
    void setNewSlotsFor(const std::optional<QString>& id);
    /// The structures' order, as the server keeps it.
    QStringList order() const { return m_order; }
    void setOrder(const QStringList& order);
    /// The order of the links page's cards, as the server keeps it.
    QStringList linksOrder() const { return m_linksOrder; }
    void setLinksOrder(const QStringList& order);
    QList<PrivateLink> privateLinks() const { return m_privateLinks; }
    void setPrivateLinks(const QList<PrivateLink>& links);
    /// The bookable slots of the edited page over the laid-out days.
    QList<Span> pageSlots() const { return m_pageSlots; }
    void setPageSlots(const QList<Span>& slots);
    std::optional<QString> hoveredStructureId() const { return m_hoveredStructureId; }
    void setHoveredStructureId(const std::optional<QString>& id);
    /// The structure a draft of an availability's editor belongs to.
    std::optional<QString> draftStructure() const { return m_draftStructure; }
    void setDraftStructure(const std::optional<QString>& id);
    /// Reads the private links; a failure changes nothing.
    QCoro::Task<void> loadPrivateLinks();

    /// The structures that are not deleted, in display order.
    QList<Structure> list() const;
    /// The account's own, not archived structures whose availability lives in `calendarId`.
    QList<Structure> structuresUnder(const QString& calendarId) const;
    /// The structure with this id that is not deleted, else the resource layer's structure; none for none.
    std::optional<Structure> structure(const std::optional<QString>& id) const;
    /// The layers that are not the account's own (the resources'), where
    /// `structure` finds their structures: the workspaces keep them and hand
    /// them down on each mark of theirs, so the structures call no section
    /// above them.
    void setResourceLayers(const QList<StructureLayer>& layers) { m_resourceLayers = layers; }

    // ---- Drawings and slot counts (StructuresSection+Pages.cpp) ----

    /// Shows a drawing of a structure's availability in its layer over the
    /// laid-out days: its listings (when given) and open spans, and the
    /// edited page's slots (when given).
    void showDrawing(const QString& structureId, const std::optional<QList<Listings::Listing>>& listings,
        const QList<Span>& open, const std::optional<QList<Span>>& slots);
    /// Counts the bookable times of the live pages of one structure, or of
    /// all, for the coming year into `slotCounts`; six requests at a time.
    QCoro::Task<void> countSlots(std::optional<Structure> structure = std::nullopt);
    /// At most this many slot counts are asked for at once.
    static constexpr int slotCountsAtOnce = 6;

private:
    /// What a refresh of the structures reads again for this section (`followRefresh`).
    QCoro::Task<void> readOrders(ServerScope begun, AdminAPI api);
    QList<StructureLayer> m_resourceLayers;
    QHash<QString, QJsonObject> m_rawStructures;
    int m_reads = 0;
    QHash<QString, SlotCount> m_slotCounts;
    std::optional<QString> m_newSlotsFor;
    QStringList m_order;
    QStringList m_linksOrder;
    QList<PrivateLink> m_privateLinks;
    QList<Span> m_pageSlots;
    std::optional<QString> m_hoveredStructureId;
    std::optional<QString> m_draftStructure;

    // The sections below this one that it calls.
    CalendarsSection& m_calendars;
};
