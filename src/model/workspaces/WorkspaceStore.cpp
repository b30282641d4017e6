/*
 * Keeps the workspaces, their resources and what was read about availability, bookings and
 * members, and answers lookups and searches over them. A load asks the server, waits, and takes
 * the answer only while the store lives and the counter it noted is unchanged; `reset` raises both
 * counters to cut off requests under way. Reads go through an index built on first use from
 * `m_workspaces`, so whatever changes that list must drop the index, which `workspacesChanged`
 * does before telling the listener. Edits of a loaded workspace or resource go through `change`
 * and `replace`, which end there.
 */
#include "model/workspaces/WorkspaceStore.h"

#include "base/BlankText.h"
#include "model/core/Tried.h"

#include "net/APIError.h"

#include <QCollator>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kShownBookings = u"shownBookings"_s;
const QString kBookingWord = u" booking"_s;
const QString kPieceSeparator = u" - "_s;

// A list of one text reads back from the settings file as that text.
QSet<QString> storedIds(const Defaults& settings, const QString& key)
{
    const QVariant stored = settings.value(key);
    if (stored.typeId() == QMetaType::QString)
        return { stored.toString() };
    if (stored.typeId() != QMetaType::QStringList && stored.typeId() != QMetaType::QVariantList)
        return {};
    QSet<QString> ids;
    for (const QVariant& item : stored.toList()) {
        // One item that is not a string discards the whole list, not just that item.
        if (item.typeId() != QMetaType::QString)
            return {};
        ids.insert(item.toString());
    }
    return ids;
}

/// Lower case, white space runs as one space, none at either end.
QString normalised(const QString& text)
{
    return text.toLower().simplified();
}

// Counts characters as a reader sees them: a letter followed by a combining accent is one, and an
// empty text gives 0.
qsizetype graphemes(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QStringList tokens(const QString& folded)
{
    QStringList result;
    qsizetype start = -1;
    // Runs one step past the end, where `inside` is false, so that a token reaching the end of the
    // text is closed too. "room-12 b" gives "room", "12" and "b".
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool inside = i < folded.size() && folded.at(i).isLetterOrNumber();
        if (inside && start < 0)
            start = i;
        else if (!inside && start >= 0) {
            result.append(folded.mid(start, i - start));
            start = -1;
        }
    }
    return result;
}

/// A folded text with its tokens, as search compares it.
struct SearchText {
    QString folded;
    QStringList tokens;

    explicit SearchText(const QString& text = {})
        : folded(WorkspaceStore::folded(text))
        , tokens(::tokens(folded))
    {
    }
};

// Rates how well one folded word fits a text: 3 when a token starts with it, 2 when it occurs
// anywhere, 1 when its characters occur in order with gaps, none otherwise. For "boardroom", "boa"
// gives 3, "room" 2 and "bdm" 1.
std::optional<int> score(const QString& word, const SearchText& text)
{
    if (word.isEmpty() || text.folded.isEmpty())
        return std::nullopt;
    for (const QString& token : text.tokens)
        if (token.startsWith(word))
            return 3;
    if (text.folded.contains(word))
        return 2;
    qsizetype at = 0;
    for (const QChar c : word) {
        at = text.folded.indexOf(c, at);
        if (at < 0)
            return std::nullopt;
        // Moves past the character just used, so a doubled letter in the word needs two in the
        // text.
        ++at;
    }
    return 1;
}

// Takes its arguments by value because the coroutine keeps them in its own frame while the caller
// goes on to start further requests.
QCoro::Task<std::optional<ResourceAvailability>> availabilityOrNone(
    AdminAPI api, QString id, WorkspaceStore::Range range)
{
    QCoro::Task<std::optional<ResourceAvailability>> reading
        = orNone(api.resourceAvailability(id, range.first, range.second));
    co_return co_await std::move(reading);
}

} // namespace

// ---- The lookup indexes ----

