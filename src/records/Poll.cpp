/*
 * Reads a poll with its options, participants and booking type from JSON, answers a few questions
 * about it and hashes it. Poll::decode reaches the nested records through its own keys, so a poll
 * is built from one value in one go. Optional fields stay unset when absent, and the question
 * methods decide what an unset field means. The hash functions feed the same fields that the
 * decoders fill.
 */
#include "records/Poll.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

// Both margins are required once the object is there; a poll without margins leaves out the whole
// "avoid" object.
Poll::Avoid Poll::Avoid::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .minutesBefore = object.required<qint64>("minutesBefore"_L1),
        .minutesAfter = object.required<qint64>("minutesAfter"_L1),
    };
}

Poll::BookingType Poll::BookingType::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .name = object.optional<QString>("name"_L1),
    };
}

// Only the id, the two times and the "yes" list must be there. Absent "maybe" and "no" lists stay
// unset, which differs from lists that are present but empty.
Poll::Option Poll::Option::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .optionId = object.required<QString>("optionId"_L1),
        .start = object.required<QDateTime>("start"_L1),
        .end = object.required<QDateTime>("end"_L1),
        .yes = object.required<QStringList>("yes"_L1),
        .maybe = object.optional<QStringList>("maybe"_L1),
        .no = object.optional<QStringList>("no"_L1),
        .past = object.optional<bool>("past"_L1),
        .disabled = object.optional<bool>("disabled"_L1),
        .available = object.optional<bool>("available"_L1),
        .custom = object.optional<bool>("custom"_L1),
    };
}

// Either sign is enough: the stored flag, or an end that has been reached. An option ending at
// 10:00 is past at 10:00 exactly, and a flag of false does not hold back one whose end has gone
// by.
bool Poll::Option::isPast(const QDateTime& now) const
{
    return past.value_or(false) || end <= now;
}

// Counts yes and maybe answers only: an option with nothing but "no" answers gives false. An unset
// maybe list is treated like an empty one.
bool Poll::Option::voted() const
{
    return !yes.isEmpty() || (maybe && !maybe->isEmpty());
}

Poll::Participant Poll::Participant::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .name = object.required<QString>("name"_L1),
    };
}

// Id, title, status, booking type and options are required. Designated initialisers have to follow
// the order in which the struct declares its members, so a member moved there has to move here
// too.
Poll Poll::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .kind = object.optional<QString>("kind"_L1),
        .avoid = object.optional<Avoid>("avoid"_L1),
        .title = object.required<QString>("title"_L1),
        .description = object.optional<QString>("description"_L1),
        .status = object.required<QString>("status"_L1),
        .deadline = object.optional<QDateTime>("deadline"_L1),
        .page = object.optional<QString>("page"_L1),
        .pageTitle = object.optional<QString>("pageTitle"_L1),
        .length = object.optional<Length>("length"_L1),
        .holdMode = object.optional<QString>("holdMode"_L1),
        .allowNo = object.optional<bool>("allowNo"_L1),
        .allowMaybe = object.optional<bool>("allowMaybe"_L1),
        .holdMaybe = object.optional<bool>("holdMaybe"_L1),
        .holdBusy = object.optional<bool>("holdBusy"_L1),
        .customMinutes = object.optional<qint64>("customMinutes"_L1),
        .lengthMode = object.optional<QString>("lengthMode"_L1),
        .bookingType = object.required<BookingType>("bookingType"_L1),
        .options = object.required<QList<Option>>("options"_L1),
        .participants = object.optional<QList<Participant>>("participants"_L1),
        .shareUrl = object.optional<QString>("shareUrl"_L1),
        .hostUrl = object.optional<QString>("hostUrl"_L1),
    };
}

// The static is built on the first call and shared afterwards, which is what makes returning a
// reference valid.
const QString& Poll::quickType()
{
    static const QString type = u"quick-poll"_s;
    return type;
}

bool Poll::isQuick() const
{
    // An unset kind never equals the text, so such a poll is judged by its booking type. A poll of
    // another kind is still quick when its booking type has the quick id.
    if (kind == u"quick"_s)
        return true;
    return bookingType.id == quickType();
}

size_t qHash(const Poll::Avoid& avoid, size_t seed) noexcept
{
    return records::hashFields(seed, avoid.minutesBefore, avoid.minutesAfter);
}

size_t qHash(const Poll::BookingType& type, size_t seed) noexcept
{
    return records::hashFields(seed, type.id, type.name);
}

size_t qHash(const Poll::Option& option, size_t seed) noexcept
{
    return records::hashFields(seed, option.optionId, option.start, option.end, option.yes, option.maybe, option.no,
        option.past, option.disabled, option.available, option.custom);
}

size_t qHash(const Poll::Participant& participant, size_t seed) noexcept
{
    return records::hashFields(seed, participant.id, participant.name);
}

// Options are hashed with their votes, so a new vote can change a poll's hash: a poll used as a
// key must not be altered in place. A field added to decode belongs here as well if comparison
// looks at it.
size_t qHash(const Poll& poll, size_t seed) noexcept
{
    return records::hashFields(seed, poll.id, poll.kind, poll.avoid, poll.title, poll.description, poll.status,
        poll.deadline, poll.page, poll.pageTitle, poll.length, poll.holdMode, poll.allowNo, poll.allowMaybe,
        poll.holdMaybe, poll.holdBusy, poll.customMinutes, poll.lengthMode, poll.bookingType, poll.options,
        poll.participants, poll.shareUrl, poll.hostUrl);
}
