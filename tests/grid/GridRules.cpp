/*
 * Works out colours, rights and references from the values passed in and keeps no state. The
 * lookups take the first match in list order. The rights are chains of early returns, so their
 * order matters: an earlier refusal wins over a later permission.
 */
#include "grid/GridRules.h"

using namespace Qt::StringLiterals;

namespace gridrules {

RGB eventColor(const CalendarEvent& event, const QList<CalendarInfo>& infos)
{
    if (const auto own = RGB::fromHex(event.color))
        return *own;
    for (const CalendarInfo& info : infos) {
        if (info.id != event.calendarId)
            continue;
        if (const auto calendar = RGB::fromHex(info.backgroundColor))
            return *calendar;
        // Ids are taken as unique: once the event's calendar is found without a readable colour,
        // later entries are not tried.
        break;
    }
    return RGB::fallback();
}

std::optional<Structure> structure(
    const std::optional<QString>& id, const QList<Structure>& structures, const QList<StructureLayer>& layers)
{
    if (!id)
        return std::nullopt;
    for (const Structure& structure : structures)
        if (structure.id == *id)
            return structure;
    for (const StructureLayer& layer : layers)
        if (layer.structure.id == *id)
            return layer.structure;
    return std::nullopt;
}

bool editable(const GridInput& input, const CalendarEvent& event, bool allDay)
{
    if (event.hold.value_or(false) || input.editsOff() || !event.ref() || !input.writable(event.calendarId))
        return false;
    if (event.allDay && !allDay)
        return false;
    if (const auto& edit = input.edit(); edit && (edit->view == EditView::Page || edit->view == EditView::Poll))
        return false;
    // Stands after the refusals, so an availability event in a read-only calendar stays
    // uneditable, and before the overlay test, so an overlay does not block it.
    if (event.availability.value_or(false))
        return true;
    return !input.overlayOn();
}

bool editableStructure(const std::optional<EditState>& edit, const QString& layerId)
{
    if (layerId.startsWith(Resource::layerPrefix()))
        return false;
    if (!edit)
        return true;
    return edit->view == EditView::Structure && edit->structureId == layerId;
}

std::optional<EventRef> listingRef(const Listings::Listing& listing)
{
    if (!listing.eventId || listing.eventId->isEmpty())
        return std::nullopt;
    // Only the first slash splits: "cal/a/b" gives calendar "cal" and event "a/b". A slash at
    // position 0 names no calendar, so the whole id goes on to the listing's calendar below.
    const qsizetype slash = listing.eventId->indexOf(u'/');
    if (slash > 0)
        return EventRef { listing.eventId->left(slash), listing.eventId->mid(slash + 1) };
    if (!listing.calendarId || *listing.calendarId == u"auto"_s || *listing.calendarId == u"manual"_s)
        return std::nullopt;
    return EventRef { *listing.calendarId, *listing.eventId };
}

} // namespace gridrules
