/*
 * Turns the server's JSON answer about its build and updater into nested plain values, each
 * decode() handing its inner objects to the decode() of their own type.
 */
#include "records/SystemInfo.h"

using namespace Qt::StringLiterals;

SystemInfo::Build SystemInfo::Build::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .version = object.required<QString>("version"_L1),
        .channel = object.optional<QString>("channel"_L1),
    };
}

// The offer as a whole may be absent from the updater's state, but an offer that is present has to
// name its version.
SystemInfo::Updater::Available SystemInfo::Updater::Available::decode(const json::Value& value)
{
    const json::Object object(value);
    return { .version = object.required<QString>("version"_L1) };
}

SystemInfo::Updater::Last SystemInfo::Updater::Last::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .outcome = object.optional<QString>("outcome"_L1),
        .error = object.optional<QString>("error"_L1),
    };
}

bool SystemInfo::Updater::Last::failed() const
{
    // An absent outcome equals neither text, so a run without one does not count as failed, even
    // when `error` holds a message. The comparison is case-sensitive: "Failed" gives false.
    return outcome == u"failed"_s || outcome == u"rolled-back"_s;
}

SystemInfo::Updater SystemInfo::Updater::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .state = object.optional<QString>("state"_L1),
        .available = object.optional<Available>("available"_L1),
        .last = object.optional<Last>("last"_L1),
    };
}

SystemInfo::Updates SystemInfo::Updates::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .enabled = object.required<bool>("enabled"_L1),
        .status = object.optional<Updater>("status"_L1),
        .error = object.optional<QString>("error"_L1),
    };
}

SystemInfo SystemInfo::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .build = object.required<Build>("build"_L1),
        .updates = object.required<Updates>("updates"_L1),
    };
}
