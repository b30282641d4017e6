// PollsSection: the poll drafted on the calendar before it exists on the
// server: starting it, filling it from a booking page's slots, its window and
// its settings.
#include "model/polls/PollsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/polls/PollListSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// A JSON number that is a whole number fitting 64 bits.
std::optional<qint64> draftWholeNumber(const QJsonValue& value)
{
    // Accepts 30 but turns away "30", 22.5 and null. The 9.0e15 limit lies just below 2^53, the
    // point past which a double can no longer hold each whole number exactly, so the cast returns
    // the very number that was sent.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

/// The number after "Poll " in a title: an optional sign and decimal digits, nothing else.
std::optional<qint64> pollNumber(const QString& title)
{
    // "Poll 7" gives 7 and "Poll +3" gives 3, while "Poll", "Poll -" and "Poll 7b" give nothing.
    // The digits are checked by hand before toLongLong, which then has just overflow left to
    // report through ok.
    static const QString prefix = u"Poll "_s;
    if (!title.startsWith(prefix))
        return std::nullopt;
    const QStringView rest = QStringView(title).sliced(prefix.size());
    const qsizetype digitsFrom = !rest.isEmpty() && (rest.front() == u'+' || rest.front() == u'-') ? 1 : 0;
    if (rest.size() == digitsFrom)
        return std::nullopt;
    for (QChar c : rest.sliced(digitsFrom))
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 number = rest.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Hand-added times are told apart by the "m" that starts their id. Times made from slots ("d0",
// "d1") and those of a quick draft ("q0", "q1") are dropped, and the order of the rest is kept.
QList<Poll::Option> handAdded(const QList<Poll::Option>& options)
{
    QList<Poll::Option> kept;
    for (const Poll::Option& option : options)
        if (option.optionId.startsWith(u'm'))
            kept.append(option);
    return kept;
}

} // namespace

// Stores the draft and then lets pollDraftChanged mark begun times, which may come back here with
// a corrected copy.
void PollsSection::setPollDraft(const std::optional<Poll>& draft)
{
    // The serial grows just when a draft appears where there was none. Replacing one draft with
    // another keeps the number, so startPoll sets the draft to nothing first in order to count as
    // a new one.
    if (draft && !m_pollDraft)
        ++m_pollDraftSerial;
    store(m_pollDraft, draft, ModelField::PollDraft);
    pollDraftChanged();
}

// A time that has begun can no longer be offered.
void PollsSection::pollDraftChanged()
{
    if (!m_pollDraft) {
        m_pollDraftMark.reset();
        return;
    }
    const qint64 now = Clock::shared().now().toMSecsSinceEpoch();
    // An option already disabled doesn't count. This is what ends the mutual calls with
    // setPollDraft: once the begun times are marked, the next pass finds none and returns.
    const auto started = [&](const Poll::Option& option) {
        return option.start.toMSecsSinceEpoch() <= now && !option.disabled.value_or(false);
    };
    if (std::none_of(m_pollDraft->options.cbegin(), m_pollDraft->options.cend(), started))
        return;
    Poll draft = *m_pollDraft;
    for (Poll::Option& option : draft.options)
        if (option.start.toMSecsSinceEpoch() <= now)
            option.disabled = true;
    setPollDraft(draft);
}

void PollsSection::setQuickPollColors(const QHash<QString, RGB>& colors)
{
    store(m_quickPollColors, colors, ModelField::QuickPollColors);
}

// Stores the span alone. Unlike setPollDraftWithin it leaves the separate windows as they are and
// loads nothing, so callers set m_pollDraftWindows themselves.
void PollsSection::storePollDraftWithin(const std::optional<Span>& within)
{
    store(m_pollDraftWithin, within, ModelField::PollDraftWithin);
}

// Picks the lowest free number from 1 up among open polls. With "Poll 1", "Poll 2" and "Poll 4"
// open the answer is "Poll 3"; numbers of polls in another status can be used again.
QString PollsSection::nextPollName() const
{
    QSet<qint64> used;
    for (const Poll& poll : m_pollList.list())
        if (poll.status == u"open"_s)
            if (const std::optional<qint64> number = pollNumber(poll.title))
                used.insert(*number);
    qint64 next = 1;
    while (used.contains(next))
        ++next;
    return u"Poll "_s + QString::number(next);
}

// Empties the editor state and what was gathered for an earlier draft, but not the draft itself.
// Anything the new draft needs from the picked ranges has to be read before this call, and new
// entries in m_pollDraftChanges have to be made after it.
void PollsSection::clearForPollDraft()
{
    m_pollDraftSources.clear();
    core().setSheet(std::nullopt);
    m_editState.setOwnBooking(std::nullopt);
    m_editState.setSelection(std::nullopt);
    m_editCursor.setEditCursor(std::nullopt);
    m_pickedRanges.setEditRange(std::nullopt);
    m_pollDraftChanges.clear();
}

// Starts a page draft when both page and of are given, otherwise a quick draft made from times.
// The ranges that limit a page's slots are taken from within, or from the picked ranges, and just
// when times is empty.
void PollsSection::startPoll(const std::optional<QString>& title, const QList<Span>& times, const QList<EventRef>& from,
    const std::optional<AdminPage>& page, const std::optional<QString>& of, const std::optional<Length>& length,
    std::optional<int> minutes, const std::optional<QList<Span>>& within)
{
    if (m_reach.editsRefused())
        return;
    // An unsaved settings draft is asked about first; once answered, the poll
    // starts afresh, as if asked for again.
    QPointer<CalendarModel> self(&core());
    // The callback does nothing until this flag is set, which happens when leaveEditor has
    // returned false. A callback run during leaveEditor itself therefore can't start a second poll
    // beside the one that goes on below.
    const auto asked = std::make_shared<bool>(false);
    if (!m_editState.leaveEditor(std::nullopt, [self, asked, title, times, from, page, of, length, minutes, within] {
            if (*asked && self)
                self->polls().startPoll(title, times, from, page, of, length, minutes, within);
        })) {
        *asked = true;
        return;
    }
    // Read before clearForPollDraft, which resets the edit range.
    QList<Span> ranges;
    if (times.isEmpty()) {
        if (within)
            ranges = *within;
        else {
            const QList<PickedRange> editRanges = m_pickedRanges.editRanges();
            for (const PickedRange& picked : editRanges)
                ranges.append(Span { picked.start, picked.end });
        }
    }
    clearForPollDraft();
    setPollDraft(std::nullopt);
    storePollDraftWithin(PickedRange::bounds(ranges));
    // Separate windows are kept from two ranges up. A single range equals its own bounds, so
    // applyDraftSlots gets the same result from m_pollDraftWithin.
    m_pollDraftWindows = ranges.size() >= 2 ? ranges : QList<Span> {};
    m_pollDraftFromSlots = page.has_value() || !ranges.isEmpty();
    // Remembered beyond this call: populatePollDraft looks at it when it chooses the length, also
    // if a quick draft is turned into a page draft later.
    m_pollDraftAskedMinutes = minutes ? std::optional<qint64>(*minutes) : std::nullopt;
    m_pollDraftChanges.insert(u"holdMode"_s, u"all"_s);
    m_pollDraftChanges.insert(u"holdBusy"_s, true);

    if (page && of) {
        populatePollDraft(*page, *of, length, title);
        return;
    }

    // From here on the draft is a quick one: its times are its own, and loadDraftSlots returns
    // without asking for any.
    m_pollDraftQuick = true;
    for (const EventRef& ref : from)
        if (m_calendars.writable(ref.calendarId))
            m_pollDraftSources.append(ref);
    // The draft takes the colour of the first source event, whether or not that event's calendar
    // is writable. Without such an event the entry is removed, so a colour from an earlier draft
    // doesn't linger under the same id.
    QHash<QString, RGB> colors = m_quickPollColors;
    const std::optional<CalendarEvent> source = from.isEmpty() ? std::nullopt : core().event(from.constFirst());
    if (source)
        colors.insert(EditState::draftPoll(), m_calendars.color(*source));
    else
        colors.remove(EditState::draftPoll());
    setQuickPollColors(colors);

    // Sorted first, so that the ids q0, q1 and so on follow time and the earliest span decides the
    // length.
    QList<Span> sorted = times;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    // One length holds for all options: the minutes asked for, else the earliest span in whole
    // minutes, else 60. Given 9:00–9:30 and 11:00–12:00 without minutes, the length is 30 and the
    // second option ends at 11:30.
    qint64 length_ = 60;
    if (minutes)
        length_ = *minutes;
    else if (!sorted.isEmpty())
        length_ = sorted.constFirst().start.secsTo(sorted.constFirst().end) / 60;

    Poll draft;
    draft.id = EditState::draftPoll();
    draft.kind = u"quick"_s;
    draft.avoid = Poll::Avoid { 15, 15 };
    draft.title = title.value_or(QString());
    draft.status = u"draft"_s;
    draft.length = Length::ofMinutes(length_);
    draft.holdMode = u"all"_s;
    draft.holdBusy = true;
    draft.customMinutes = length_;
    draft.lengthMode = u"fixed"_s;
    draft.bookingType = Poll::BookingType { Poll::quickType(), std::nullopt };
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        Poll::Option option;
        option.optionId = u"q"_s + QString::number(i);
        option.start = sorted.at(i).start;
        option.end = option.start.addSecs(length_ * 60);
        draft.options.append(option);
    }
    setPollDraft(draft);
    if (!draft.title.isEmpty())
        m_pollDraftChanges.insert(u"title"_s, draft.title);
    m_editState.assignEdit(EditState { Poll::quickType(), EditView::Poll, std::nullopt, EditState::draftPoll() });
}

// Asks for a name and a length, then hands over to startPoll. The proposed length is the one
// given, else that of the first time as listed, else 60 minutes.
void PollsSection::askPoll(const std::optional<QString>& title, const QList<Span>& times, const QList<EventRef>& from,
    std::optional<int> minutes, std::function<void()> confirmed)
{
    if (m_reach.editsRefused())
        return;
    int proposed = 60;
    if (minutes)
        proposed = *minutes;
    else if (!times.isEmpty())
        proposed = int(times.constFirst().start.secsTo(times.constFirst().end) / 60);
    // The picked ranges as they are when the question opens.
    QList<Span> ranges;
    const QList<PickedRange> editRanges = m_pickedRanges.editRanges();
    for (const PickedRange& picked : editRanges)
        ranges.append(Span { picked.start, picked.end });
    if (!m_newPollQuestion)
        return;
    // The answer acts on the server and account it was asked on, or nowhere.
    const ServerScope asked = core().scope();
    m_newPollQuestion->ask(
        title.value_or(QString()), proposed, [asked, times, from, ranges, confirmed](const QString& name, int chosen) {
            // Without a model for that scope the answer is dropped before confirmed runs, so the
            // caller isn't told of a poll that won't start.
            CalendarModel* self = asked.model();
            if (!self)
                return;
            if (confirmed)
                confirmed();
            // An empty name is passed on as no title. The ranges are passed even when the list is
            // empty, because a missing value would make startPoll read the ranges picked by then
            // instead of those seen when the question opened.
            self->polls().startPoll(name.isEmpty() ? std::nullopt : std::optional(name), times, from, std::nullopt,
                std::nullopt, std::nullopt, chosen, ranges);
        });
}

// Turns the present draft into one for a booking page, or makes a new one if there is none. The
// title survives unless another is given; the fields that belong to quick drafts are reset.
void PollsSection::populatePollDraft(const AdminPage& page, const QString& structureId,
    const std::optional<Length>& length, const std::optional<QString>& title)
{
    if (m_reach.editsRefused())
        return;
    Poll draft;
    if (m_pollDraft) {
        draft = *m_pollDraft;
    } else {
        draft.id = EditState::draftPoll();
        draft.status = u"draft"_s;
        draft.holdMode = u"all"_s;
        draft.holdBusy = true;
    }
    if (title)
        draft.title = *title;
    draft.kind.reset();
    draft.avoid.reset();
    draft.page = page.slug;
    draft.pageTitle = page.title;
    // An explicit length wins, then the minutes asked for at the start if the page offers them,
    // then the page's default. With 45 asked for on a page offering 30 and 60, the default is
    // used.
    Length chosen = page.defaultLength;
    if (length)
        chosen = *length;
    else if (m_pollDraftAskedMinutes && page.lengths.contains(Length::ofMinutes(*m_pollDraftAskedMinutes)))
        chosen = Length::ofMinutes(*m_pollDraftAskedMinutes);
    draft.length = chosen;
    draft.customMinutes.reset();
    draft.lengthMode.reset();
    draft.bookingType = Poll::BookingType { structureId, std::nullopt };
    // Must come before m_pollDraftQuick is cleared below. A quick draft loses all its times, while
    // a page draft keeps the hand-added ones and gets its slots anew.
    draft.options = m_pollDraftQuick ? QList<Poll::Option> {} : handAdded(draft.options);
    for (const QString& key : { u"title"_s, u"page"_s, u"avoid"_s, u"lengthMode"_s, u"customMinutes"_s })
        m_pollDraftChanges.remove(key);
    if (!draft.title.isEmpty())
        m_pollDraftChanges.insert(u"title"_s, draft.title);
    // Cleared before loadDraftSlots, which returns at once for a quick draft.
    m_pollDraftQuick = false;
    m_pollDraftSources.clear();
    QHash<QString, RGB> colors = m_quickPollColors;
    colors.remove(EditState::draftPoll());
    setQuickPollColors(colors);
    setPollDraft(draft);
    m_editState.assignEdit(EditState { structureId, EditView::Poll, page.stableId(), EditState::draftPoll() });
    loadDraftSlots();
}

bool PollsSection::pollDraftHasOwnTimes() const
{
    return m_pollDraftQuick && m_pollDraft && !m_pollDraft->options.isEmpty();
}

// Asks the server for the page's slots in the visible range and passes them to applyDraftSlots.
// Callers don't wait for it; the draft keeps its present options until an answer is accepted, and
// a failed request changes nothing.
QCoro::Task<void> PollsSection::loadDraftSlots()
{
    if (m_pollDraftQuick || !m_pollDraft || !m_pollDraft->page || !core().connection())
        co_return;
    const QString page = *m_pollDraft->page;
    const ServerScope begun = core().scope();
    const AdminAPI api = begun.api();
    const std::optional<std::pair<QString, QString>> range = core().viewRange();
    if (!range)
        co_return;
    const std::optional<Structure> owner = m_structures.structure(m_pollDraft->bookingType.id);
    if (!owner)
        co_return;
    // The draft knows its page by slug, but the request needs the stable id, so the live page is
    // looked up first. If the structure no longer has such a page, nothing is loaded.
    std::optional<AdminPage> live;
    for (const AdminPage& candidate : owner->livePages())
        if (candidate.slug == page) {
            live = candidate;
            break;
        }
    if (!live)
        co_return;
    // In "fixed" mode the custom minutes replace the draft's length, with 60 when none are set.
    std::optional<Length> asked = m_pollDraft->length;
    if (m_pollDraft->lengthMode == u"fixed"_s)
        asked = Length::ofMinutes(m_pollDraft->customMinutes.value_or(60));

    // Loads overlap (every window or length change starts one); only the
    // newest may decide the slot times, whatever order the answers come in.
    const quint64 load = m_pollDraftRuns.beginSlotLoad();
    QPointer<CalendarModel> self(&core());
    QCoro::Task<Tried<QList<Span>>> reading
        = tried(begun, api.pageSlots(owner->id, live->stableId(), range->first, range->second, asked));
    const Tried<QList<Span>> slots = co_await std::move(reading);
    if (!slots || !self->polls().m_pollDraftRuns.newestSlotLoad(load))
        co_return;
    // The draft may have been dropped or moved to another page during the wait. Both cases make
    // pageNow differ from the page asked about, and the answer is discarded.
    const std::optional<QString> pageNow = self->polls().m_pollDraft ? self->polls().m_pollDraft->page : std::nullopt;
    if (pageNow != page)
        co_return;

    self->polls().applyDraftSlots(*slots);
}

// Replaces the slot options with the new answer and merges the hand-added ones in by start time.
// Ids are numbered afresh on each load, so "d3" may name another time afterwards.
void PollsSection::applyDraftSlots(const QList<Span>& slots)
{
    // The window is read now, when the answer has come.
    const std::optional<Span> within = m_pollDraftWithin;
    const QList<Span> windowList
        = !m_pollDraftWindows.isEmpty() ? m_pollDraftWindows : (within ? QList<Span> { *within } : QList<Span> {});
    // Instants as milliseconds: a slot answer holds thousands of times, each
    // compared with every window and sorted.
    std::vector<std::pair<qint64, qint64>> windows;
    windows.reserve(windowList.size());
    for (const Span& window : windowList)
        windows.emplace_back(window.start.toMSecsSinceEpoch(), window.end.toMSecsSinceEpoch());
    const QList<Poll::Option> kept = m_pollDraft ? handAdded(m_pollDraft->options) : QList<Poll::Option> {};

    QList<Poll::Option> made;
    made.reserve(slots.size());
    // Pairs of start and index are sorted instead of the options themselves. Indexes below
    // slots.size() point into made, the others into kept: with 3 slots, index 4 means kept.at(1).
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(slots.size() + kept.size());
    QSet<QString> outside;
    const QString prefix = u"d"_s;
    for (qsizetype i = 0; i < slots.size(); ++i) {
        Poll::Option option;
        option.optionId = prefix + QString::number(i);
        option.start = slots.at(i).start;
        option.end = slots.at(i).end;
        const qint64 start = option.start.toMSecsSinceEpoch();
        const qint64 end = option.end.toMSecsSinceEpoch();
        // A slot has to fit wholly into one window. With windows 9–10 and 11–12, a slot from 10 to
        // 11 is outside although it lies within their common bounds.
        const bool inside = std::any_of(windows.cbegin(), windows.cend(),
            [&](const std::pair<qint64, qint64>& window) { return start >= window.first && end <= window.second; });
        // Without a limit the window list is empty and inside is false for each slot, so within is
        // tested too; otherwise every slot would be disabled.
        if (within && !inside) {
            option.disabled = true;
            outside.insert(option.optionId);
        }
        order.emplace_back(start, i);
        made.append(std::move(option));
    }
    for (qsizetype i = 0; i < kept.size(); ++i)
        order.emplace_back(kept.at(i).start.toMSecsSinceEpoch(), slots.size() + i);
    m_pollDraftOutside = outside;
    if (!m_pollDraft)
        return;
    // Being stable, the sort puts a slot before a hand-added time with the same start, since the
    // slots were entered first.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Poll draft = *m_pollDraft;
    QList<Poll::Option> options;
    options.reserve(qsizetype(order.size()));
    for (const auto& [start, index] : order)
        options.append(index < slots.size() ? std::move(made[index]) : kept.at(index - slots.size()));
    draft.options = std::move(options);
    setPollDraft(draft);
}

// Sets one span as the limit, or none. The separate windows must be cleared, as applyDraftSlots
// prefers them over the span.
void PollsSection::setPollDraftWithin(const std::optional<Span>& within)
{
    storePollDraftWithin(within);
    m_pollDraftWindows.clear();
    loadDraftSlots();
}

// The stored span covers all the ranges together, while the ranges themselves decide which slots
// are inside once there are two or more.
void PollsSection::setPollDraftWithinRanges(const QList<Span>& ranges)
{
    storePollDraftWithin(PickedRange::bounds(ranges));
    m_pollDraftWindows = ranges.size() >= 2 ? ranges : QList<Span> {};
    loadDraftSlots();
}

// Applies a set of settings to a copy of the draft and stores it once at the end. Returns false,
// with nothing changed, if edits are refused or there is no draft.
bool PollsSection::changePollDraft(const QJsonObject& change)
{
    if (m_reach.editsRefused())
        return false;
    if (!m_pollDraft)
        return false;
    QStringList keys = change.keys();
    std::sort(keys.begin(), keys.end());
    // Called while m_pollDraft still holds the state before the change.
    recordDraft(u"Poll Change"_s, keys.join(u','));

    Poll draft = *m_pollDraft;
    // "page" goes first: it clears the length, which a "length" in the same change sets again.
    std::stable_partition(keys.begin(), keys.end(), [](const QString& key) { return key == u"page"_s; });
    for (const QString& key : std::as_const(keys)) {
        const QJsonValue value = change.value(key);
        m_pollDraftChanges.insert(key, value.toVariant());
        if (key == u"title"_s) {
            if (value.isString())
                draft.title = value.toString();
        } else if (key == u"page"_s) {
            if (value.isString())
                draft.page = value.toString();
            draft.length.reset();
            // The flag carries the match out of both loops, so the first live page with this slug
            // gives the title. If none matches, the earlier page title stays.
            bool found = false;
            for (const Structure& owner : m_structures.list()) {
                for (const AdminPage& page : owner.livePages())
                    if (draft.page && page.slug == *draft.page) {
                        draft.pageTitle = page.title;
                        found = true;
                        break;
                    }
                if (found)
                    break;
            }
        } else if (key == u"length"_s) {
            // Anything but a whole number, such as null, selects Length::whole().
            const std::optional<qint64> minutes = draftWholeNumber(value);
            draft.length = minutes ? Length::ofMinutes(*minutes) : Length::whole();
        } else if (key == u"customMinutes"_s) {
            const std::optional<qint64> minutes = draftWholeNumber(value);
            draft.customMinutes = minutes;
            // A quick draft has no slots to reload, so its options are given new ends here: with
            // 45 minutes, a 9:00 option ends at 9:45. For a page draft the minutes take effect
            // through loadDraftSlots in "fixed" mode.
            if (minutes && m_pollDraftQuick) {
                draft.length = Length::ofMinutes(*minutes);
                for (Poll::Option& option : draft.options)
                    option.end = option.start.addSecs(*minutes * 60);
            }
        } else {
            // The other keys read as a created poll's settings do.
            draft = applyingPollSettings(QJsonObject { { key, value } }, draft);
        }
    }
    setPollDraft(draft);
    // These keys affect which slots are asked for. The load reads the stored draft, so it comes
    // after setPollDraft, and one load is enough however many of the keys changed.
    for (const QString& key : { u"page"_s, u"length"_s, u"lengthMode"_s, u"customMinutes"_s })
        if (change.contains(key)) {
            loadDraftSlots();
            break;
        }
    return true;
}
