/*
 * Turns the JSON of a booking page into a plain value and hashes it. The page's decoder reads the
 * flat keys itself and names the nested records as target types; each of those has its own decoder
 * and hash here. Required keys must be present, while a missing optional key leaves an empty
 * optional, so absent and false remain distinct. No cross-checks between fields are made.
 */
#include "records/AdminPage.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

// All three keys are required: the member's default of false does not stand in for a missing
// "allowPreference".
AdminPage::Auto AdminPage::Auto::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .lengths = object.required<QList<Length>>("lengths"_L1),
        .defaultLength = object.required<Length>("defaultLength"_L1),
        .allowPreference = object.required<bool>("allowPreference"_L1),
    };
}

// Only `kind` must be present, and the other fields are not checked against it: an "in-person"
// place without "details" decodes, so readers handle the empty optional.
AdminPage::BookTo AdminPage::BookTo::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .kind = object.required<QString>("kind"_L1),
        .details = object.optional<QString>("details"_L1),
        .name = object.optional<QString>("name"_L1),
        .resourceId = object.optional<QString>("resourceId"_L1),
    };
}

AdminPage::LengthURL AdminPage::LengthURL::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .length = object.required<Length>("length"_L1),
        .url = object.required<QString>("url"_L1),
    };
}

AdminPage AdminPage::decode(const json::Value& value)
{
    const json::Object object(value);
    // Initializers must follow the order of the member declarations and are evaluated in that
    // order, so a new field takes the same position here as in the struct.
    return {
        .id = object.optional<QString>("id"_L1),
        .slug = object.required<QString>("slug"_L1),
        .title = object.required<QString>("title"_L1),
        .description = object.optional<QString>("description"_L1),
        .lengths = object.required<QList<Length>>("lengths"_L1),
        .defaultLength = object.required<Length>("defaultLength"_L1),
        .autoLengths = object.optional<Auto>("auto"_L1),
        .off = object.optional<bool>("off"_L1),
        .archived = object.optional<bool>("archived"_L1),
        .listed = object.optional<bool>("listed"_L1),
        .linkOff = object.optional<bool>("linkOff"_L1),
        .hasPassword = object.optional<bool>("hasPassword"_L1),
        .showSoonest = object.optional<bool>("showSoonest"_L1),
        .showLocation = object.optional<bool>("showLocation"_L1),
        .showHost = object.optional<bool>("showHost"_L1),
        .hostFirstName = object.optional<bool>("hostFirstName"_L1),
        .hide = object.optional<PageHide>("hide"_L1),
        .overrides = object.optional<PageOverrides>("overrides"_L1),
        .bookingsCalendarId = object.optional<QString>("bookingsCalendarId"_L1),
        .bookTo = object.optional<BookTo>("bookTo"_L1),
        .url = object.required<QString>("url"_L1),
        .lengthUrls = object.optional<QList<LengthURL>>("lengthUrls"_L1),
    };
}

size_t qHash(const AdminPage::Auto& lengths, size_t seed) noexcept
{
    return records::hashFields(seed, lengths.lengths, lengths.defaultLength, lengths.allowPreference);
}

size_t qHash(const AdminPage::BookTo& bookTo, size_t seed) noexcept
{
    return records::hashFields(seed, bookTo.kind, bookTo.details, bookTo.name, bookTo.resourceId);
}

size_t qHash(const AdminPage::LengthURL& lengthUrl, size_t seed) noexcept
{
    return records::hashFields(seed, lengthUrl.length, lengthUrl.url);
}

size_t qHash(const AdminPage& page, size_t seed) noexcept
{
    // Covers every member the defaulted equality compares. A member added to the struct is
    // compared at once but reaches the hash only when listed here; until then, pages differing
    // only in it collide.
    return records::hashFields(seed, page.id, page.slug, page.title, page.description, page.lengths, page.defaultLength,
        page.autoLengths, page.off, page.archived, page.listed, page.linkOff, page.hasPassword, page.showSoonest,
        page.showLocation, page.showHost, page.hostFirstName, page.hide, page.overrides, page.bookingsCalendarId,
        page.bookTo, page.url, page.lengthUrls);
}
