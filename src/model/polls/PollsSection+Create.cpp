// PollsSection: creating the poll draft on the server and bringing the new
// poll into line with it.
#include "model/core/FailureText.h"
#include "model/polls/PollsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"
#include "model/reach/ReachSection.h"

#include "base/IsoDate.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using Step = PollDraftRuns::Step;

/// The start a moved slot time had before its first move, read back from its
/// id ("d3@1710000000"); none for a time that was never moved.
std::optional<QDateTime> was(const Poll::Option& option)
{
    const QStringList pieces = option.optionId.split(u'@', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    bool ok = false;
    const double seconds = pieces.at(1).toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), QTimeZone::utc());
}

/// What was left undone on a created poll when the step `failed` failed.
QString undoneText(Step failed)
{
    switch (failed) {
    case Step::Remove:
        return u"its times outside the chosen windows were not removed"_s;
    case Step::Settings:
        return u"its settings were not saved"_s;
    case Step::Add:
        return u"the times you added were not added"_s;
    case Step::Move:
        return u"the times you moved were not moved"_s;
    case Step::Disable:
        return u"the times you turned off were not turned off"_s;
    case Step::Done:
        break;
    }
    return {};
}

QJsonObject timesBody(const QString& key, const QJsonArray& values)
{
    return QJsonObject { { key, values } };
}

/// Says why "Create poll" made nothing, in the window's modal: it stays over
/// whatever the window shows until the user has read it. Without questions
/// installed the title goes to the toast.
QCoro::Task<void> pollsTellNothingMade(QPointer<CalendarModel> model, QString title, QString message)
{
    if (!model)
        co_return;
    Questions* questions = model->questions();
    if (!questions) {
        model->showToast(title);
        co_return;
    }
    QCoro::Task<void> telling = questions->tell(title, message);
    co_await std::move(telling);
}

/// What a run takes of the draft as it begins; edits made while it waits go
/// to the draft, not to this poll.
struct TakenDraft {
    /// The draft session the run works for.
    QUuid mark;
    /// The draft, its title filled in and only its times still to come.
    Poll copy;
    /// Those times, in draft order.
    QList<Poll::Option> future;
    /// The user's own times among them: added by hand, or outside every
    /// window and not turned off.
    QList<Poll::Option> own;
    bool quick = false;
    std::optional<Span> within;
    QList<Span> windows;
    QSet<QString> outside;
    QVariantMap changes;
};

/// The poll on the server that a run brings into line, and the step it is at.
struct PollInLine {
    Poll working;
    Step step = Step::Remove;
    /// Whether the server filled the poll from the page's slots.
    bool populated = false;
};

/// Ends the run's hold on the draft's creation, however the run ends.
struct EndRun {
    QPointer<CalendarModel> model;
    PollDraftRuns* runs;
    ~EndRun()
    {
        if (model)
            runs->endCreate();
    }
};

TakenDraft takeDraft(PollsSection& polls)
{
    if (!polls.pollDraftMark())
        polls.setPollDraftMark(QUuid::createUuid());
    TakenDraft draft;
    draft.mark = *polls.pollDraftMark();
    const QDateTime now = Clock::shared().now();
    draft.copy = *polls.pollDraft();
    draft.copy.options.removeIf([&](const Poll::Option& option) { return option.start <= now; });
    draft.future = draft.copy.options;
    if (draft.copy.title.trimmed().isEmpty())
        draft.copy.title = polls.nextPollName();
    draft.quick = polls.pollDraftQuick();
    draft.within = polls.pollDraftWithin();
    draft.windows = polls.pollDraftWindows();
    draft.outside = polls.pollDraftOutside();
    draft.changes = polls.pollDraftChanges();
    for (const Poll::Option& option : std::as_const(draft.future))
        if (option.optionId.startsWith(u'm')
            || (draft.outside.contains(option.optionId) && !option.disabled.value_or(false)))
            draft.own.append(option);
    return draft;
}

/// The poll an earlier run of the draft session `mark` made and left half
/// way, as the model last read it; none when there is none.
std::optional<PollInLine> resumedPoll(const PollsSection& polls, const QUuid& mark)
{
    const std::optional<PollDraftRuns::Made> made = polls.pollDraftRuns().made(mark);
    if (!made)
        return std::nullopt;
    Poll working = made->poll;
    for (const Poll& poll : polls.list())
        if (poll.id == working.id)
            working = poll;
    return PollInLine { working, made->failed, true };
}

