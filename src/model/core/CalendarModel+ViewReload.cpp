// CalendarModel: the view reload, which re-reads only the laid-out days and
// merges them into the loaded range.
#include "model/core/CalendarModel.h"
#include "model/core/FailureText.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/structures/StructuresSection.h"

#include "model/core/LoadFanout.h"
#include "model/core/ViewMerge.h"

#include <QPointer>

#include <vector>

namespace {

// The parameters are taken by value because the coroutine goes on after the loop step that called
// it. A reference to the caller's structure or page could dangle once the first co_await suspends.
QCoro::Task<StructureLayer> fetchViewLayer(
    AdminAPI api, Structure structure, QString from, QString to, std::optional<QString> page)
{
    QCoro::Task<Listings> reading = api.listings(structure.id, from, to, page);
    const Listings answer = co_await std::move(reading);
    // An answer without open spans becomes a layer with an empty list, so the merge below needs no
    // case for it.
    co_return StructureLayer { structure, answer.listings, answer.open.value_or(QList<Span>()) };
}

// Touching an edge from the inside counts as inside.
bool outside(const QDateTime& start, const QDateTime& end, const QDateTime& first, const QDateTime& after)
{
    // The window is half-open. With first at Monday 00:00, an event from Sunday 23:00 to Monday
    // 00:00 is outside, while one that starts at Monday 00:00 is inside.
    return end <= first || start >= after;
}

} // namespace

// The fetched events replace every held event that overlaps the window, even one that merely
// reaches into it. An event deleted on the server therefore disappears: its held copy is dropped
// and no fetched one takes its place. The result is not sorted; fetched events come last.
QList<CalendarEvent> viewMerge(const QList<CalendarEvent>& held, const QList<CalendarEvent>& fetched,
    const QDateTime& first, const QDateTime& after)
{
    QList<CalendarEvent> merged;
    merged.reserve(held.size() + fetched.size());
    for (const CalendarEvent& event : held)
        if (outside(event.start, event.end, first, after))
            merged.append(event);
    merged.append(fetched);
    return merged;
}

// The held order is kept, held layers that were not fetched are dropped, and fetched layers that
// were not held go to the end. Held A, B, C with fetched C, A, D gives A, C, D.
QList<StructureLayer> viewMerge(const QList<StructureLayer>& held, const QList<StructureLayer>& fetched,
    const QDateTime& first, const QDateTime& after)
{
    QHash<QString, qsizetype> byId;
    // If an id was fetched twice, the first layer with it is the one merged into a held layer.
    for (qsizetype i = 0; i < fetched.size(); ++i)
        if (!byId.contains(fetched[i].id()))
            byId.insert(fetched[i].id(), i);
    QSet<QString> heldIds;
    QList<StructureLayer> merged;
    merged.reserve(fetched.size());
    for (const StructureLayer& layer : held) {
        heldIds.insert(layer.id());
        const auto found = byId.constFind(layer.id());
        if (found == byId.cend())
            continue;
        const StructureLayer& fresh = fetched[*found];
        // The structure record comes from the fetched layer, so a changed name or setting is taken
        // over. Listings and open spans are the held ones outside the window followed by the
        // fetched ones.
        StructureLayer result { fresh.structure, {}, {} };
        for (const Listings::Listing& listing : layer.listings)
            if (outside(listing.start, listing.end, first, after))
                result.listings.append(listing);
        result.listings.append(fresh.listings);
        for (const Span& span : layer.open)
            if (outside(span.start, span.end, first, after))
                result.open.append(span);
        result.open.append(fresh.open);
        merged.append(std::move(result));
    }
    for (const StructureLayer& layer : fetched)
        if (!heldIds.contains(layer.id()))
            merged.append(layer);
    return merged;
}