struct WorkspaceStore::Index {
    // Positions in `m_workspaces` and in that workspace's resources; they hold only until either
    // list changes, which is why the index is dropped as a whole.
    struct At {
        qsizetype workspace = 0;
        qsizetype resource = 0;
    };
    /// The resource of one normalised event name: the longest stored name, the first on ties.
    struct Named {
        qsizetype resource = 0;
        qsizetype length = 0;
    };
    struct Searched {
        SearchText name;
        SearchText workspaceName;
        SearchText address;
        QCollatorSortKey order; ///< the name's place in the locale's order
    };

    // The resources of all workspaces in workspace order. `byLocation` and `searched` use
    // positions in this list, not in a workspace.
    QList<Resource> all;
    QHash<QString, At> resourceAt;
    QHash<QString, qsizetype> workspaceAt;
    QHash<QString, qsizetype> bookingsWorkspace;
    // One hash per workspace, at the same position as in `m_workspaces`, so that equal event names
    // in two workspaces do not mix.
    QList<QHash<QString, Named>> eventNames;
    QHash<QString, qsizetype> byLocation;
    QSet<QString> calendarIds;
    QSet<QString> availabilityCalendarIds;
    QSet<QString> bookingsCalendarIds;
    /// Built on the first search.
    mutable std::optional<QList<Searched>> searched;
};

// Builds the index on the first read after a change and returns the kept one until then. The
// reference, and the sets handed out from it, last only until the index is dropped.
const WorkspaceStore::Index& WorkspaceStore::index() const
{
    if (m_index)
        return *m_index;
    auto index = std::make_unique<Index>();
    index->eventNames.resize(m_workspaces.size());
    for (qsizetype w = 0; w < m_workspaces.size(); ++w) {
        const Workspace& workspace = m_workspaces[w];
        if (workspace.availabilityCalendarId) {
            index->availabilityCalendarIds.insert(*workspace.availabilityCalendarId);
            index->calendarIds.insert(*workspace.availabilityCalendarId);
        }
        if (workspace.bookingsCalendarId) {
            index->bookingsCalendarIds.insert(*workspace.bookingsCalendarId);
            index->calendarIds.insert(*workspace.bookingsCalendarId);
        }
        QHash<QString, Index::Named>& names = index->eventNames[w];
        for (qsizetype r = 0; r < workspace.resources.size(); ++r) {
            const Resource& resource = workspace.resources[r];
            index->all.append(resource);
            const QString name = normalised(resource.eventName);
            const qsizetype length = graphemes(resource.eventName);
            const auto known = names.constFind(name);
            // Names that differ only in case or spacing share a key, and the length is counted on
            // the text as stored: "Room  A" with two spaces (7) replaces an earlier "room a" (6).
            // An equal length replaces nothing, so the first stays.
            if (known == names.cend() || known->length < length)
                names.insert(name, { r, length });
        }
    }
    // Keys of the first workspace and resource win: insert back to front.
    for (qsizetype w = m_workspaces.size() - 1; w >= 0; --w) {
        const Workspace& workspace = m_workspaces[w];
        index->workspaceAt.insert(workspace.id, w);
        if (workspace.bookingsCalendarId)
            index->bookingsWorkspace.insert(*workspace.bookingsCalendarId, w);
        for (qsizetype r = workspace.resources.size() - 1; r >= 0; --r)
            index->resourceAt.insert(workspace.resources[r].id, { w, r });
    }
    // Has to be kept before the loop below: `locationText` calls `workspace`, which calls `index`,
    // and with `m_index` still empty that would start building again without end.
    m_index = std::move(index);
    // Location texts read the workspaces through the index just kept.
    for (qsizetype i = m_index->all.size() - 1; i >= 0; --i)
        m_index->byLocation.insert(locationText(m_index->all[i]), i);
    return *m_index;
}

// ---- Creation and state ----

QString WorkspaceStore::Flow::id() const
{
    if (kind == Kind::NewWorkspace)
        return u"workspace"_s;
    return u"resource:"_s + workspaceId.value_or(QString());
}