/// Creates the poll on the quick road: from the draft's times alone.
QCoro::Task<std::optional<PollInLine>> createQuickPoll(
    CommandScope command, QPointer<CalendarModel> self, const TakenDraft& draft)
{
    if (draft.future.isEmpty()) {
        // Nothing to make; the user is told why and the draft stays.
        pollsTellNothingMade(
            self, u"The poll’s times have all passed"_s, u"Add a time that is still to come, then create the poll."_s);
        co_return std::nullopt;
    }
    QList<Span> times;
    for (const Poll::Option& option : draft.future)
        times.append(Span { option.start, option.end });
    const QString title = draft.copy.title;
    QCoro::Task<Tried<Poll>> making
        = command.send([title, times](const AdminAPI& api) { return api.newQuickPoll(title, times); });
    std::optional<Poll> answer = (co_await std::move(making)).take();
    if (!answer)
        co_return std::nullopt;
    co_return PollInLine { *answer, Step::Remove, false };
}

/// Creates the poll on the full road, for the draft's booking page: the
/// server fills it from the page's slots (within the window when one holds a
/// slot time), or, when the window holds none, it is made with exactly the
/// user's own times.
QCoro::Task<std::optional<PollInLine>> createPagePoll(
    CommandScope command, QPointer<CalendarModel> self, const TakenDraft& draft)
{
    if (!draft.copy.page) {
        pollsTellNothingMade(self, u"The poll has no booking page"_s,
            u"Choose the booking page whose slots the poll offers, then create the poll."_s);
        co_return std::nullopt;
    }
    const bool slotInside = std::any_of(draft.future.cbegin(), draft.future.cend(), [&](const Poll::Option& option) {
        return !option.optionId.startsWith(u'm') && !draft.outside.contains(option.optionId);
    });
    std::optional<Span> suggest;
    std::optional<QList<QDateTime>> starts;
    bool populated = true;
    if (draft.within && slotInside) {
        suggest = draft.within;
    } else if (draft.within) {
        if (draft.own.isEmpty()) {
            pollsTellNothingMade(self, u"No slots of the page in the picked ranges"_s,
                u"Pick ranges that hold slots of the page, or add times of your own, then create the poll."_s);
            co_return std::nullopt;
        }
        populated = false;
        starts = QList<QDateTime> {};
        for (const Poll::Option& option : draft.own)
            starts->append(option.start);
    }
    const QString title = draft.copy.title;
    const QString page = *draft.copy.page;
    const std::optional<Length> length = draft.copy.length;
    QCoro::Task<Tried<AdminAPI::NewPoll>> making = command.send(
        [=](const AdminAPI& api) { return api.newPoll(title, page, length, populated, suggest, starts); });
    std::optional<AdminAPI::NewPoll> answer = (co_await std::move(making)).take();
    if (!answer)
        co_return std::nullopt;
    // A fill that failed leaves the poll as made; the steps below still apply.
    co_return PollInLine { answer->poll, Step::Remove, populated };
}

// The steps that bring the created poll into line, each the body of its one
// call for the poll as it now stands; none when the step has nothing to send.

/// Remove: after a fill, the server's times that lie inside no window.
std::optional<QJsonObject> outsideWindowsBody(const TakenDraft& draft, const PollInLine& at)
{
    if (!at.populated || draft.windows.isEmpty())
        return std::nullopt;
    QJsonArray ids;
    for (const Poll::Option& option : std::as_const(at.working.options)) {
        const bool inside = std::any_of(draft.windows.cbegin(), draft.windows.cend(),
            [&](const Span& w) { return option.start >= w.start && option.end <= w.end; });
        if (!inside)
            ids.append(option.optionId);
    }
    if (ids.isEmpty())
        return std::nullopt;
    return timesBody(u"remove"_s, ids);
}

/// Settings: the draft's changes that the create call did not carry.
std::optional<QJsonObject> settingsBody(const TakenDraft& draft)
{
    QJsonObject settings = QJsonObject::fromVariantMap(draft.changes);
    for (const QString& key : { u"title"_s, u"page"_s, u"length"_s })
        settings.remove(key);
    if (draft.quick) {
        settings.remove(u"lengthMode"_s);
        settings.remove(u"customMinutes"_s);
    }
    if (settings.isEmpty())
        return std::nullopt;
    return settings;
}

