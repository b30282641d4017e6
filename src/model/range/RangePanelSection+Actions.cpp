// RangePanelSection: what the range panel's rows do on the server: the
// availability and slots messages, private links, and which resources are
// free over a picked range.
#include "model/range/RangePanelSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"
#include "model/navigation/NavigationSection.h"
#include "model/range/RangeMessage.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "records/ResourceBooking.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One search for free resources: the ids still to ask, those answered and
// those found free. The workers share it; it outlives the model if need be.
struct FreeResourceSearch {
    // A worker takes its id before it next suspends, so workers that run on one thread never ask
    // for the same resource twice.
    QStringList queue;
    QSet<QString> answered;
    QSet<QString> free;
};

// The arguments are taken by value because the coroutine goes on after the call that started it
// has returned; references to the caller's variables could dangle.
QCoro::Task<void> askFreeInTurn(AdminAPI api, std::shared_ptr<FreeResourceSearch> search, Span range, QString from,
    QString to, std::shared_ptr<AdminAPI::Cancel> cancel)
{
    // Checked before each id, so no further request starts once the search is cancelled.
    while (!search->queue.isEmpty() && !cancel->cancelled()) {
        const QString id = search->queue.takeFirst();
        QCoro::Task<std::optional<ResourceAvailability>> reading = orNone(api.resourceAvailability(id, from, to));
        const std::optional<ResourceAvailability> answer = co_await std::move(reading);
        // Not answered: the resource stays unknown and is asked again next time.
        if (!answer)
            continue;
        // Recorded even when the resource turns out to be busy, so that busy can be told from not
        // answered.
        search->answered.insert(id);
        if (RangePanelSection::coversRange(answer->free, range))
            search->free.insert(id);
    }
}

} // namespace

// ---- Days and parts ----

std::pair<QString, QString> RangePanelSection::rangeDays(const Span& range, const Calendar& calendar)
{
    // Gives the first day and the day after the last one. The end is stepped back a second because
    // it is exclusive: for 3 March 09:00 to 4 March 00:00 the last day is 3 March, so the second
    // key is 4 March and not 5 March. The max keeps an empty range at midnight from slipping into
    // the day before.
    const QString from = CalendarModel::dayKey(range.start);
    const QDateTime last = std::max(range.start, range.end.addSecs(-1));
    const std::optional<QDateTime> next = calendar.addDays(calendar.startOfDay(last), 1);
    return { from, CalendarModel::dayKey(next ? *next : range.end) };
}

