/*
 * Converts one JSON object of the script's answer into a View.
 */
#include "workbench/Workbench.h"

#include "base/Json.h"

using namespace Qt::StringLiterals;

Workbench::View Workbench::View::decode(const json::Value& value)
{
    const json::Object object(value);
    // For the "{}" that view() substitutes when no answer text came, all four stay unset.
    return {
        .listings = object.optional<QList<Listings::Listing>>("listings"_L1),
        .open = object.optional<QList<Span>>("open"_L1),
        .slots = object.optional<QList<Span>>("slots"_L1),
        .problem = object.optional<QString>("problem"_L1),
    };
}