/// Add (full road): the user's own times the poll lacks.
std::optional<QJsonObject> addedTimesBody(const TakenDraft& draft, const Poll& working)
{
    if (draft.quick)
        return std::nullopt;
    QJsonArray added;
    for (const Poll::Option& option : draft.own) {
        const bool there = std::any_of(working.options.cbegin(), working.options.cend(),
            [&](const Poll::Option& made) { return made.start == option.start; });
        if (!there)
            added.append(QJsonObject { { u"start"_s, isoText(option.start) }, { u"end"_s, isoText(option.end) } });
    }
    if (added.isEmpty())
        return std::nullopt;
    return timesBody(u"add"_s, added);
}

/// Move (full road): the slot times moved from where the poll has them.
std::optional<QJsonObject> movedTimesBody(const TakenDraft& draft, const Poll& working)
{
    if (draft.quick)
        return std::nullopt;
    QJsonArray moved;
    for (const Poll::Option& option : draft.future) {
        if (draft.outside.contains(option.optionId))
            continue;
        const std::optional<QDateTime> before = was(option);
        if (!before)
            continue;
        const auto match = std::find_if(working.options.cbegin(), working.options.cend(),
            [&](const Poll::Option& made) { return made.start == *before; });
        if (match == working.options.cend())
            continue;
        if (match->start != option.start || match->end != option.end)
            moved.append(QJsonObject { { u"id"_s, match->optionId }, { u"start"_s, isoText(option.start) },
                { u"end"_s, isoText(option.end) } });
    }
    if (moved.isEmpty())
        return std::nullopt;
    return timesBody(u"move"_s, moved);
}

/// Disable: the poll's times at the starts of the draft's times turned off;
/// sent even when none of them matches.
std::optional<QJsonObject> offTimesBody(const TakenDraft& draft, const Poll& working)
{
    QList<QDateTime> off;
    for (const Poll::Option& option : draft.future)
        if (option.disabled.value_or(false) && !draft.outside.contains(option.optionId))
            off.append(option.start);
    if (off.isEmpty())
        return std::nullopt;
    QJsonArray ids;
    for (const Poll::Option& option : std::as_const(working.options))
        if (off.contains(option.start))
            ids.append(option.optionId);
    return timesBody(u"disable"_s, ids);
}

std::optional<QJsonObject> stepBody(const TakenDraft& draft, const PollInLine& at)
{
    switch (at.step) {
    case Step::Remove:
        return outsideWindowsBody(draft, at);
    case Step::Settings:
        return settingsBody(draft);
    case Step::Add:
        return addedTimesBody(draft, at.working);
    case Step::Move:
        return movedTimesBody(draft, at.working);
    case Step::Disable:
        return offTimesBody(draft, at.working);
    case Step::Done:
        break;
    }
    return std::nullopt;
}

/// Brings the server's poll into line with the draft from `at`'s step on,
/// one call after another; each answer is the poll the next step looks at. A
/// failure is thrown with `at` left at the step that failed.
QCoro::Task<void> bringIntoLine(AdminAPI api, const TakenDraft& draft, PollInLine& at)
{
    for (; at.step != Step::Done; at.step = Step(int(at.step) + 1)) {
        const std::optional<QJsonObject> body = stepBody(draft, at);
        if (!body)
            continue;
        QCoro::Task<Poll> call = at.step == Step::Settings ? api.savePoll(at.working.id, *body)
                                                           : api.changePollTimes(at.working.id, *body);
        at.working = co_await std::move(call);
    }
}

} // namespace