QList<Span> RangePanelSection::parts(const QList<Span>& slots, const QList<Span>& within, qint64 minutes)
{
    // At least one minute, so a zero or negative length cannot let through empty pieces, or those
    // with the end before the start that spans lying apart produce.
    const qint64 least = std::max<qint64>(minutes, 1) * 60;
    QList<Span> kept;
    // A slot that reaches into two ranges gives one piece for each, if the piece is long enough.
    // With 30 minutes, a slot 09:00–12:00 and the ranges 08:00–09:20 and 11:00–13:00 leave just
    // 11:00–12:00.
    for (const Span& slot : slots)
        for (const Span& range : within) {
            const Span piece { std::max(slot.start, range.start), std::min(slot.end, range.end) };
            if (piece.start.secsTo(piece.end) >= least)
                kept.append(piece);
        }
    std::stable_sort(kept.begin(), kept.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    return kept;
}

// ---- Messages ----

void RangePanelSection::copyAvailabilityMessage(const QList<Span>& ranges)
{
    if (!core().connection())
        return;
    const std::optional<Span> bounds = PickedRange::bounds(ranges);
    if (!bounds)
        return;
    QStringList ids;
    // With a page at hand just its structure is asked; otherwise each structure that
    // slotsByAvailability offers.
    if (const auto page = rangeSlotsPage())
        ids.append(page->first.id);
    else
        for (const StructurePages& offered : slotsByAvailability())
            ids.append(offered.structure.id);
    const auto [from, to] = rangeDays(*bounds, core().calendar());
    // The raised counter numbers this press, and finishRangeCopy drops the text of any older
    // number. It is raised after the checks, so a press that returns early does not void a copy
    // still under way.
    runAvailabilityCopy(core().scope(), ids, from, to, ranges, ++m_rangeCopies);
}

// Asks the structures one after another and gathers their open times. The first failure ends the
// copy with nothing copied, since text made from some of the structures would lack open times
// without saying so.
QCoro::Task<void> RangePanelSection::runAvailabilityCopy(
    ServerScope begun, QStringList structures, QString from, QString to, QList<Span> ranges, quint64 copy)
{
    QPointer<CalendarModel> self(&core());
    const AdminAPI api = begun.api();
    QList<Span> open;
    for (const QString& id : std::as_const(structures)) {
        QCoro::Task<Tried<Listings>> reading = tried(begun, api.listings(id, from, to, std::nullopt));
        const Tried<Listings> answer = co_await std::move(reading);
        if (!answer) {
            // A failure is shown just for the latest press; an older one ends silently because a
            // newer answer is awaited.
            if (self->rangePanel().m_rangeCopies == copy)
                self->setError(answer.failure());
            co_return;
        }
        if (answer->open)
            open += *answer->open;
    }
    // The requests covered whole days, so the cut to the picked ranges happens here. Times open in
    // several structures are merged into one.
    self->rangePanel().finishRangeCopy(RangeMessage::availability(open, ranges, self->calendar()), copy);
}

void RangePanelSection::copySlotsMessage(const QList<Span>& ranges)
{
    if (!core().connection())
        return;
    const std::optional<RangeSlotsPick> pick = rangeSlotsPick();
    const auto page = rangeSlotsPage();
    if (!pick || !page)
        return;
    const std::optional<Span> bounds = PickedRange::bounds(ranges);
    if (!bounds)
        return;
    const auto [from, to] = rangeDays(*bounds, core().calendar());
    const AdminPage& shown = page->second;
    std::optional<QString> link;
    // A link goes along just when the page is on, its link is on and it has no password. A flag
    // that is absent counts as not set.
    if (!shown.off.value_or(false) && !shown.linkOff.value_or(false) && !shown.hasPassword.value_or(false)) {
        link = shown.url;
        // The address of the picked length wins over the page's general one, which stays when no
        // entry matches.
        if (shown.lengthUrls)
            for (const AdminPage::LengthURL& entry : *shown.lengthUrls)
                if (entry.length == pick->length) {
                    link = entry.url;
                    break;
                }
    }
    // Set just for the whole-slot length, and then only if the structure gives a value. It decides
    // in runSlotsCopy whether slots are cut to the ranges.
    const std::optional<qint64> partMinutes = pick->length.isWhole() ? page->first.partMinutes() : std::nullopt;
    runSlotsCopy(core().scope(), *pick, from, to, ranges, partMinutes, link, ++m_rangeCopies);
}

QCoro::Task<void> RangePanelSection::runSlotsCopy(ServerScope begun, RangeSlotsPick pick, QString from, QString to,
    QList<Span> ranges, std::optional<qint64> partMinutes, std::optional<QString> link, quint64 copy)
{
    QPointer<CalendarModel> self(&core());
    const AdminAPI api = begun.api();
    QCoro::Task<Tried<QList<Span>>> reading
        = tried(begun, api.pageSlots(pick.structureId, pick.pageId, from, to, pick.length));
    const Tried<QList<Span>> slots = co_await std::move(reading);
    if (!slots) {
        if (self->rangePanel().m_rangeCopies == copy)
            self->setError(slots.failure());
        co_return;
    }
    // Cut pieces lie inside a range and so pass the filter in RangeMessage::slots; uncut slots
    // that stick out are dropped there. A slot 09:00–13:00 with the range 10:00–12:00 is listed as
    // 10:00–12:00 with 60 part minutes, and not at all without them.
    const QList<Span> listed = partMinutes ? parts(*slots, ranges, *partMinutes) : *slots;
    // Cut pieces go out without the link.
    const std::optional<QString> shownLink = partMinutes ? std::nullopt : link;
    self->rangePanel().finishRangeCopy(
        RangeMessage::slots(listed, ranges, pick.length, shownLink, self->calendar()), copy);
}

void RangePanelSection::finishRangeCopy(const QString& text, quint64 copy)
{
    // A later press asked for newer text: its answer decides, not this one.
    if (copy != m_rangeCopies)
        return;
    if (text.isEmpty()) {
        core().showToast(u"Nothing to copy in the picked ranges"_s);
        return;
    }
    core().copy(text, u"Copied"_s);
}

// ---- Private links ----

void RangePanelSection::createPrivateLink(const QList<Span>& ranges)
{
    if (m_reach.editsRefused())
        return;
    if (!core().connection())
        return;
    // Unlike the copies, this takes no number: each press that passes the checks makes its own
    // link, and a later press does not void an earlier one.
    const std::optional<RangeSlotsPick> pick = rangeSlotsPick();
    if (!pick || ranges.isEmpty())
        return;
    runCreatePrivateLink(core().scope(), *pick, ranges);
}

QCoro::Task<void> RangePanelSection::runCreatePrivateLink(ServerScope begun, RangeSlotsPick pick, QList<Span> ranges)
{
    // Made on the server it began on; a refusal after a switch is told to
    // its account, and the link is neither copied nor listed in the next.
    const CommandScope command(begun);
    QCoro::Task<Tried<QString>> making = command.send([pick, ranges](const AdminAPI& api) {
        return api.createPrivateLink(pick.structureId, pick.pageId, pick.length, ranges);
    });
    const std::optional<QString> url = (co_await std::move(making)).take();
    if (!url || !command.current())
        co_return;
    begun->copy(*url, u"Link copied"_s);
    // Loaded anew so that the list of private links takes in the one just made.
    QCoro::Task<void> loading = begun->structures().loadPrivateLinks();
    co_await std::move(loading);
}

std::optional<QList<RangePanelSection::PrivateLinkItem>> RangePanelSection::privateLinkMenu(
    const QStringList& tokens) const
{
    QList<PrivateLinkItem> items;
    const QTimeZone zone = core().calendar().zone;
    const QList<PrivateLink> links = m_structures.privateLinks();
    // Items follow the order of the tokens, and a token whose link is not loaded is passed over.
    // If none is left the result is none and not an empty menu.
    for (const QString& token : tokens) {
        const auto found = std::find_if(
            links.cbegin(), links.cend(), [&token](const PrivateLink& link) { return link.token == token; });
        if (found != links.cend())
            items.append({ found->title(zone), token });
    }
    if (items.isEmpty())
        return std::nullopt;
    return items;
}

void RangePanelSection::showPrivateLink(const QString& token)
{
    const QList<PrivateLink> links = m_structures.privateLinks();
    const bool loaded
        = std::any_of(links.cbegin(), links.cend(), [&token](const PrivateLink& link) { return link.token == token; });
    if (!loaded)
        return;
    // Set before the sheet is toggled, so the token is in place when the sheet opens. If the Links
    // sheet is already showing it is left as it is, and just the link to show changes.
    core().setLinkToShow(token);
    if (core().sheet() != Sheet::Links)
        m_navigation.toggle(Sheet::Links);
}

void RangePanelSection::askDeletePrivateLink(const PrivateLink& link)
{
    if (m_reach.editsRefused())
        return;
    runDeletePrivateLink(link);
}

QCoro::Task<void> RangePanelSection::runDeletePrivateLink(PrivateLink link)
{
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    Questions* questions = begun.questions();
    // With nobody to put the question to, nothing is deleted.
    if (!questions)
        co_return;
    const QString title = u"Delete Private Link?"_s;
    const QString subtitle = u"\u201c"_s + link.pageTitle + u"\u201d, "_s + link.span(core().calendar().zone);
    QCoro::Task<bool> asking = questions->askDelete(title, subtitle);
    const bool confirmed = co_await std::move(asking);
    // The connection is tested again because it can end while the question stands open.
    if (!confirmed || !begun.connection())
        co_return;
    // Deleted on the server it was asked on; after a switch the next
    // account's list stays as it is, and a refusal is told to its own.
    const CommandScope command(begun);
    const QString token = link.token;
    QCoro::Task<Tried<void>> deleting
        = command.send([token](const AdminAPI& api) { return api.deletePrivateLink(token); });
    if (const bool deleted = (co_await std::move(deleting)).ok(); !deleted || !command.current())
        co_return;
    // The list is read after the answer, not before the request, so changes made in between are
    // kept. Taking the link out here removes it from the list without waiting for the reload
    // below.
    QList<PrivateLink> kept = self->structures().privateLinks();
    kept.removeIf([&link](const PrivateLink& each) { return each.token == link.token; });
    self->structures().setPrivateLinks(kept);
    QCoro::Task<void> loading = self->structures().loadPrivateLinks();
    co_await std::move(loading);
}

// ---- Free resources ----

bool RangePanelSection::coversRange(QList<Span> free, const Span& range)
{
    // The walk below needs the spans by start, which is why the list is taken by value and sorted.
    // The cursor marks how far the range is covered: for 09:30–11:00, the spans 09:00–10:00 and
    // 10:00–12:00 move it to 10:00 and then 12:00, so the range is covered. If the second began at
    // 10:15, the cursor would stay at 10:00 and the answer be false.
    std::stable_sort(free.begin(), free.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    QDateTime cursor = range.start;
    for (const Span& span : std::as_const(free))
        if (span.start <= cursor && span.end > cursor)
            cursor = span.end;
    return cursor >= range.end;
}

QCoro::Task<void> RangePanelSection::findFreeResources(Span range, std::optional<ModelTask> task)
{
    const QString key = rangeKey(range);
    // Resources already decided for this range are not asked again, so a repeated search asks just
    // for those that gave no answer or were added since.
    const QSet<QString> decided = decidedResources(key);
    auto search = std::make_shared<FreeResourceSearch>();
    const QList<Resource> resources = m_workspaces.resources();
    for (const Resource& resource : resources)
        if (!decided.contains(resource.id) && !search->queue.contains(resource.id))
            search->queue.append(resource.id);
    // Known for every resource: nothing to ask.
    if (freeResources(key) && search->queue.isEmpty())
        co_return;
    if (!core().connection() || (task && task->isCancelled()))
        co_return;
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    // Taken before the first request, so that dropping the answers while the search runs also
    // cancels this search.
    const ModelTask round = freeRound();
    const std::shared_ptr<AdminAPI::Cancel> cancel = AdminAPI::Cancel::make();
    // Cancelled with its caller's task, and when the answers are dropped.
    const std::weak_ptr<AdminAPI::Cancel> stop = cancel;
    // The callbacks hold a weak pointer because the tasks they are registered with can outlast the
    // search; they do nothing once it is gone.
    const auto cancelling = [stop] {
        if (const std::shared_ptr<AdminAPI::Cancel> held = stop.lock())
            held->cancel();
    };
    if (task)
        task->whenCancelled(cancelling);
    round.whenCancelled(cancelling);
    const AdminAPI api = begun.api().cancelledBy(cancel);
    const auto [from, to] = rangeDays(range, core().calendar());
    std::vector<QCoro::Task<void>> workers;
    // Limits how many requests run side by side; with fewer resources than the limit, one worker
    // starts for each. An empty queue starts none, and two empty sets are then recorded for the
    // range.
    const qsizetype started = std::min<qsizetype>(freeResourceRequests, search->queue.size());
    for (qsizetype i = 0; i < started; ++i)
        workers.push_back(askFreeInTurn(api, search, range, from, to, cancel));
    // Waits for every worker, so the sets are complete when read and the answers are written in
    // one go.
    for (QCoro::Task<void>& worker : workers)
        co_await worker;
    // A cancelled search, or one that began before the answers were dropped, writes nothing.
    if (!self || cancel->cancelled() || (task && task->isCancelled()) || begun.ended() || round.isCancelled())
        co_return;
    // Resources without an answer are in neither set, which leaves them open for the next search.
    self->rangePanel().addFreeResources(key, search->answered, search->free);
}

QCoro::Task<void> RangePanelSection::searchFreeResources(ModelTask shown)
{
    if (shown.isCancelled())
        co_return;
    // One run at a time: a new one replaces the run going, which stops.
    ModelTask run;
    // The run has its own task so that it can be replaced without cancelling the caller's, while
    // cancelling the caller's still stops the run.
    shown.whenCancelled([run]() mutable { run.cancel(); });
    replaceTask(m_freeRun, run);
    // Kept so that searchFreeResourcesAgain can start another run under the same task.
    m_freeList = shown;
    const QList<Span> ranges = pickedSpans();
    // followPickedRanges compares the current pick with this copy to see whether the run is out of
    // date.
    m_freeRunRanges = ranges;
    const ServerScope begun = core().scope();
    QPointer<CalendarModel> self(&core());
    // The ranges are searched one after another, so the limit on requests side by side holds for
    // the whole run and not for each range.
    for (const Span& range : ranges) {
        if (!self || run.isCancelled())
            co_return;
        // The run asks the server it began on, and no other.
        begun.check();
        QCoro::Task<void> finding = self->rangePanel().findFreeResources(range, run);
        co_await std::move(finding);
    }
}

QCoro::Task<void> RangePanelSection::searchFreeResourcesAgain()
{
    if (!m_freeList || m_freeList->isCancelled())
        co_return;
    // The new run hangs on the same task as before, so cancelling that task still stops it.
    // Without such a task, or once it is cancelled, nothing is searched.
    const ModelTask shown = *m_freeList;
    QCoro::Task<void> searching = searchFreeResources(shown);
    co_await std::move(searching);
}

// A pick that has not changed leaves the run going. m_freeList is not touched, so a later search
// can still start from it.
void RangePanelSection::followPickedRanges()
{
    // A run over ranges no longer picked stops at once; the list, which
    // hears of the change later, begins one for the ranges picked now.
    if (m_freeRun && pickedSpans() != m_freeRunRanges)
        cancelTask(m_freeRun);
}
