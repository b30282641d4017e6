/*
 * Keeps the people list, the picks, the filters and the loaded free time, and derives from them
 * name-ordered lists and one overlay layer. Loads are coroutines that take a token from a counter,
 * wait for the server, and write through apply, setSharing or setSpans only while that token is
 * still the newest. Code that alters m_people must also drop the index, which is built on demand
 * and refers to people by position. Free time is keyed by kind and user id, so changing the kind
 * leaves loaded spans in place, and the overlay exists only once each pick has an entry for the
 * current kind.
 */
#include "model/people/PeopleStore.h"

#include "model/core/Tried.h"
#include "model/workspaces/WorkspaceStore.h"

#include <QCollator>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kPeopleKindKey = u"peopleKind"_s;

/// Whether `word` is found in `text` the way the workspace search finds it at
/// any strength: a word start, a part, or its letters in order. Each of
/// those has the letters in order, so that alone decides. Both are folded.
bool foundIn(const QString& word, const QString& text)
{
    // An empty word counts as not found, so callers must leave empty words out, as searchWords
    // does.
    if (word.isEmpty() || text.isEmpty())
        return false;
    // Taking the earliest place for each letter is enough. "ae" in "anne" finds a at 0, then looks
    // from 1 and finds e at 3; "nn" in "ana" finds n at 1 and nothing from 2 on.
    qsizetype at = 0;
    for (const QChar c : word) {
        at = text.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

/// Per person, in list order: the place of the display name in the locale's
/// order and the folded texts the search reads.
struct PeopleStore::Index {
    struct Entry {
        QString name;
        QString username;
        QString email;
    };
    QList<Entry> folded;
    /// Indexes into the people list, in name order.
    QList<qsizetype> byName;
};

PeopleStore::PeopleStore(Defaults settings)
    : m_settings(std::move(settings))
{
    // A stored value that stands for no kind falls back to work.
    m_kind = peopleKind::fromRawValue(m_settings.string(kPeopleKindKey).value_or(QString())).value_or(PeopleKind::work);
}

// Defined here because destroying m_index needs the complete Index, which the header only
// declares.
PeopleStore::~PeopleStore() = default;

QString PeopleStore::layerPrefix()
{
    return u"people:"_s;
}

QString PeopleStore::spanKey(PeopleKind kind, qint64 userId)
{
    return peopleKind::rawValue(kind) + u':' + QString::number(userId);
}

QString PeopleStore::rangeKey(const QDateTime& from, const QDateTime& to)
{
    // Seventeen significant digits tell any two doubles apart, so ranges a millisecond apart get
    // different keys. From 1500 ms to 3000 ms gives "1.5|3".
    return QString::number(double(from.toMSecsSinceEpoch()) / 1000.0, 'g', 17) + u'|'
        + QString::number(double(to.toMSecsSinceEpoch()) / 1000.0, 'g', 17);
}

void PeopleStore::changed()
{
    // onChanged may be unset, and calling an empty std::function throws.
    if (onChanged)
        onChanged();
}

void PeopleStore::peopleChanged()
{
    // The index goes before onChanged runs, or a listener reading a list there would use positions
    // of the old people list.
    m_index.reset();
    changed();
}

const PeopleStore::Index& PeopleStore::index() const
{
    // The reference returned holds only until the next reset of m_index, so don't keep it across a
    // change of the people.
    if (m_index)
        return *m_index;
    auto index = std::make_unique<Index>();
    index->folded.reserve(m_people.size());
    QList<QCollatorSortKey> keys;
    keys.reserve(m_people.size());
    const QCollator collator;
    for (const Person& person : m_people) {
        const QString name = person.displayName();
        index->folded.append({ WorkspaceStore::folded(name), WorkspaceStore::folded(person.username),
            WorkspaceStore::folded(person.email.value_or(QString())) });
        // One sort key per person, made from the unfolded name, spares the sort a full collation
        // at each comparison.
        keys.append(collator.sortKey(name));
        index->byName.append(index->byName.size());
    }
    // Only the positions are sorted, so m_people keeps the server's order; being stable, the sort
    // leaves people of equal names in that order too.
    std::stable_sort(index->byName.begin(), index->byName.end(),
        [&](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });
    m_index = std::move(index);
    return *m_index;
}

// ---- State ----

void PeopleStore::apply(const PeopleList& list)
{
    m_me = list.me;
    m_people = list.people;
    m_groups = list.groups;
    m_tags = list.tags;
    m_index.reset();
    // Must follow the assignments above: pickable looks ids up in the new m_me and m_people.
    filterPicked();
    // A group pill stays while its group is listed, a tag pill while its tag
    // is, in any letter case.
    QSet<QString> pills;
    // A kept pill retains its own spelling: "t:VIP" stays as it is when the list has the tag
    // "vip". A pill with neither prefix matches nothing here and is dropped.
    for (const QString& pill : std::as_const(m_pills)) {
        bool keep = false;
        if (pill.startsWith(u"g:"_s))
            keep = std::any_of(m_groups.cbegin(), m_groups.cend(),
                [&](const PeopleGroup& group) { return u"g:"_s + group.id == pill; });
        if (!keep)
            keep = std::any_of(m_tags.cbegin(), m_tags.cend(),
                [&](const QString& tag) { return QString::compare(u"t:"_s + tag, pill, Qt::CaseInsensitive) == 0; });
        if (keep)
            pills.insert(pill);
    }
    m_pills = pills;
    changed();
}

void PeopleStore::setSharing(const std::optional<PeopleSharing>& sharing)
{
    m_sharing = sharing;
    changed();
}

void PeopleStore::setOpen(bool open)
{
    m_open = open;
    changed();
}

void PeopleStore::setKind(PeopleKind kind)
{
    m_kind = kind;
    m_settings.set(kPeopleKindKey, peopleKind::rawValue(kind));
    // Needs the new m_kind, which pickable reads.
    filterPicked();
    changed();
}

void PeopleStore::setPicked(const QSet<qint64>& picked)
{
    // Taken as given; ids that aren't pickable stay until apply or setKind filters them.
    m_picked = picked;
    changed();
}

void PeopleStore::setSearch(const QString& search)
{
    // The same text again causes no notification.
    if (search == m_search)
        return;
    m_search = search;
    changed();
}

void PeopleStore::setPills(const QSet<QString>& pills)
{
    m_pills = pills;
    changed();
}

void PeopleStore::togglePill(const QString& pill)
{
    if (!m_pills.remove(pill))
        m_pills.insert(pill);
    changed();
}

void PeopleStore::setSpans(const QHash<QString, QList<Span>>& spans, const std::optional<QString>& range)
{
    m_spans = spans;
    m_spanRange = range;
    changed();
}

bool PeopleStore::pickable(qint64 userId) const
{
    // The user's own id passes for every kind and needs no entry in m_people. Anyone else must be
    // listed and share the current kind, whatever their state.
    if (m_me && m_me->userId == userId)
        return true;
    const std::optional<Person> found = person(userId);
    return found && found->theyShare[m_kind];
}

void PeopleStore::filterPicked()
{
    // Doesn't notify; apply and setKind call changed() once they are done.
    m_picked.removeIf([&](qint64 id) { return !pickable(id); });
}

// ---- Derived ----

QList<Person> PeopleStore::inState(Person::State state) const
{
    QList<Person> result;
    for (const qsizetype i : index().byName)
        if (m_people[i].state == state)
            result.append(m_people[i]);
    return result;
}

QList<Person> PeopleStore::incoming() const
{
    return inState(Person::State::incoming);
}

QList<Person> PeopleStore::outgoing() const
{
    return inState(Person::State::outgoing);
}

QList<Person> PeopleStore::accepted() const
{
    return inState(Person::State::accepted);
}

QList<Person> PeopleStore::listed() const
{
    const Index& idx = index();
    const QStringList words = searchWords();
    // The index holds folded texts, so the words are folded the same way, once for the whole list.
    QStringList folded;
    folded.reserve(words.size());
    for (const QString& word : words)
        folded.append(WorkspaceStore::folded(word));
    QList<Person> result;
    for (const qsizetype i : idx.byName) {
        const Person& person = m_people[i];
        if (person.state != Person::State::accepted)
            continue;
        const Index::Entry& texts = idx.folded[i];
        // Each word must fit within one text, but different words may fit different ones: one the
        // name, another the e-mail. With no words this is true, so an empty search lists everyone
        // the pills let through.
        const bool wordsFound = std::all_of(folded.cbegin(), folded.cend(), [&](const QString& word) {
            return foundIn(word, texts.name) || foundIn(word, texts.username) || foundIn(word, texts.email);
        });
        if (wordsFound && pillsHold(person))
            result.append(person);
    }
    return result;
}

QList<PeopleGroup> PeopleStore::groupsByName() const
{
    QList<PeopleGroup> sorted = m_groups;
    const QCollator collator;
    std::stable_sort(sorted.begin(), sorted.end(),
        [&](const PeopleGroup& a, const PeopleGroup& b) { return collator.compare(a.name, b.name) < 0; });
    return sorted;
}

QStringList PeopleStore::tagsByName() const
{
    QStringList sorted = m_tags;
    const QCollator collator;
    std::stable_sort(
        sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return sorted;
}

bool PeopleStore::overlaid() const
{
    // The check for no picks is needed because all_of is true on an empty set.
    if (!m_open || m_picked.isEmpty())
        return false;
    // A key with an empty list counts as loaded: that person is simply never free.
    return std::all_of(
        m_picked.cbegin(), m_picked.cend(), [&](qint64 id) { return m_spans.contains(spanKey(m_kind, id)); });
}

QStringList PeopleStore::pickedNames() const
{
    QStringList names;
    // The set has no fixed order, hence the sort below. A pick that is neither the user nor a
    // listed person gives no name.
    for (const qint64 id : m_picked) {
        if (m_me && m_me->userId == id)
            names.append(u"Me"_s);
        else if (const std::optional<Person> found = person(id))
            names.append(found->displayName());
    }
    const QCollator collator;
    std::sort(
        names.begin(), names.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

std::optional<Person> PeopleStore::person(qint64 userId) const
{
    for (const Person& person : m_people)
        if (person.userId == userId)
            return person;
    return std::nullopt;
}

std::optional<PeopleGroup> PeopleStore::group(const QString& id) const
{
    for (const PeopleGroup& group : m_groups)
        if (group.id == id)
            return group;
    return std::nullopt;
}

QStringList PeopleStore::searchWords() const
{
    // "  Ann  Lee " gives "ann" and "lee"; a blank search gives no words.
    return m_search.toLower().split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
}

bool PeopleStore::pillsHold(const Person& person) const
{
    // Pills narrow together: two group pills demand membership of both groups. Group ids compare
    // exactly, tags in any letter case, and a pill with neither prefix is ignored.
    for (const QString& pill : m_pills) {
        if (pill.startsWith(u"g:"_s)) {
            if (!person.groupIds.contains(pill.mid(2)))
                return false;
        } else if (pill.startsWith(u"t:"_s)) {
            const QString tag = pill.mid(2);
            if (!std::any_of(person.tags.cbegin(), person.tags.cend(),
                    [&](const QString& t) { return QString::compare(t, tag, Qt::CaseInsensitive) == 0; }))
                return false;
        }
    }
    return true;
}

bool PeopleStore::matches(const Person& person) const
{
    // Reads the texts from the person given rather than the index, so it also works for someone
    // not in m_people. Unlike listed, it ignores the state.
    const QString name = person.displayName();
    const QString email = person.email.value_or(QString());
    for (const QString& word : searchWords())
        if (!WorkspaceStore::fuzzy(word, name) && !WorkspaceStore::fuzzy(word, person.username)
            && !WorkspaceStore::fuzzy(word, email))
            return false;
    return pillsHold(person);
}

// ---- Changes ----

void PeopleStore::change(qint64 userId, const std::function<void(Person&)>& edit)
{
    for (Person& person : m_people)
        if (person.userId == userId) {
            // The edit works on the entry inside m_people, so it must not add or remove people. An
            // id that isn't listed changes nothing and notifies no one.
            edit(person);
            peopleChanged();
            return;
        }
}

void PeopleStore::change(const QString& groupId, const std::function<void(PeopleGroup&)>& edit)
{
    for (PeopleGroup& group : m_groups)
        if (group.id == groupId) {
            edit(group);
            // The index holds nothing of groups, so it can stay.
            changed();
            return;
        }
}

void PeopleStore::forget(qint64 userId)
{
    m_people.removeIf([&](const Person& person) { return person.userId == userId; });
    m_picked.remove(userId);
    peopleChanged();
}

void PeopleStore::putBack(qint64 userId, const QList<Person>& before, bool picked)
{
    // Someone listed again meanwhile, say by a load, is left as they are, and the pick isn't
    // restored either.
    if (person(userId))
        return;
    // Counts only earlier people still present. With 1, 2, 3, 4 before and 2, 4 left, putting 3
    // back skips 1, counts 2 and inserts at 1, giving 2, 3, 4.
    qsizetype at = 0;
    for (const Person& earlier : before) {
        if (earlier.userId == userId) {
            m_people.insert(std::min(at, m_people.size()), earlier);
            if (picked)
                m_picked.insert(userId);
            peopleChanged();
            return;
        }
        // Count those before it that are still listed.
        if (person(earlier.userId))
            ++at;
    }
}

void PeopleStore::reset()
{
    m_me.reset();
    m_people.clear();
    m_groups.clear();
    m_tags.clear();
    m_sharing.reset();
    m_picked.clear();
    m_pills.clear();
    m_search.clear();
    m_spans.clear();
    m_spanRange.reset();
    // Whatever was asked of the old connection must not land here.
    ++m_generation;
    ++m_spanGeneration;
    peopleChanged();
}

// ---- Loads ----

QCoro::Task<void> PeopleStore::load(AdminAPI api, bool sharing)
{
    const std::weak_ptr<int> alive = m_alive;
    // If a second load starts while the first waits, the counter goes from 1 to 2, and the first
    // finds its token 1 outdated.
    const quint64 token = ++m_generation;
    QCoro::Task<std::optional<PeopleList>> listing = orNone(api.people());
    const std::optional<PeopleList> listed = co_await std::move(listing);
    if (!listed)
        co_return;
    const PeopleList& list = *listed;
    // The expired check must come first: once the store is gone, reading m_generation would touch
    // freed memory.
    if (alive.expired() || m_generation != token)
        co_return;
    apply(list);
    if (!sharing && m_sharing)
        co_return;
    QCoro::Task<std::optional<PeopleSharing>> reading = orNone(api.peopleSharing());
    const std::optional<PeopleSharing> answer = co_await std::move(reading);
    if (!answer)
        co_return;
    // An answer of an older load, or of the connection before a reset, is dropped.
    if (alive.expired() || m_generation != token)
        co_return;
    setSharing(answer);
}

QCoro::Task<void> PeopleStore::loadSpans(AdminAPI api, QDateTime from, QDateTime to, bool fresh)
{
    const std::weak_ptr<int> alive = m_alive;
    const QString range = rangeKey(from, to);
    // A new range makes all held spans useless, so every pick is asked for again.
    const bool stale = fresh || m_spanRange != range;
    // Copied because m_kind may change during the wait; the answer is filed under the kind that
    // was asked for.
    const PeopleKind kind = m_kind;
    QList<qint64> ids;
    for (const qint64 id : std::as_const(m_picked))
        if (stale || !m_spans.contains(spanKey(kind, id)))
            ids.append(id);
    std::sort(ids.begin(), ids.end());
    // Leaves before taking a token, so a load already in flight stays the newest and may still
    // apply.
    if (ids.isEmpty())
        co_return;
    const quint64 token = ++m_spanGeneration;
    QCoro::Task<std::optional<AdminAPI::PeopleSpans>> reading = orNone(api.peopleAvailability(ids, kind, from, to));
    const std::optional<AdminAPI::PeopleSpans> answered = co_await std::move(reading);
    if (!answered)
        co_return;
    const AdminAPI::PeopleSpans& answer = *answered;
    if (alive.expired() || m_spanGeneration != token)
        co_return;
    // For the same range the new entries join those held; otherwise spans of every person and kind
    // are dropped, as they belong to the old range.
    QHash<QString, QList<Span>> spans = stale ? QHash<QString, QList<Span>>() : m_spans;
    // Someone the server leaves out is never free in the range.
    for (const qint64 id : std::as_const(ids))
        spans.insert(spanKey(kind, id), answer.value(id).value_or(QList<Span>()));
    setSpans(spans, range);
}

// ---- Overlay ----

namespace {

/// A span as milliseconds since 1970, start and end.
using MilliSpan = std::pair<qint64, qint64>;

/// Sorted, joined, without empty spans: `Span::merged` on milliseconds.
std::vector<MilliSpan> mergedMillis(std::vector<MilliSpan> spans)
{
    std::erase_if(spans, [](const MilliSpan& span) { return span.second <= span.first; });
    std::sort(spans.begin(), spans.end());
    std::vector<MilliSpan> merged;
    merged.reserve(spans.size());
    for (const MilliSpan& span : spans) {
        // Comparing with the last span alone works because the list is sorted. 0–10, 5–8 and 10–20
        // become 0–20: touching spans join, and the max keeps 5–8 from shortening the first.
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

std::vector<MilliSpan> millisOf(const QList<Span>& spans)
{
    std::vector<MilliSpan> result;
    result.reserve(std::size_t(spans.size()));
    for (const Span& span : spans)
        result.emplace_back(span.start.toMSecsSinceEpoch(), span.end.toMSecsSinceEpoch());
    return result;
}

/// `Span::intersect` of two merged lists.
std::vector<MilliSpan> intersectMillis(const std::vector<MilliSpan>& a, const std::vector<MilliSpan>& b)
{
    std::vector<MilliSpan> result;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const qint64 start = std::max(a[i].first, b[j].first);
        const qint64 end = std::min(a[i].second, b[j].second);
        if (end > start)
            result.emplace_back(start, end);
        // The span that ends first can meet nothing later in the other list, so it is passed. For
        // 0–10, 20–30 against 5–25 this yields 5–10, then 20–25.
        if (a[i].second < b[j].second)
            ++i;
        else
            ++j;
    }
    return result;
}

} // namespace

std::optional<StructureLayer> PeopleStore::overlay(const std::optional<QList<Span>>& within) const
{
    if (!m_open || m_picked.isEmpty())
        return std::nullopt;
    // The same sweeps as Span::merged and Span::intersect, on milliseconds:
    // the overlay is worked out on every list of shown layers.
    std::optional<std::vector<MilliSpan>> running;
    // Unset means no limit yet, while an empty list means no time is left; a given but empty
    // `within` therefore yields a layer without spans.
    if (within)
        running = mergedMillis(millisOf(*within));
    for (const qint64 id : m_picked) {
        const auto entry = m_spans.constFind(spanKey(m_kind, id));
        if (entry == m_spans.cend())
            return std::nullopt;
        // Merged first, since intersectMillis relies on sorted spans that don't overlap.
        std::vector<MilliSpan> free = mergedMillis(millisOf(*entry));
        running = running ? intersectMillis(*running, free) : std::move(free);
    }
    QList<Span> open;
    if (running) {
        open.reserve(qsizetype(running->size()));
        for (const MilliSpan& span : *running)
            open.append(Span { QDateTime::fromMSecsSinceEpoch(span.first, Qt::UTC),
                QDateTime::fromMSecsSinceEpoch(span.second, Qt::UTC) });
    }
    QStringList names;
    for (const qint64 id : m_picked) {
        if (m_me && m_me->userId == id)
            names.append(u"Me"_s);
        else if (const std::optional<Person> found = person(id))
            names.append(found->displayName());
    }
    // Gives the same picks the same layer name whatever the set's order. This is plain character
    // order, unlike pickedNames: "Zoe" comes before "anna".
    names.sort(Qt::CaseSensitive);
    Structure structure;
    // The id depends on the kind alone, so it stays the same when the picks change.
    structure.id = layerPrefix() + peopleKind::rawValue(m_kind);
    structure.status = u"live"_s;
    structure.name = names.join(u", "_s);
    structure.eventName = QString();
    structure.color = peopleKind::hex(m_kind);
    structure.mode = u"manual"_s;
    return StructureLayer { structure, {}, open };
}
