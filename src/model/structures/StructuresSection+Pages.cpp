// StructuresSection: the drawings of structures and the slot counts of their pages.
#include "model/structures/StructuresSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"

#include "model/core/ServerScope.h"
#include "model/structures/SlotCountTask.h"

#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// Wholly outside [first, after): ending at or before its start, or starting at or after its end.
bool outside(const QDateTime& start, const QDateTime& end, const std::optional<std::pair<QDateTime, QDateTime>>& range)
{
    // Without a range nothing counts as outside, so a new drawing then replaces all it covers.
    // Touching an edge is still outside: with a range starting Monday 0:00, a span ending at
    // exactly that moment is kept.
    return range && (end <= range->first || start >= range->second);
}

/// Counts pages from the shared list until none is left.
struct SlotCounting {
    QList<AdminPage> pages;
    // Index of the next unclaimed page, shared by the workers of one count.
    qsizetype next = 0;
    QString from;
    QString to;
    /// The count's owner, when it may stop it.
    std::optional<ModelTask> task;
    bool stopped() const { return task && task->isCancelled(); }
};

// One worker: it claims a page, asks for its bookable times, stores the count and goes on until
// the list is used up or the count is stopped. Several of them run over the same `counting`.
QCoro::Task<void> countInTurn(QPointer<CalendarModel> model, ServerScope begun, std::shared_ptr<SlotCounting> counting)
{
    const AdminAPI api = begun.api();
    while (counting->next < counting->pages.size() && !counting->stopped()) {
        // The index moves on before the request is awaited, so a worker that runs meanwhile claims
        // a different page.
        const AdminPage page = counting->pages.at(counting->next++);
        QCoro::Task<Tried<QList<Span>>> reading
            = tried(begun, api.bookableTimes(page.slug, counting->from, counting->to, std::nullopt));
        const Tried<QList<Span>> times = co_await std::move(reading);
        // A count stopped while its request was under way drops the answer instead of storing it.
        if (counting->stopped())
            co_return;
        // A page whose count failed keeps the one it had.
        if (!times)
            continue;
        // Lengths stay unset when there are no times, which keeps "no slots" apart from a length
        // of zero. Times of 30, 60 and 45 minutes give a count of 3 with lengths 30 to 60.
        SlotCount count { int(times->size()), std::nullopt };
        for (const Span& time : *times) {
            const int minutes = int(time.start.secsTo(time.end) / 60);
            if (!count.lengths)
                count.lengths = SlotCount::Lengths { minutes, minutes };
            count.lengths->lo = std::min(count.lengths->lo, minutes);
            count.lengths->hi = std::max(count.lengths->hi, minutes);
        }
        // The counts are read after the await and written back without another one, so the entries
        // other workers stored in the meantime are not lost.
        QHash<QString, SlotCount> counts = model->structures().slotCounts();
        counts.insert(page.slug, count);
        model->structures().setSlotCounts(counts);
    }
}

} // namespace

// ---- Drawings ----

void StructuresSection::showDrawing(const QString& structureId, const std::optional<QList<Listings::Listing>>& listings,
    const QList<Span>& open, const std::optional<QList<Span>>& slots)
{
    // This is a working copy; the changes reach the model through `setLayers` below.
    QList<StructureLayer> layers = core().layers();
    const auto layer
        = std::find_if(layers.begin(), layers.end(), [&](const StructureLayer& l) { return l.id() == structureId; });
    if (layer == layers.end())
        return;
    // Without laid-out days the drawing stands for the whole time line.
    const std::optional<std::pair<QDateTime, QDateTime>> range = core().viewDates();
    // No listings leaves the layer's own as they are, while an empty list clears those within the
    // range. Open spans have no such choice and are always replaced there.
    if (listings) {
        QList<Listings::Listing> kept;
        for (const Listings::Listing& listing : std::as_const(layer->listings))
            if (outside(listing.start, listing.end, range))
                kept.append(listing);
        layer->listings = kept + *listings;
    }
    QList<Span> keptOpen;
    for (const Span& span : std::as_const(layer->open))
        if (outside(span.start, span.end, range))
            keptOpen.append(span);
    layer->open = keptOpen + open;
    core().setLayers(layers);
    if (slots)
        setPageSlots(*slots);
}

// ---- Slot counts ----

QCoro::Task<void> countSlotsWhile(CalendarModel& model, Structure structure, ModelTask task)
{
    // Counts the pages of one structure, and ends early once `task` is cancelled: checked here,
    // before each page is claimed and after each answer.
    const std::optional<Connection> connection = model.connection();
    if (!connection || task.isCancelled())
        co_return;
    auto counting = std::make_shared<SlotCounting>();
    const QDateTime now = Clock::shared().now();
    counting->from = CalendarModel::dayKey(now);
    counting->to = CalendarModel::dayKey(now.addDays(365));
    counting->pages = structure.livePages();
    counting->task = task;
    std::vector<QCoro::Task<void>> workers;
    const qsizetype started = std::min<qsizetype>(StructuresSection::slotCountsAtOnce, counting->pages.size());
    // A task runs from its creation up to its first suspension, so the requests are already under
    // way together when the loop below awaits the workers one after another.
    for (qsizetype i = 0; i < started; ++i)
        workers.push_back(countInTurn(&model, model.scope(), counting));
    for (QCoro::Task<void>& worker : workers)
        co_await worker;
}

// Counts the live pages of the given structure, or of all listed ones when none is given, from
// today's day key to the one 365 days on. It has no task, so nothing stops it between pages.
QCoro::Task<void> StructuresSection::countSlots(std::optional<Structure> structure)
{
    if (!core().connection())
        co_return;
    auto counting = std::make_shared<SlotCounting>();
    const QDateTime now = Clock::shared().now();
    counting->from = CalendarModel::dayKey(now);
    counting->to = CalendarModel::dayKey(now.addDays(365));
    const QList<Structure> counted = structure ? QList<Structure> { *structure } : list();
    // The pages of all counted structures go into one list, so the limit on simultaneous requests
    // holds for the whole count and not per structure.
    for (const Structure& each : counted)
        counting->pages += each.livePages();
    // A few requests at a time: a server with many pages is not asked for
    // all of them at once.
    std::vector<QCoro::Task<void>> workers;
    const qsizetype started = std::min<qsizetype>(slotCountsAtOnce, counting->pages.size());
    for (qsizetype i = 0; i < started; ++i)
        workers.push_back(countInTurn(&core(), core().scope(), counting));
    for (QCoro::Task<void>& worker : workers)
        co_await worker;
}
