// StructuresSection: the commands on single booking pages and the slot counts.
#include "model/StructuresSection.h"

#include "model/CalendarModel.h"
#include "model/ReachSection.h"
#include "model/Tried.h"
#include "model/UndoSection.h"

#include "model/ServerScope.h"
#include "model/SlotCountTask.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using ServerCall = UndoSection::ServerCall;

/// A page entry's id in its structure's record: its "id", else its "slug".
QString entryId(const QJsonObject& entry)
{
    // An "id" that is not a string is passed over: { "id": 7, "slug": "intro" } gives "intro".
    // With neither, the result is empty.
    const QJsonValue id = entry.value(u"id"_s);
    if (id.isString())
        return id.toString();
    return entry.value(u"slug"_s).toString();
}

/// Copies the page `pageId` of the record right after it; false when the
/// record has no pages or no such page.
bool copyPage(QJsonObject& raw, const QString& pageId)
{
    const QJsonValue pagesValue = raw.value(u"pages"_s);
    if (!pagesValue.isArray())
        return false;
    QJsonArray pages = pagesValue.toArray();
    qsizetype at = -1;
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (pages.at(i).isObject() && entryId(pages.at(i).toObject()) == pageId) {
            at = i;
            break;
        }
    if (at < 0)
        return false;
    const QJsonObject original = pages.at(at).toObject();
    QJsonObject copy = original;
    // The copy must not carry the original's id, or entryId would give the same answer for both;
    // without it the new slug identifies the copy.
    copy.remove(u"id"_s);

    // Slugs are kept apart within this record only; pages of other structures are not looked at.
    QSet<QString> taken;
    for (const QJsonValue& page : std::as_const(pages))
        if (page.isObject() && page.toObject().value(u"slug"_s).isString())
            taken.insert(page.toObject().value(u"slug"_s).toString());
    const QJsonValue slugValue = original.value(u"slug"_s);
    const QString base = slugValue.isString() && !slugValue.toString().isEmpty() ? slugValue.toString() : u"book"_s;
    // "intro" becomes "intro-copy", then "intro-copy-2" and "intro-copy-3" while those are taken.
    // The cut comes before the number, so the number is never cut off, though it can take the slug
    // past 40 characters. A base of 40 characters loses the whole "-copy", meets the original's
    // slug and gets "-2" from the loop.
    const QString cut = QString(base + u"-copy"_s).left(40);
    QString slug = cut;
    for (int n = 2; taken.contains(slug); ++n)
        slug = QString(cut + u'-' + QString::number(n));
    copy.insert(u"slug"_s, slug);

    const QString title = original.value(u"title"_s).toString();
    copy.insert(u"title"_s, QString((title.isEmpty() ? u"Booking page"_s : title) + u" copy"_s));
    pages.insert(at + 1, copy);
    // `pages` is a separate value, so the record changes only when the array is put back.
    raw.insert(u"pages"_s, pages);
    return true;
}

/// Wholly outside [first, after): ending at or before its start, or starting at or after its end.
bool outside(const QDateTime& start, const QDateTime& end, const std::optional<std::pair<QDateTime, QDateTime>>& range)
{
    // Touching the edge counts as outside: for 10:00 to 12:00, a span from 9:00 to 10:00 is
    // outside and one from 9:00 to 10:01 is not. Without a range nothing is outside.
    return range && (end <= range->first || start >= range->second);
}

/// Counts pages from the shared list until none is left.
struct SlotCounting {
    QList<AdminPage> pages;
    // Index of the first page not yet taken. A worker reads and advances it without suspending in
    // between, so no two count the same page.
    qsizetype next = 0;
    QString from;
    QString to;
    /// The count's owner, when it may stop it.
    std::optional<ModelTask> task;
    bool stopped() const { return task && task->isCancelled(); }
};

QCoro::Task<void> countInTurn(QPointer<CalendarModel> model, ServerScope begun, std::shared_ptr<SlotCounting> counting)
{
    const AdminAPI api = begun.api();
    while (counting->next < counting->pages.size() && !counting->stopped()) {
        const AdminPage page = counting->pages.at(counting->next++);
        const Tried<QList<Span>> times
            = co_await tried(begun, api.bookableTimes(page.slug, counting->from, counting->to, std::nullopt));
        // Tested again after the request, so a cancelled count publishes nothing more.
        if (counting->stopped())
            co_return;
        // A page whose count failed keeps the one it had.
        if (!times)
            continue;
        // A page without bookable times gets a count of 0 and no lengths. Times of 30, 60 and 30
        // minutes give 3, with lengths from 30 to 60.
        SlotCount count { int(times->size()), std::nullopt };
        for (const Span& time : *times) {
            const int minutes = int(time.start.secsTo(time.end) / 60);
            // The first time seeds both ends; starting from 0 would pin the lower one there.
            if (!count.lengths)
                count.lengths = SlotCount::Lengths { minutes, minutes };
            count.lengths->lo = std::min(count.lengths->lo, minutes);
            count.lengths->hi = std::max(count.lengths->hi, minutes);
        }
        // Fetched after the wait, not before it: other workers store their pages meanwhile, and an
        // older copy would wipe out their counts.
        QHash<QString, SlotCount> counts = model->structures().slotCounts();
        counts.insert(page.slug, count);
        model->structures().setSlotCounts(counts);
    }
}

} // namespace

