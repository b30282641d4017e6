#pragma once

#include "base/Json.h"
#include "base/RGB.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// Which time of other people is meant: work time, non-work time, or both.
enum class PeopleKind { work, nonWork, both };

namespace peopleKind {
/// "work", "nonWork", "both"
QString rawValue(PeopleKind kind);
/// The kind of an exact raw text; none for any other.
std::optional<PeopleKind> fromRawValue(QStringView text);
/// "Work", "Non-work", "Both"
QString title(PeopleKind kind);
/// The kind's fixed colour as "#rrggbb".
QString hex(PeopleKind kind);
/// The colour for a light or dark appearance: both is grey on light grounds.
RGB rgb(PeopleKind kind, bool light);
/// The colour of a tick drawn on the kind's colour: black on the white of both in the dark.
RGB tick(PeopleKind kind, bool light);
/// work, nonWork, both
QList<PeopleKind> allCases();
} // namespace peopleKind

/// The kind's fixed colour.
RGB rgb(PeopleKind kind);

/// The two share flags of one direction.
struct PeopleShares {
    bool work = false;
    bool nonWork = false;

    /// Missing or null flags read as false.
    static PeopleShares decode(const json::Value& value);
    /// Both keys, always.
    QJsonObject toJson() const;

    /// work, nonWork, or either of them for both.
    bool operator[](PeopleKind kind) const;
    /// Sets work unless the kind is nonWork, and nonWork unless it is work.
    void set(PeopleKind kind, bool value);

    friend bool operator==(const PeopleShares&, const PeopleShares&) = default;
};

/// The signed-in user as the people listing names them.
struct PeopleMe {
    qint64 userId = 0;
    QString username;
    std::optional<QString> name;
    std::optional<QString> email;

    static PeopleMe decode(const json::Value& value);
    friend bool operator==(const PeopleMe&, const PeopleMe&) = default;
};

/// Another user with whom the signed-in user is connected or asking to
/// connect. Read leniently: only "userId" is required.
struct Person {
    enum class State { accepted, incoming, outgoing, other };

    qint64 userId = 0;
    QString username;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> timezone;
    State state = State::other;
    /// What the signed-in user shares with this person.
    PeopleShares iShare;
    /// What this person shares with the signed-in user.
    PeopleShares theyShare;
    QStringList tags;
    QStringList groupIds;

    static Person decode(const json::Value& value);
    /// The name when present and not empty, else the username.
    QString displayName() const;

    friend bool operator==(const Person&, const Person&) = default;
};

/// A named group whose members all share the group's kinds with each other.
struct PeopleGroup {
    /// Which time the members share; the raw values are those of PeopleKind.
    enum class Shares { work, nonWork, both };

    struct Member {
        qint64 userId = 0;
        QString username;
        std::optional<QString> name;

        static Member decode(const json::Value& value);
        QString displayName() const;
        friend bool operator==(const Member&, const Member&) = default;
    };

    QString id;
    QString name;
    Shares shares = Shares::work;
    QList<Member> members;

    static PeopleGroup decode(const json::Value& value);
    friend bool operator==(const PeopleGroup&, const PeopleGroup&) = default;
};

namespace groupShares {
QString rawValue(PeopleGroup::Shares shares);
std::optional<PeopleGroup::Shares> fromRawValue(QStringView text);
/// "Work", "Non-work", "Work and non-work"
QString title(PeopleGroup::Shares shares);
QList<PeopleGroup::Shares> allCases();
} // namespace groupShares

/// The answer of the people listing.
struct PeopleList {
    std::optional<PeopleMe> me;
    QList<Person> people;
    QList<PeopleGroup> groups;
    /// The labels in use.
    QStringList tags;

    static PeopleList decode(const json::Value& value);
    friend bool operator==(const PeopleList&, const PeopleList&) = default;
};

/// What a group invitation shows before the user joins.
struct PeopleGroupPreview {
    QString id;
    QString name;
    PeopleGroup::Shares shares = PeopleGroup::Shares::work;
    std::optional<qint64> memberCount;

    static PeopleGroupPreview decode(const json::Value& value);
};

size_t qHash(const PeopleShares& shares, size_t seed = 0) noexcept;
size_t qHash(const PeopleMe& me, size_t seed = 0) noexcept;
size_t qHash(const Person& person, size_t seed = 0) noexcept;
size_t qHash(const PeopleGroup::Member& member, size_t seed = 0) noexcept;
size_t qHash(const PeopleGroup& group, size_t seed = 0) noexcept;

namespace json {
template <> struct Decoding<PeopleGroup::Shares> {
    static PeopleGroup::Shares decode(const Value& value);
};
} // namespace json
