/*
 * Decodes the outcome of an import, the failed events going through Failure::decode.
 */
#include "records/ImportResult.h"

using namespace Qt::StringLiterals;

ImportResult::Failure ImportResult::Failure::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .uid = object.required<QString>("uid"_L1),
        .title = object.required<QString>("title"_L1),
        .message = object.required<QString>("message"_L1),
    };
}

ImportResult ImportResult::decode(const json::Value& value)
{
    const json::Object object(value);
    // Each count is required, so a missing one is a decoding error and can't be mistaken for the
    // member's default of 0.
    return {
        .added = object.required<qint64>("added"_L1),
        .changed = object.required<qint64>("changed"_L1),
        .unchanged = object.required<qint64>("unchanged"_L1),
        .removed = object.required<qint64>("removed"_L1),
        .failed = object.required<QList<Failure>>("failed"_L1),
    };
}