QCoro::Task<void> PollsSection::createPollDraft(std::function<void(QList<EventRef>)> replaced)
{
    if (m_reach.editsRefused())
        co_return;
    if (!m_pollDraft || !core().connection())
        co_return;
    // One run at a time: a second one while the first is in flight would make a second poll.
    if (!m_pollDraftRuns.beginCreate())
        co_return;
    QPointer<CalendarModel> self(&core());
    const EndRun endRun { self, &m_pollDraftRuns };
    // Every step is finished on the poll's own server, whatever is shown
    // meanwhile; what it leaves here lands in its own account only.
    const CommandScope command = core().command();
    const TakenDraft draft = takeDraft(*this);
    // The events the poll takes the place of, and which of them repeat, as
    // they are now: after a switch the model's events are another account's.
    const QList<EventRef> sources = m_pollDraftSources;
    QSet<EventRef> repeating;
    for (const EventRef& source : sources)
        if (const std::optional<CalendarEvent> event = core().event(source); event && event->recurringEventId)
            repeating.insert(source);

    // The poll: the one an earlier run made and left half way, or a new one.
    std::optional<PollInLine> made = resumedPoll(*this, draft.mark);
    if (!made) {
        QCoro::Task<std::optional<PollInLine>> creating
            = draft.quick ? createQuickPoll(command, self, draft) : createPagePoll(command, self, draft);
        made = co_await std::move(creating);
        if (!made || !self)
            co_return;
    }

    // Its times removed, its settings saved, its times added, moved and turned off.
    // A failure is worded here, with what of the poll is left undone.
    QCoro::Task<Tried<void>> attempt
        = command.send([&draft, &made](const AdminAPI& api) { return bringIntoLine(api, draft, *made); },
            { OnFailure::Handled, OnSwitch::GoOn });
    const Tried<void> lined = co_await std::move(attempt);
    if (!self)
        co_return;
    if (!command.current()) {
        // The draft went with the account left; its poll is read again from
        // its server when the account is shown again, and the events the
        // poll takes the place of are deleted there now (an occurrence of a
        // series alone), as they are when the poll is made in view.
        if (!lined) {
            command.tell(failureText(lined.cause()) + u"\nThe poll “"_s + made->working.title + u"” was created, but "_s
                + undoneText(made->step) + u"."_s);
            co_return;
        }
        for (const EventRef& source : sources) {
            const std::optional<RepeatScope> scope
                = repeating.contains(source) ? std::optional(RepeatScope::This) : std::nullopt;
            QCoro::Task<Tried<void>> deleting
                = command.send([source, scope](const AdminAPI& api) { return api.deleteEvent(source, scope); });
            co_await std::move(deleting);
        }
        co_return;
    }
    if (!lined) {
        // The poll exists: file it, and let a new run pick up at this step
        // rather than make a second poll.
        self->polls().fileHalfMade(PollDraftRuns::Made { draft.mark, made->working, made->step });
        self->setError(failureText(lined.cause()) + u"\nThe poll was created, but "_s + undoneText(made->step)
            + u". Create it again to finish."_s);
        co_return;
    }

    // Filed, opened in place of the draft, and the structures and polls read again.
    if (self->polls().finishCreated(made->working, draft.mark, replaced)) {
        QCoro::Task<void> refreshing = self->refreshStructures(false);
        co_await std::move(refreshing);
    }
}

void PollsSection::fileHalfMade(const PollDraftRuns::Made& made)
{
    m_pollDraftRuns.setMade(made);
    replacePoll(made.poll);
}

bool PollsSection::finishCreated(
    const Poll& working, const QUuid& mark, const std::function<void(QList<EventRef>)>& replaced)
{
    m_pollDraftRuns.setMade(std::nullopt);
    // A draft started or thrown away meanwhile is not this run's to finish.
    const bool stillOurs = m_pollDraft && m_pollDraftMark == mark;
    if (!stillOurs) {
        replacePoll(working);
        return false;
    }
    // The draft's colour becomes the poll's.
    QHash<QString, RGB> colors = m_quickPollColors;
    const std::optional<RGB> color
        = colors.contains(EditState::draftPoll()) ? std::optional(colors.take(EditState::draftPoll())) : std::nullopt;
    if (color)
        colors.insert(working.id, *color);
    else
        colors.remove(working.id);
    setQuickPollColors(colors);
    replacePoll(working);
    setPollDraft(std::nullopt);
    m_pollDraftFromSlots = false;
    storePollDraftWithin(std::nullopt);
    m_pollDraftWindows.clear();
    openPollEditor(working);
    const QList<EventRef> sources = m_pollDraftSources;
    m_pollDraftSources.clear();
    if (!sources.isEmpty() && replaced)
        replaced(sources);
    return true;
}