// Members are initialised in the order they are declared, so `m_settings` has to be declared
// before `m_shownBookings`, which is read from it.
WorkspaceStore::WorkspaceStore(Defaults settings)
    : m_settings(std::move(settings))
    , m_shownBookings(storedIds(m_settings, kShownBookings))
    , m_shownKey(kShownBookings)
{
}

// Defaulted below the definition of `Index`, so that the kept index is destroyed with its full
// type known.
WorkspaceStore::~WorkspaceStore() = default;

void WorkspaceStore::changed()
{
    if (onChanged)
        onChanged();
}

void WorkspaceStore::workspacesChanged()
{
    // Dropped before the listener is told, since a listener that reads the store at once would
    // otherwise get positions into the old list.
    m_index.reset();
    changed();
}

void WorkspaceStore::setWorkspaces(const QList<Workspace>& workspaces)
{
    m_workspaces = workspaces;
    workspacesChanged();
}

void WorkspaceStore::setLayers(const QList<StructureLayer>& layers)
{
    m_layers = layers;
    changed();
}

void WorkspaceStore::setEditing(const std::optional<Editing>& editing)
{
    const bool wasShown = m_editing.has_value();
    m_editing = editing;
    changed();
    // Told only when editing begins or ends; going from one edited item to another reports a plain
    // change.
    if (wasShown != m_editing.has_value() && onEditingShown)
        onEditingShown();
}

void WorkspaceStore::setFlow(const std::optional<Flow>& flow)
{
    m_flow = flow;
    changed();
}

void WorkspaceStore::setShownBookings(const QSet<QString>& ids)
{
    m_shownBookings = ids;
    writeShownBookings();
    changed();
}

void WorkspaceStore::writeShownBookings()
{
    // A QSet has no fixed order; sorting makes the same ids give the same stored list.
    QStringList ids(m_shownBookings.cbegin(), m_shownBookings.cend());
    ids.sort();
    m_settings.set(m_shownKey, ids);
}

// Switches the shown bookings to another settings key. Later writes go to that key as well, even
// when the ids read are the same and nobody is told.
void WorkspaceStore::readShownBookings(const QString& key)
{
    m_shownKey = key;
    QSet<QString> ids = storedIds(m_settings, key);
    if (ids == m_shownBookings)
        return;
    m_shownBookings = std::move(ids);
    changed();
}

void WorkspaceStore::reset()
{
    // Whatever was asked of the previous connection answers into nothing.
    ++m_generation;
    // `load` raises only the generation, while the era moves here alone. Answers about free spans
    // and members therefore survive a reload on the same connection but not a reset.
    ++m_era;
    m_workspaces.clear();
    // Dropped directly instead of through `workspacesChanged`, so that the listener hears nothing
    // until the rest is cleared too.
    m_index.reset();
    m_layers.clear();
    m_bookings.clear();
    m_free.clear();
    m_members.clear();
    m_freeRange.reset();
    m_flow.reset();
    m_supported = false;
    // Comes last because it reports the change, and by then the store is empty for whoever reads
    // it.
    setEditing(std::nullopt);
}

// ---- Loading ----

QCoro::Task<void> WorkspaceStore::load(AdminAPI api, std::optional<Range> range)
{
    const std::weak_ptr<int> alive = m_alive;
    // The newest load wins: an older one that is still waiting finds a different generation and
    // leaves the store alone.
    const quint64 token = ++m_generation;
    QCoro::Task<Tried<QList<Workspace>>> asking = tried(api.workspaces());
    Tried<QList<Workspace>> answer = co_await std::move(asking);
    if (!answer) {
        const bool refused = thrownAs<APIError>(answer.cause(), [](const APIError& error) {
            return error.kind() == APIError::Kind::Server;
        }).value_or(false);
        // Any failure other than a server error, such as one without an answer, keeps the
        // workspaces loaded earlier and `m_supported` as it was.
        if (!refused || alive.expired() || m_generation != token)
            co_return;
        // The server answered, and has no workspaces to offer.
        m_supported = false;
        m_workspaces.clear();
        m_layers.clear();
        workspacesChanged();
        co_return;
    }
    QList<Workspace> answered = std::move(*answer);
    if (alive.expired() || m_generation != token)
        co_return;
    QCollator collator;
    // Stable, so workspaces whose names compare equal keep the order of the answer.
    std::stable_sort(answered.begin(), answered.end(),
        [&](const Workspace& a, const Workspace& b) { return collator.compare(a.name, b.name) < 0; });
    m_workspaces = answered;
    m_supported = true;
    workspacesChanged();
    // Without a range only the workspaces are read; layers and free spans need one.
    if (!range)
        co_return;
    QCoro::Task<void> layersRead = loadLayers(api, *range);
    co_await std::move(layersRead);
    // The store may have been destroyed during the wait, so this has to be checked before
    // `m_wantedFree` is read.
    if (alive.expired())
        co_return;
    const QStringList wanted = m_wantedFree;
    // `fresh` is true here, so ids that already have free spans for this range are asked for
    // again.
    QCoro::Task<void> freeRead = loadFree(api, wanted, *range, true);
    co_await std::move(freeRead);
}