// Reads events and layers side by side, then applies them together or not at all. After the first
// co_await the model may be gone, so from there on it is reached through self and not through
// this.
QCoro::Task<void> CalendarModel::reloadView()
{
    if (!m_connection)
        co_return;
    const std::optional<std::pair<QDateTime, QDateTime>> dates = viewDates();
    if (!dates)
        co_return;
    const std::optional<std::pair<QString, QString>> view = viewRange();
    if (!view)
        co_return;
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    const auto run = std::make_shared<LoadFanout>();
    const AdminAPI api = run->client(begun.api());
    const int token = m_generation + 1;
    // Taking a new generation makes older runs stale. If run 5 is still waiting when run 6 starts,
    // run 5 finds 6 in m_generation and returns without applying or reporting anything.
    store(m_generation, token, Field::Generation);
    const QList<Structure> chosen = chosenStructures();
    const std::optional<EditState> edit = editState().edit();
    const std::optional<QString> editedStructure = edit ? std::optional<QString>(edit->structureId) : std::nullopt;
    const std::optional<QString> editedPage = edit ? edit->pageId : std::nullopt;

    // QCoro tasks start running when they are called, so the events and all the listings are under
    // way before the first await and the requests overlap.
    QCoro::Task<QList<CalendarEvent>> events = LoadFanout::guarded(api.events(view->first, view->second), run);
    std::vector<QCoro::Task<StructureLayer>> listings;
    listings.reserve(std::size_t(chosen.size()));
    for (const Structure& structure : chosen) {
        // The edited page belongs to the edited structure alone; the other structures are read
        // without a page.
        const std::optional<QString> page = structure.id == editedStructure ? editedPage : std::nullopt;
        listings.push_back(LoadFanout::guarded(fetchViewLayer(api, structure, view->first, view->second, page), run));
    }

    // The first failure ends the run's waiting: what is still out is not awaited.
    std::exception_ptr caught;
    QList<StructureLayer> layers;
    std::optional<QList<Span>> slots;
    QList<CalendarEvent> fetched;
    for (QCoro::Task<StructureLayer>& listing : listings) {
        QCoro::Task<Tried<StructureLayer>> attempt = tried(std::move(listing));
        Tried<StructureLayer> layer = co_await std::move(attempt);
        if (!layer) {
            caught = layer.cause();
            break;
        }
        layers.append(std::move(*layer));
    }
    // The slots are read after the listings, and just when a page is being edited. The edit length
    // is read from the model at this point, hence the test of self.
    if (!caught && editedStructure && editedPage && self) {
        const std::optional<Length> length = self->editState().editLength();
        QCoro::Task<std::optional<QList<Span>>> slotsRead
            = orNone(api.pageSlots(*editedStructure, *editedPage, view->first, view->second, length));
        slots = co_await std::move(slotsRead);
    }
    if (!caught) {
        QCoro::Task<Tried<QList<CalendarEvent>>> attempt = tried(std::move(events));
        Tried<QList<CalendarEvent>> answer = co_await std::move(attempt);
        if (answer)
            fetched = std::move(*answer);
        else
            caught = answer.cause();
    }
    const std::exception_ptr failure = caught ? run->failure(caught) : std::exception_ptr();
    // Only the last-started run of the model's own server applies or reports.
    if (!self || self->m_generation != token || begun.ended())
        co_return;
    // On failure nothing is merged, so the events and layers held so far stay on screen beside the
    // error.
    if (failure) {
        self->setError(failureText(failure));
        co_return;
    }
    // The merge starts from m_events as it is now, not from a copy taken before the awaits, so
    // changes made to days outside the window during the wait are kept.
    self->setEvents(self->editQueue().layered(viewMerge(self->m_events, fetched, dates->first, dates->second)));
    // viewMerge puts newly fetched layers last, so the structure order is restored before the
    // layers are stored.
    self->setLayers(self->editQueue().keepingQueued(
        self->inStructureOrder(viewMerge(self->m_layers, layers, dates->first, dates->second))));
    // Without an answer the slots held so far stay as they are.
    if (slots)
        self->structures().setPageSlots(*slots);
    // Raised after events and layers are stored, so whoever reacts to the new version finds the
    // new data.
    self->setLoadVersion(self->m_loadVersion + 1);
    self->setError(std::nullopt);
    ++self->workbench().version;
    self->workbench().refreshWorkbench(view->first, view->second);
}
