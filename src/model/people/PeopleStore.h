#pragma once

#include "base/Defaults.h"
#include "model/core/StructureLayer.h"
#include "net/AdminAPI.h"
#include "records/People.h"
#include "records/PeopleSharing.h"
#include "records/Span.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

/// Everything the sharing feature shows and the state of the people overlay:
/// the user's entry in the people list, the connected people, groups and
/// tags, the user's own sharing settings, whether the sharing panel is open,
/// which kind of shared time is overlaid (kept in the profile's settings
/// under "peopleKind"), the picks, the panel's search text and filter pills,
/// and the free time loaded for picked people.
///
/// Main thread only. Every write calls `onChanged`; the model marks its
/// `People` field there. The sort keys and folded search texts of the people
/// are built on the first read after the people change.
class PeopleStore {
public:
    /// `settings` is the profile's settings domain; "peopleKind" is read from it once, here.
    explicit PeopleStore(Defaults settings);
    ~PeopleStore();
    PeopleStore(const PeopleStore&) = delete;
    PeopleStore& operator=(const PeopleStore&) = delete;

    /// Called after every change of what the store holds.
    std::function<void()> onChanged;

    /// "people:": the overlay's structure id is this and the kind's raw value.
    static QString layerPrefix();
    /// "<kind>:<user id>": where a person's free time of one kind is kept.
    static QString spanKey(PeopleKind kind, qint64 userId);
    /// Both instants as seconds since 1970, joined by "|".
    static QString rangeKey(const QDateTime& from, const QDateTime& to);

    // ---- State ----

    const std::optional<PeopleMe>& me() const { return m_me; }
    /// Every person of the list, in the server's order.
    const QList<Person>& people() const { return m_people; }
    const QList<PeopleGroup>& groups() const { return m_groups; }
    const QStringList& tags() const { return m_tags; }
    /// Takes a people list as a load does: picks and pills that no longer apply are dropped.
    void apply(const PeopleList& list);

    const std::optional<PeopleSharing>& sharing() const { return m_sharing; }
    void setSharing(const std::optional<PeopleSharing>& sharing);
    /// Whether the sharing panel is open; the overlay is drawn only then.
    bool open() const { return m_open; }
    void setOpen(bool open);
    PeopleKind kind() const { return m_kind; }
    /// Stores and saves the kind, then drops the picks that don't share it.
    void setKind(PeopleKind kind);
    /// User ids picked for the overlay; may hold the user's own.
    const QSet<qint64>& picked() const { return m_picked; }
    void setPicked(const QSet<qint64>& picked);
    const QString& search() const { return m_search; }
    void setSearch(const QString& search);
    /// "g:<group id>" and "t:<tag>" filters.
    const QSet<QString>& pills() const { return m_pills; }
    void setPills(const QSet<QString>& pills);
    void togglePill(const QString& pill);
    /// Loaded free time under `spanKey`.
    const QHash<QString, QList<Span>>& spans() const { return m_spans; }
    /// Replaces the loaded free time as a span load does, for the range key given.
    void setSpans(const QHash<QString, QList<Span>>& spans, const std::optional<QString>& range);
    const std::optional<QString>& spanRange() const { return m_spanRange; }

    // ---- Derived ----

    /// Requests to the user, in name order.
    QList<Person> incoming() const;
    /// The user's own requests, in name order.
    QList<Person> outgoing() const;
    /// Connected people, in name order.
    QList<Person> accepted() const;
    /// The accepted people that pass the search and the pills: what the panel lists.
    QList<Person> listed() const;
    QList<PeopleGroup> groupsByName() const;
    QStringList tagsByName() const;
    /// The panel is open, someone is picked and every pick's spans of the kind are loaded.
    bool overlaid() const;
    /// "Me" and the picked people's names, in the locale's order.
    QStringList pickedNames() const;

    std::optional<Person> person(qint64 userId) const;
    std::optional<PeopleGroup> group(const QString& id) const;
    /// Every search word is found (letters in order, case and accents aside)
    /// in the name, user name or e-mail, and every pill holds.
    bool matches(const Person& person) const;

    // ---- Changes ----

    void change(qint64 userId, const std::function<void(Person&)>& edit);
    void change(const QString& groupId, const std::function<void(PeopleGroup&)>& edit);
    /// Removes the person and their pick; their spans stay.
    void forget(qint64 userId);
    /// Puts a forgotten person back at their place in `before` (the list
    /// before they were forgotten), and their pick with them.
    void putBack(qint64 userId, const QList<Person>& before, bool picked);
    /// Empties what belongs to a connection; keeps the kind and the open flag.
    /// Answers of loads begun before are dropped.
    void reset();

    // ---- Loads: each never throws and reports nothing ----

    /// The people list, then the sharing settings when `sharing` is set or
    /// none are held. Only the latest load's answers apply.
    QCoro::Task<void> load(AdminAPI api, bool sharing);
    /// Free time of the picks for the current kind. Without `fresh` and for
    /// the same range, only picks without spans of the kind are asked for.
    QCoro::Task<void> loadSpans(AdminAPI api, QDateTime from, QDateTime to, bool fresh);

    /// The times inside `within` (when given) at which every pick is free,
    /// as a layer; none while closed, with no picks, or while a pick's spans
    /// are missing.
    std::optional<StructureLayer> overlay(const std::optional<QList<Span>>& within) const;

private:
    struct Index;

    void changed();
    /// Drops the people index and tells the model.
    void peopleChanged();
    const Index& index() const;
    QList<Person> inState(Person::State state) const;
    /// Keeps only the user's own id and people who share the kind.
    void filterPicked();
    bool pickable(qint64 userId) const;
    QStringList searchWords() const;
    /// Every pill holds for the person.
    bool pillsHold(const Person& person) const;

    Defaults m_settings;
    std::optional<PeopleMe> m_me;
    QList<Person> m_people;
    QList<PeopleGroup> m_groups;
    QStringList m_tags;
    std::optional<PeopleSharing> m_sharing;
    bool m_open = false;
    PeopleKind m_kind = PeopleKind::work;
    QSet<qint64> m_picked;
    QString m_search;
    QSet<QString> m_pills;
    QHash<QString, QList<Span>> m_spans;
    std::optional<QString> m_spanRange;
    /// Counts people loads (and resets): an answer applies only while it is unchanged.
    quint64 m_generation = 0;
    /// The same for span loads.
    quint64 m_spanGeneration = 0;
    /// Lets a suspended load see that the store is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    mutable std::unique_ptr<Index> m_index;
};