QCoro::Task<void> WorkspaceStore::loadLayers(AdminAPI api, Range range)
{
    const std::weak_ptr<int> alive = m_alive;
    QList<Resource> candidates;
    // Leaves out only a resource that has a structure of its own and also shows bookings.
    for (const Resource& resource : resources())
        if (!resource.structureId || !resource.showsBookings())
            candidates.append(resource);
    // Noted, not raised: the layers belong to the workspaces of the current generation, and a
    // newer `load` makes them void.
    const quint64 token = m_generation;

    // Every request is under way before the first is awaited.
    std::vector<QCoro::Task<std::optional<ResourceAvailability>>> requests;
    requests.reserve(std::size_t(candidates.size()));
    for (const Resource& resource : std::as_const(candidates))
        requests.push_back(availabilityOrNone(api, resource.id, range));
    QList<std::optional<ResourceAvailability>> answers;
    // Awaited in the order they were started, so `answers[i]` belongs to `candidates[i]` whichever
    // finishes first.
    for (auto& request : requests)
        answers.append(co_await std::move(request));
    if (alive.expired() || m_generation != token)
        co_return;

    // Applied in one step, in candidate order whatever order they came in.
    QList<StructureLayer> layers;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const std::optional<ResourceAvailability>& availability = answers[i];
        // A resource without an answer gets no layer, and as the list is replaced below, an
        // earlier layer of it goes too.
        if (!availability)
            continue;
        const Resource& resource = candidates[i];
        StructureLayer layer;
        layer.structure = structure(resource);
        // With bookings shown the listings are the whole windows, otherwise just the free time;
        // `open` is the free time in both cases.
        const QList<Span>& spans = resource.showsBookings() ? availability->windows : availability->free;
        for (const Span& span : spans)
            layer.listings.append(Listings::Listing { span.start, span.end, resource.eventName, {}, {} });
        // `openSpans` returns these as they are unless the list is empty; then, for a structure
        // without live pages, it falls back on the listings less the confirmed bookings.
        layer.open = availability->free;
        layers.append(layer);
        // An answer without bookings keeps those stored before.
        if (availability->bookings)
            m_bookings.insert(resource.id, *availability->bookings);
    }
    m_layers = layers;
    changed();
}

// Reads the free spans of `ids` for one range. `m_free` holds a single range at a time, so asking
// for another empties it first, even when no id is left to request.
QCoro::Task<void> WorkspaceStore::loadFree(AdminAPI api, QStringList ids, Range range, bool fresh)
{
    const std::weak_ptr<int> alive = m_alive;
    const quint64 era = m_era;
    const QString key = range.first + u'|' + range.second;
    if (m_freeRange != key) {
        m_free.clear();
        m_freeRange = key;
        changed();
    }
    QStringList wanted;
    for (const QString& id : std::as_const(ids))
        if (fresh || !m_free.contains(id))
            wanted.append(id);
    if (wanted.isEmpty())
        co_return;

    std::vector<QCoro::Task<std::optional<ResourceAvailability>>> requests;
    requests.reserve(std::size_t(wanted.size()));
    for (const QString& id : std::as_const(wanted))
        requests.push_back(availabilityOrNone(api, id, range));
    QList<std::optional<ResourceAvailability>> answers;
    for (auto& request : requests)
        answers.append(co_await std::move(request));
    // If another range was asked for during the wait, `m_free` belongs to that one and these spans
    // must not be mixed in.
    if (alive.expired() || m_era != era || m_freeRange != key)
        co_return;
    bool any = false;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        // An id without an answer keeps the spans it had.
        if (!answers[i])
            continue;
        m_free.insert(wanted[i], answers[i]->free);
        any = true;
    }
    if (any)
        changed();
}

