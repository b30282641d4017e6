#pragma once

#include "base/RGB.h"
#include "records/Listings.h"
#include "records/Span.h"
#include "records/Structure.h"

#include <QList>

#include <optional>

/// One availability structure drawn on the calendar, with what the server
/// lists for it over the loaded range.
struct StructureLayer {
    Structure structure;
    QList<Listings::Listing> listings;
    QList<Span> open;

    QString id() const { return structure.id; }
    std::optional<RGB> rgb() const { return RGB::fromHex(structure.color); }
};
