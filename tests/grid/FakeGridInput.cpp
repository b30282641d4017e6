/*
 * Answers those of the reader's questions that need more than returning a field. Writability and
 * bookings are looked up here, while the others hand the fake's fields to the rules in
 * `gridrules`.
 */
#include "grid/FakeGridInput.h"

#include "grid/GridRules.h"

using namespace Qt::StringLiterals;

bool FakeGridInput::Reader::writable(const QString& calendarId) const
{
    for (const CalendarInfo& info : f.calendarInfos)
        if (info.id == calendarId)
            return info.writable();
    // An id that no calendar carries counts as not writable, so `editable` refuses its events too.
    return false;
}

RGB FakeGridInput::Reader::color(const CalendarEvent& event) const
{
    return gridrules::eventColor(event, f.calendarInfos);
}

std::optional<Structure> FakeGridInput::Reader::structure(const std::optional<QString>& id) const
{
    return gridrules::structure(id, f.structures, f.layers);
}

bool FakeGridInput::Reader::editable(const CalendarEvent& event, bool allDay) const
{
    return gridrules::editable(*this, event, allDay);
}

bool FakeGridInput::Reader::editableStructure(const QString& layerId) const
{
    return gridrules::editableStructure(f.edit, layerId);
}

std::optional<EventRef> FakeGridInput::Reader::ref(const Listings::Listing& listing) const
{
    return gridrules::listingRef(listing);
}

std::optional<EventBooking> FakeGridInput::Reader::booking(const CalendarEvent& event) const
{
    // Calendar "c" and event "7" make the key "e:c:7"; a missing event id leaves the key ending in
    // the colon.
    const auto found = f.bookings.constFind(u"e:"_s + event.calendarId + u':' + event.eventId.value_or(QString()));
    if (found == f.bookings.cend())
        return std::nullopt;
    return *found;
}