// Describes a resource as a structure, so that it can be drawn as a layer. Its id is the
// resource's `layerId`, by which `replace` and `forgetResource` find the layer again. If the
// workspace is not loaded, both calendar ids stay empty.
Structure WorkspaceStore::structure(const Resource& resource) const
{
    const std::optional<Workspace> owner = workspace(resource.workspaceId);
    Structure structure;
    structure.id = resource.layerId();
    structure.status = u"live"_s;
    structure.name = resource.name;
    structure.description = resource.description;
    structure.eventName = resource.eventName;
    structure.color = resource.color;
    structure.icon = resource.icon;
    structure.mode = u"auto"_s;
    structure.bookingsCalendarId = owner ? owner->bookingsCalendarId : std::nullopt;
    structure.resourceId = resource.id;
    structure.workspaceId = resource.workspaceId;
    structure.availabilityCalendarId = owner ? owner->availabilityCalendarId : std::nullopt;
    return structure;
}

QList<Resource> WorkspaceStore::resources() const
{
    return index().all;
}

std::optional<Workspace> WorkspaceStore::workspace(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    const Index& idx = index();
    const auto found = idx.workspaceAt.constFind(*id);
    if (found == idx.workspaceAt.cend())
        return std::nullopt;
    return m_workspaces[*found];
}

// ---- Lookups ----

std::optional<Resource> WorkspaceStore::resource(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    const Index& idx = index();
    const auto found = idx.resourceAt.constFind(*id);
    if (found == idx.resourceAt.cend())
        return std::nullopt;
    // Returned as a copy, which stays valid when the workspaces change; `forgetResource` relies on
    // that.
    return m_workspaces[found->workspace].resources[found->resource];
}

QList<Resource> WorkspaceStore::resources(const QString& workspaceId) const
{
    const std::optional<Workspace> found = workspace(workspaceId);
    return found ? found->resources : QList<Resource>();
}

const QSet<QString>& WorkspaceStore::calendarIds() const
{
    return index().calendarIds;
}

const QSet<QString>& WorkspaceStore::availabilityCalendarIds() const
{
    return index().availabilityCalendarIds;
}

const QSet<QString>& WorkspaceStore::bookingsCalendarIds() const
{
    return index().bookingsCalendarIds;
}

