/*
 * Builds the overview record from the server's answer in one step, in which "timezone" and "sites"
 * must be there while "siteUrl" and "brand" may be absent.
 */
#include "records/Overview.h"

using namespace Qt::StringLiterals;

Overview Overview::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .timezone = object.required<QString>("timezone"_L1),
        .siteUrl = object.optional<QString>("siteUrl"_L1),
        .brand = object.optional<Brand>("brand"_L1),
        .sites = object.required<QList<Structure>>("sites"_L1),
    };
}
