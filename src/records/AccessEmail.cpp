/*
 * Builds the record from a JSON object that must hold both keys, and hashes the same two fields
 * that equality compares.
 */
#include "records/AccessEmail.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

AccessEmail AccessEmail::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .email = object.required<QString>("email"_L1),
        .source = object.required<QString>("source"_L1),
    };
}

size_t qHash(const AccessEmail& email, size_t seed) noexcept
{
    return records::hashFields(seed, email.email, email.source);
}