// Finds the booking behind an event in two ways: from the event's own reference if its resource is
// loaded, otherwise from the title, provided the event lies in a bookings calendar. "Blue Room
// booking - Ann" gives the resource whose event name is "Blue Room", booked by "Ann" and
// confirmed.
std::optional<EventBooking> WorkspaceStore::booking(const CalendarEvent& event) const
{
    const Index& idx = index();
    if (event.resourceBooking) {
        const ResourceBookingRef& ref = *event.resourceBooking;
        const auto found = idx.resourceAt.constFind(ref.resourceId);
        if (found != idx.resourceAt.cend())
            return EventBooking { m_workspaces[found->workspace].resources[found->resource], ref.who, ref.state,
                ref.held.value_or(false), ref.memberId };
    }
    const auto inCalendar = idx.bookingsWorkspace.constFind(event.calendarId);
    if (inCalendar == idx.bookingsWorkspace.cend())
        return std::nullopt;
    const Workspace& workspace = m_workspaces[*inCalendar];
    const QHash<QString, Index::Named>& names = idx.eventNames[*inCalendar];

    // Every place where " booking" follows a known event name is a candidate:
    // the longest stored name wins, the first in the workspace on ties.
    const QString title = normalised(event.title);
    std::optional<Index::Named> best;
    // A name may itself contain the word: "Tour booking desk booking" offers "tour" and "tour
    // booking desk", and if both are known the second wins by its length. Searching on from `at +
    // 1` finds the later place.
    for (qsizetype at = title.indexOf(kBookingWord); at > 0; at = title.indexOf(kBookingWord, at + 1)) {
        const auto named = names.constFind(title.left(at));
        if (named == names.cend())
            continue;
        if (!best || named->length > best->length
            || (named->length == best->length && named->resource < best->resource))
            best = *named;
    }
    if (!best)
        return std::nullopt;

    // Split from the title as written, not the normalised one, so that the booker's name keeps its
    // capitals. The separator includes its spaces, so "Anne-Marie" stays in one piece. `split`
    // gives at least one piece here, so there is a first one to remove.
    QStringList pieces = event.title.split(kPieceSeparator);
    pieces.removeFirst();
    for (QString& piece : pieces)
        piece = trimmedBlanks(piece);
    // An empty piece (" -  - ") names nobody and no state.
    pieces.removeIf([](const QString& piece) { return piece.isEmpty(); });
    // Stands when the last piece names no state; that piece then belongs to who booked.
    BookingState state = BookingState::Confirmed;
    if (!pieces.isEmpty()) {
        QString last = pieces.last().toLower();
        // Both spellings count as the same state.
        if (last == u"penciled"_s)
            last = u"pencilled"_s;
        if (const std::optional<BookingState> named = bookingStateFromString(last)) {
            state = *named;
            pieces.removeLast();
        }
    }
    // Joined again because the name may contain the separator: "Ann - Bob" comes back as one text.
    const QString who = pieces.join(kPieceSeparator);
    return EventBooking { workspace.resources[best->resource], who.isEmpty() ? std::nullopt : std::optional(who), state,
        false, std::nullopt };
}

// The name, then the address of its workspace: "Blue Room, 1 Main Street", or the name alone when
// the address is absent or blank. The index uses this text as its key, so a change of format
// changes which locations are recognised.
QString WorkspaceStore::locationText(const Resource& resource) const
{
    const std::optional<Workspace> owner = workspace(resource.workspaceId);
    const QString address = owner && owner->address ? owner->address->trimmed() : QString();
    if (address.isEmpty())
        return resource.name;
    return resource.name + u", "_s + address;
}

// Apart from blanks at either end the text must equal `locationText` exactly, case included. When
// several resources share a text, the first one is found.
std::optional<Resource> WorkspaceStore::resourceForLocation(const QString& location) const
{
    const QString wanted = location.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    const Index& idx = index();
    const auto found = idx.byLocation.constFind(wanted);
    if (found == idx.byLocation.cend())
        return std::nullopt;
    return idx.all[*found];
}

QHash<QString, Resource> WorkspaceStore::resourcesByLocation() const
{
    const Index& idx = index();
    QHash<QString, Resource> found;
    found.reserve(idx.byLocation.size());
    for (auto it = idx.byLocation.cbegin(); it != idx.byLocation.cend(); ++it)
        found.insert(it.key(), idx.all[*it]);
    return found;
}

QString WorkspaceStore::folded(const QString& text)
{
    // Decomposing splits an accented letter into the letter and its mark, so that the loop can
    // drop the mark: "Café" becomes "cafe".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        kept.append(c);
    }
    return kept.toCaseFolded();
}

std::optional<int> WorkspaceStore::fuzzy(const QString& word, const QString& text)
{
    return score(folded(word), SearchText(text));
}

