/*
 * Holds the records for other people, the groups they form and what is shared between them,
 * together with the texts and colours of the sharing kinds. Enum values travel as text through
 * constant tables, which serve both directions of the conversion. Decoding runs from the listing
 * down into its people and groups: people are read leniently, groups strictly. The hash functions
 * at the end feed the same fields that the records' defaulted comparisons use, so equal records
 * hash alike.
 */
#include "records/People.h"

#include "base/EnumText.h"
#include "records/Hashing.h"

using namespace Qt::StringLiterals;

namespace {

// The number in the type is the count of rows and has to grow with them. rawValue, fromRawValue
// and allCases all draw on this table, so a new kind needs a row here.
constexpr enumText::Table<PeopleKind, 3> kPeopleKinds { {
    { PeopleKind::work, u"work" },
    { PeopleKind::nonWork, u"nonWork" },
    { PeopleKind::both, u"both" },
} };

// Same texts as for PeopleKind, but a separate enum and table: a change to one does not reach the
// other.
constexpr enumText::Table<PeopleGroup::Shares, 3> kGroupShares { {
    { PeopleGroup::Shares::work, u"work" },
    { PeopleGroup::Shares::nonWork, u"nonWork" },
    { PeopleGroup::Shares::both, u"both" },
} };

// "other" has a row of its own, so that text is read as a match, and Person::decode also falls
// back to it.
constexpr enumText::Table<Person::State, 4> kPersonStates { {
    { Person::State::accepted, u"accepted" },
    { Person::State::incoming, u"incoming" },
    { Person::State::outgoing, u"outgoing" },
    { Person::State::other, u"other" },
} };

// An empty name counts as no name: with name "" and username "sam" the result is "sam". The result
// is empty only when the username is empty too.
QString nameOrUsername(const std::optional<QString>& name, const QString& username)
{
    return name && !name->isEmpty() ? *name : username;
}

} // namespace

// ---- Kinds ----

QString peopleKind::rawValue(PeopleKind kind)
{
    return enumText::text(kind, kPeopleKinds);
}

std::optional<PeopleKind> peopleKind::fromRawValue(QStringView text)
{
    return enumText::value(text, kPeopleKinds);
}

// The case for both leaves the switch and shares the final return, so the function has a result on
// every path.
QString peopleKind::title(PeopleKind kind)
{
    switch (kind) {
    case PeopleKind::work:
        return u"Work"_s;
    case PeopleKind::nonWork:
        return u"Non-work"_s;
    case PeopleKind::both:
        break;
    }
    return u"Both"_s;
}

// rgb parses these texts and dereferences the result unchecked, so each one has to stay a valid
// "#rrggbb" colour.
QString peopleKind::hex(PeopleKind kind)
{
    switch (kind) {
    case PeopleKind::work:
        return u"#238be6"_s;
    case PeopleKind::nonWork:
        return u"#f0b400"_s;
    case PeopleKind::both:
        break;
    }
    return u"#ffffff"_s;
}

RGB peopleKind::rgb(PeopleKind kind, bool light)
{
    // The white of both would vanish on a light ground: the design's mid grey instead.
    if (kind == PeopleKind::both && light)
        return *RGB::fromHex(u"#868e96");
    // The global one-argument function, which gives the fixed colour whatever the appearance.
    return ::rgb(kind);
}

// Follows the ground that rgb gives: both is white in the dark and takes a black tick, but grey in
// the light and takes a white one. Work and non-work take white in either appearance.
RGB peopleKind::tick(PeopleKind kind, bool light)
{
    return kind == PeopleKind::both && !light ? RGB::black() : RGB::white();
}

QList<PeopleKind> peopleKind::allCases()
{
    return enumText::cases(kPeopleKinds);
}

// Goes through the text form, so hex stays the one place where the fixed colours are written.
RGB rgb(PeopleKind kind)
{
    const QString text = peopleKind::hex(kind);
    return *RGB::fromHex(QStringView(text));
}

// ---- Shares ----

PeopleShares PeopleShares::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .work = object.optional<bool>("work"_L1).value_or(false),
        .nonWork = object.optional<bool>("nonWork"_L1).value_or(false),
    };
}

QJsonObject PeopleShares::toJson() const
{
    return { { u"work"_s, work }, { u"nonWork"_s, nonWork } };
}

// For both, one flag is enough: with work true and nonWork false, asking for both gives true.
bool PeopleShares::operator[](PeopleKind kind) const
{
    switch (kind) {
    case PeopleKind::work:
        return work;
    case PeopleKind::nonWork:
        return nonWork;
    case PeopleKind::both:
        break;
    }
    return work || nonWork;
}

// Both passes the two tests and writes both flags, so set(both, false) clears everything. Reading
// is looser than writing: after set(work, true) alone, both already reads as true while nonWork is
// still false.
void PeopleShares::set(PeopleKind kind, bool value)
{
    if (kind != PeopleKind::nonWork)
        work = value;
    if (kind != PeopleKind::work)
        nonWork = value;
}

// ---- People ----