// ---- Single pages ----

void StructuresSection::setPage(
    const QString& structureId, const QString& pageId, const QString& key, bool value, const QString& name)
{
    // The task starts running when called and goes on after its handle is dropped; the result is
    // not used here.
    settingPage(structureId, pageId, key, value, name);
}

QCoro::Task<bool> StructuresSection::settingPage(
    QString structureId, QString pageId, QString key, bool value, QString name)
{
    const ServerCall send = [structureId, pageId, key, value](AdminAPI api) -> QCoro::Task<void> {
        const QJsonObject body { { key, value } };
        co_await api.patchPage(structureId, pageId, body);
    };
    // The way back sends the opposite of `value`, not a remembered one, so `value` has to be a
    // real change of the setting.
    const ServerCall back = [structureId, pageId, key, value](AdminAPI api) -> QCoro::Task<void> {
        const QJsonObject body { { key, !value } };
        co_await api.patchPage(structureId, pageId, body);
    };
    co_return co_await core().undoHistory().performing(name, send, back);
}

void StructuresSection::duplicatePage(const QString& structureId, const QString& pageId)
{
    if (core().reach().editsRefused() || !core().connection())
        return;
    const auto found = m_rawStructures.constFind(structureId);
    if (found == m_rawStructures.cend())
        return;
    // Only a copy that was made is saved and told.
    QJsonObject probe = *found;
    // A trial run on a throwaway copy: an unknown page or a record without pages ends here, before
    // any save or toast.
    if (!copyPage(probe, pageId))
        return;
    // The copy is made anew on the record that saveStructure passes in; the probe is not used.
    saveStructure(structureId, [pageId](QJsonObject& raw) { copyPage(raw, pageId); });
    core().showToast(u"Bookable Slots Duplicated"_s);
}

// ---- Drawings ----

void StructuresSection::showDrawing(const QString& structureId, const std::optional<QList<Listings::Listing>>& listings,
    const QList<Span>& open, const std::optional<QList<Span>>& slots)
{
    QList<StructureLayer> layers = core().layers();
    const auto layer
        = std::find_if(layers.begin(), layers.end(), [&](const StructureLayer& l) { return l.id() == structureId; });
    // An unknown structure changes nothing, and `slots` is then ignored too.
    if (layer == layers.end())
        return;
    // Without laid-out days the drawing stands for the whole time line.
    const std::optional<std::pair<QDateTime, QDateTime>> range = core().viewDates();
    // No listings means the layer keeps those it has, while an empty list clears the ones within
    // the shown days.
    if (listings) {
        QList<Listings::Listing> kept;
        for (const Listings::Listing& listing : std::as_const(layer->listings))
            if (outside(listing.start, listing.end, range))
                kept.append(listing);
        // Listings beyond the shown days stay and those touching them give way to the new ones.
        // Without a range all old ones go.
        layer->listings = kept + *listings;
    }
    // `open` is not optional, so the open spans within the shown days are replaced on each call,
    // and an empty list clears them.
    QList<Span> keptOpen;
    for (const Span& span : std::as_const(layer->open))
        if (outside(span.start, span.end, range))
            keptOpen.append(span);
    layer->open = keptOpen + open;
    core().setLayers(layers);
    // Left untouched when no slots are given.
    if (slots)
        setPageSlots(*slots);
}

// ---- Slot counts ----

QCoro::Task<void> countSlotsWhile(CalendarModel& model, Structure structure, ModelTask task)
{
    // Counts one structure's pages, with `task` able to stop the workers between pages; countSlots
    // runs the same workers without a way to stop them.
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
    // No more workers than pages, so a structure without live pages starts none and returns at
    // once.
    const qsizetype started = std::min<qsizetype>(StructuresSection::slotCountsAtOnce, counting->pages.size());
    for (qsizetype i = 0; i < started; ++i)
        workers.push_back(countInTurn(&model, model.scope(), counting));
    // The workers have been running since they were created, so awaiting them in turn only waits
    // for the last to finish and doesn't put them in sequence.
    for (QCoro::Task<void>& worker : workers)
        co_await worker;
}

QCoro::Task<void> StructuresSection::countSlots(std::optional<Structure> structure)
{
    if (!core().connection())
        co_return;
    auto counting = std::make_shared<SlotCounting>();
    const QDateTime now = Clock::shared().now();
    counting->from = CalendarModel::dayKey(now);
    counting->to = CalendarModel::dayKey(now.addDays(365));
    // Without a structure, the live pages of the whole list go into one shared queue, so the limit
    // on requests holds across structures and not for each one.
    const QList<Structure> counted = structure ? QList<Structure> { *structure } : list();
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
