#pragma once

#include "model/core/StructureLayer.h"
#include "model/workspaces/BookedEvent.h"
#include "records/Structure.h"
#include "records/Workspace.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/// The answers of the model's resource pick members, kept between reads.
/// Each group is dropped as a whole when one of its inputs was marked since
/// it was made: its stamp is the model's `markStamp` of its inputs then.
struct ResourcePicksKept {
    quint64 idsStamp = 0;
    quint64 picksStamp = 0;
    quint64 bookingsStamp = 0;

    // Made from the workspaces and the own structures.
    std::optional<QSet<QString>> resourceStructureIds;
    std::optional<QList<StructureLayer>> resourceLayers;
    // Made from those, the picks, the layers, the events and what is hidden.
    std::optional<QList<Resource>> pickedResources;
    std::optional<std::optional<Structure>> pickedAvailability;
    std::optional<std::optional<StructureLayer>> combinedLayer;
    // Made from the workspaces, the events, the picks and previews, the style.
    std::optional<QList<BookedEvent>> overlayBookings;
    std::optional<QList<BookedEvent>> marqueeBookings;

    void dropIds()
    {
        resourceStructureIds.reset();
        resourceLayers.reset();
    }
    void dropPicks()
    {
        pickedResources.reset();
        pickedAvailability.reset();
        combinedLayer.reset();
    }
    void dropBookings()
    {
        overlayBookings.reset();
        marqueeBookings.reset();
    }
};