// Ranks the resources by how well they fit all words of the text, best first. Each word must match
// the name, the workspace's name or its address; a blank text returns every resource in workspace
// order.
QList<Resource> WorkspaceStore::search(const QString& text) const
{
    const Index& idx = index();
    const QStringList words = text.toLower().split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return idx.all;
    // Folding and sort keys are worked out once per index, so typing on does not repeat them.
    // Entry i belongs to `idx.all[i]`, and both go when the index is dropped.
    if (!idx.searched) {
        QList<Index::Searched> searched;
        searched.reserve(idx.all.size());
        const QCollator collator;
        for (const Resource& resource : idx.all) {
            const std::optional<Workspace> owner = workspace(resource.workspaceId);
            searched.append({ SearchText(resource.name), SearchText(owner ? owner->name : QString()),
                SearchText(owner ? owner->address.value_or(QString()) : QString()), collator.sortKey(resource.name) });
        }
        idx.searched = std::move(searched);
    }
    QStringList foldedWords;
    for (const QString& word : words)
        foldedWords.append(folded(word));

    struct Ranked {
        qsizetype resource;
        int score;
    };
    QList<Ranked> ranked;
    for (qsizetype i = 0; i < idx.all.size(); ++i) {
        const Index::Searched& texts = (*idx.searched)[i];
        int total = 0;
        bool all = true;
        for (const QString& word : std::as_const(foldedWords)) {
            std::optional<int> value;
            // A word counts with its best field only, the name weighing three times. For "blue
            // main", a "Blue Room" in "Main Street" gets 3 * 3 for "blue" and 3 * 1 for "main", 12
            // in all.
            const std::pair<const SearchText*, int> fields[]
                = { { &texts.name, 3 }, { &texts.workspaceName, 1 }, { &texts.address, 1 } };
            for (const auto& [field, weight] : fields)
                if (const std::optional<int> points = score(word, *field))
                    value = std::max(value.value_or(0), *points * weight);
            if (!value) {
                all = false;
                break;
            }
            total += *value;
        }
        if (all)
            ranked.append({ i, total });
    }
    const QList<Index::Searched>& keys = *idx.searched;
    std::stable_sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
        if (a.score != b.score)
            return a.score > b.score;
        // Equal scores go by the name in the locale's order; the stable sort leaves equal names in
        // workspace order.
        return keys[a.resource].order.compare(keys[b.resource].order) < 0;
    });
    QList<Resource> result;
    result.reserve(ranked.size());
    for (const Ranked& entry : std::as_const(ranked))
        result.append(idx.all[entry.resource]);
    return result;
}

// ---- Local changes ----

void WorkspaceStore::setBookings(const QList<ResourceBooking>& bookings, const QString& resourceId)
{
    m_bookings.insert(resourceId, bookings);
    changed();
}

QCoro::Task<void> WorkspaceStore::loadMembers(AdminAPI api, QString workspaceId, std::optional<QString> resourceId)
{
    const std::weak_ptr<int> alive = m_alive;
    // The era is noted, not the generation, so a reload of the workspaces during the wait does not
    // discard the members.
    const quint64 era = m_era;
    QCoro::Task<std::optional<Membership>> reading = orNone(api.membership(workspaceId, resourceId));
    const std::optional<Membership> answer = co_await std::move(reading);
    if (!answer)
        co_return;
    // Another connection's members never reach this one's store.
    if (alive.expired() || m_era != era)
        co_return;
    m_members.insert(Membership::key(workspaceId, resourceId), *answer);
    changed();
}

void WorkspaceStore::toggleBookings(const QString& resourceId)
{
    QSet<QString> ids = m_shownBookings;
    // `remove` returns false when the id was not in the set, and then it is added.
    if (!ids.remove(resourceId))
        ids.insert(resourceId);
    setShownBookings(ids);
}

void WorkspaceStore::setOrder(const QStringList& ids, const QString& workspaceId)
{
    change(workspaceId, [&](Workspace& workspace) {
        const auto position = [&](const Resource& resource) {
            const qsizetype at = ids.indexOf(resource.id);
            // Ids not listed share the position after the last, and the stable sort keeps their
            // order: a, b, c with the list c, a becomes c, a, b.
            return at < 0 ? ids.size() : at;
        };
        std::stable_sort(workspace.resources.begin(), workspace.resources.end(),
            [&](const Resource& a, const Resource& b) { return position(a) < position(b); });
    });
}

