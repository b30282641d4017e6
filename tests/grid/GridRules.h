#pragma once

#include "grid/GridInput.h"

/// How the fake grid input answers the questions the build asks the model
/// (colours, structures, rights, listings' events): plain rules over its fields.
namespace gridrules {

/// The event's own colour, else its calendar's, else the fallback colour.
RGB eventColor(const CalendarEvent& event, const QList<CalendarInfo>& infos);
/// The structure with `id` among `structures`, else among the layers.
std::optional<Structure> structure(
    const std::optional<QString>& id, const QList<Structure>& structures, const QList<StructureLayer>& layers);
/// False for a hold, while edits are off, without an event reference, in a
/// calendar that is not writable, for an all-day event unless `allDay`, and
/// while a page or poll is edited; otherwise true for an availability event,
/// else true while no overlay is on.
bool editable(const GridInput& input, const CalendarEvent& event, bool allDay);
/// False for a resource layer; true while nothing is edited, else only for
/// the structure that the edit column shows in its structure view.
bool editableStructure(const std::optional<EditState>& edit, const QString& layerId);
/// The listing's event: "<calendar>/<event>" ids name their calendar,
/// others need the listing's calendar id.
std::optional<EventRef> listingRef(const Listings::Listing& listing);

} // namespace gridrules