PeopleMe PeopleMe::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .userId = object.required<qint64>("userId"_L1),
        .username = object.required<QString>("username"_L1),
        .name = object.optional<QString>("name"_L1),
        .email = object.optional<QString>("email"_L1),
    };
}

// Absent texts, flags and lists become empty or false values, so callers need no check for them.
// Name, email and timezone stay optional, which keeps "not given" apart from "empty".
Person Person::decode(const json::Value& value)
{
    const json::Object object(value);
    Person person;
    person.userId = object.required<qint64>("userId"_L1);
    person.username = object.optional<QString>("username"_L1).value_or(QString());
    person.name = object.optional<QString>("name"_L1);
    person.email = object.optional<QString>("email"_L1);
    person.timezone = object.optional<QString>("timezone"_L1);
    // An unknown or missing state is not an error: it is the state "other".
    const QString state = object.optional<QString>("state"_L1).value_or(QString());
    person.state = enumText::value(state, kPersonStates).value_or(State::other);
    person.iShare = object.optional<PeopleShares>("iShare"_L1).value_or(PeopleShares());
    person.theyShare = object.optional<PeopleShares>("theyShare"_L1).value_or(PeopleShares());
    person.tags = object.optional<QStringList>("tags"_L1).value_or(QStringList());
    person.groupIds = object.optional<QStringList>("groupIds"_L1).value_or(QStringList());
    return person;
}

// The username may have been absent and read as empty, so a person with neither a name nor a
// username gives an empty text here.
QString Person::displayName() const
{
    return nameOrUsername(name, username);
}

// ---- Groups ----

QString groupShares::rawValue(PeopleGroup::Shares shares)
{
    return enumText::text(shares, kGroupShares);
}

std::optional<PeopleGroup::Shares> groupShares::fromRawValue(QStringView text)
{
    return enumText::value(text, kGroupShares);
}

QString groupShares::title(PeopleGroup::Shares shares)
{
    switch (shares) {
    case PeopleGroup::Shares::work:
        return u"Work"_s;
    case PeopleGroup::Shares::nonWork:
        return u"Non-work"_s;
    case PeopleGroup::Shares::both:
        break;
    }
    return u"Work and non-work"_s;
}

QList<PeopleGroup::Shares> groupShares::allCases()
{
    return enumText::cases(kGroupShares);
}

// This is how required<Shares> reads the "shares" key of groups and previews. Unlike a person's
// state, an unknown text is an error with no fallback value.
PeopleGroup::Shares json::Decoding<PeopleGroup::Shares>::decode(const Value& value)
{
    const QString text = value.toString();
    if (const std::optional<PeopleGroup::Shares> shares = groupShares::fromRawValue(text))
        return *shares;
    // fail does not come back, which is why no return follows it.
    value.fail(DecodeError::Kind::DataCorrupted,
        u"Cannot initialize PeopleGroup.Shares from invalid String value %1"_s.arg(text));
}

PeopleGroup::Member PeopleGroup::Member::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .userId = object.required<qint64>("userId"_L1),
        .username = object.required<QString>("username"_L1),
        .name = object.optional<QString>("name"_L1),
    };
}

QString PeopleGroup::Member::displayName() const
{
    return nameOrUsername(name, username);
}

// All four keys must be there; a group without members has to carry an empty list, not leave the
// key out.
PeopleGroup PeopleGroup::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .name = object.required<QString>("name"_L1),
        .shares = object.required<Shares>("shares"_L1),
        .members = object.required<QList<Member>>("members"_L1),
    };
}

// No key is required: an empty object gives no "me" and three empty lists.
PeopleList PeopleList::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .me = object.optional<PeopleMe>("me"_L1),
        .people = object.optional<QList<Person>>("people"_L1).value_or(QList<Person>()),
        .groups = object.optional<QList<PeopleGroup>>("groups"_L1).value_or(QList<PeopleGroup>()),
        .tags = object.optional<QStringList>("tags"_L1).value_or(QStringList()),
    };
}

// memberCount stays none when the key is absent, so an unknown count is not mistaken for 0.
PeopleGroupPreview PeopleGroupPreview::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .name = object.required<QString>("name"_L1),
        .shares = object.required<PeopleGroup::Shares>("shares"_L1),
        .memberCount = object.optional<qint64>("memberCount"_L1),
    };
}

// ---- Hashing ----

size_t qHash(const PeopleShares& shares, size_t seed) noexcept
{
    return records::hashFields(seed, shares.work, shares.nonWork);
}

size_t qHash(const PeopleMe& me, size_t seed) noexcept
{
    return records::hashFields(seed, me.userId, me.username, me.name, me.email);
}

size_t qHash(const Person& p, size_t seed) noexcept
{
    return records::hashFields(
        seed, p.userId, p.username, p.name, p.email, p.timezone, p.state, p.iShare, p.theyShare, p.tags, p.groupIds);
}

size_t qHash(const PeopleGroup::Member& member, size_t seed) noexcept
{
    return records::hashFields(seed, member.userId, member.username, member.name);
}

size_t qHash(const PeopleGroup& group, size_t seed) noexcept
{
    return records::hashFields(seed, group.id, group.name, group.shares, group.members);
}