// Applies `action` to the first workspace with this id; an unknown id does nothing and tells
// nobody. The index still describes the old state while `action` runs, so the action must not use
// the store's lookups.
void WorkspaceStore::change(const QString& workspaceId, const std::function<void(Workspace&)>& action)
{
    for (Workspace& workspace : m_workspaces) {
        if (workspace.id != workspaceId)
            continue;
        action(workspace);
        workspacesChanged();
        return;
    }
}

void WorkspaceStore::changeResource(const QString& resourceId, const std::function<void(Resource&)>& action)
{
    // Works on a copy and hands it to `replace`, which updates the resource's layer along with the
    // workspace.
    std::optional<Resource> copy = resource(resourceId);
    if (!copy)
        return;
    action(*copy);
    replace(*copy);
}

void WorkspaceStore::replace(const Workspace& workspace)
{
    for (Workspace& loaded : m_workspaces) {
        if (loaded.id == workspace.id) {
            loaded = workspace;
            workspacesChanged();
            return;
        }
    }
    // An unknown workspace goes to the end; sorting by name happens in `load`.
    m_workspaces.append(workspace);
    workspacesChanged();
}

void WorkspaceStore::replace(const Resource& resource)
{
    // Adds the resource if its workspace does not have it yet. If the workspace itself is not
    // loaded, nothing is stored.
    change(resource.workspaceId, [&](Workspace& workspace) {
        for (Resource& loaded : workspace.resources) {
            if (loaded.id == resource.id) {
                loaded = resource;
                return;
            }
        }
        workspace.resources.append(resource);
    });
    const QString layerId = resource.layerId();
    for (StructureLayer& layer : m_layers) {
        if (layer.id() == layerId) {
            // Only the description is renewed; the layer's listings and open spans stay until the
            // next load. This runs after `change`, so `structure` reads the workspace through a
            // new index.
            layer.structure = structure(resource);
            changed();
            break;
        }
    }
}

void WorkspaceStore::forgetWorkspace(const QString& workspaceId)
{
    // Collected before the removal, since `resources` could not find them afterwards.
    const QList<Resource> gone = resources(workspaceId);
    QSet<QString> ids;
    for (const Resource& resource : gone)
        ids.insert(resource.id);
    m_workspaces.removeIf([&](const Workspace& workspace) { return workspace.id == workspaceId; });
    const qsizetype prefix = Resource::layerPrefix().size();
    // A layer's id is the prefix followed by the resource id, so cutting the prefix off gives the
    // id to compare.
    m_layers.removeIf([&](const StructureLayer& layer) { return ids.contains(layer.id().mid(prefix)); });
    workspacesChanged();
    if (m_editing
        && ((m_editing->kind == Editing::Kind::Workspace && m_editing->id == workspaceId)
            || (m_editing->kind == Editing::Kind::Resource && ids.contains(m_editing->id))))
        setEditing(std::nullopt);
}

void WorkspaceStore::forgetResource(const QString& resourceId)
{
    // A copy taken before the removal; its `workspaceId` and `layerId` are still needed after the
    // resource has left the list.
    const std::optional<Resource> found = resource(resourceId);
    if (!found)
        return;
    change(found->workspaceId, [&](Workspace& workspace) {
        workspace.resources.removeIf([&](const Resource& resource) { return resource.id == resourceId; });
    });
    const QString layerId = found->layerId();
    m_layers.removeIf([&](const StructureLayer& layer) { return layer.id() == layerId; });
    if (m_shownBookings.contains(resourceId)) {
        QSet<QString> ids = m_shownBookings;
        ids.remove(resourceId);
        // Also writes the settings, so that the id does not return when they are next read.
        setShownBookings(ids);
    }
    // `change` reported before the layer was removed, so this tells the listener about the layers.
    changed();
    if (m_editing && m_editing->kind == Editing::Kind::Resource && m_editing->id == resourceId)
        setEditing(std::nullopt);
}
