// The place search service's answer over arbitrary bytes: every input either
// reads or fails with a DecodeError. Beyond not crashing: a place that reads
// has a one-line description that never comes out empty for a query, and
// the suggestions read from the same answer begin with that place.

#include "base/Json.h"
#include "platform/PlaceSearch.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<PlaceSearch::Place> place;
    try {
        place = ServicePlaceSearch::parse(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    if (place && PlaceSearch::describe(*place, u"q"_s).isEmpty())
        fuzz::broken("a found place is described by an empty text");
    // The suggestions read the same answer: never more than asked for, and
    // the first of them is the one place above.
    const QList<PlaceSearch::Place> places = ServicePlaceSearch::parseAll(bytes, 5);
    if (places.size() > 5)
        fuzz::broken("more suggestions than asked for");
    if (places.value(0) != place.value_or(PlaceSearch::Place {}) || places.isEmpty() != !place)
        fuzz::broken("the first suggestion is not the place found");
    return 0;
}
