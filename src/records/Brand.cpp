/*
 * Reads a brand whose three keys are all optional, so an empty JSON object gives a brand with
 * nothing set, and hashes the fields equality compares.
 */
#include "records/Brand.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

Brand Brand::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .name = object.optional<QString>("name"_L1),
        .contactEmail = object.optional<QString>("contactEmail"_L1),
        .contactPhone = object.optional<QString>("contactPhone"_L1),
    };
}

size_t qHash(const Brand& brand, size_t seed) noexcept
{
    return records::hashFields(seed, brand.name, brand.contactEmail, brand.contactPhone);
}
