// PollsSection: creating the poll draft on the server and bringing the new
// poll into line with it.
#include "model/polls/PollsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/polls/PollListSection.h"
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
    co_await questions->tell(title, message);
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
    struct EndRun {
        QPointer<CalendarModel> model;
        PollDraftRuns* runs;
        ~EndRun()
        {
            if (model)
                runs->endCreate();
        }
    } endRun { self, &m_pollDraftRuns };

    // The run takes the whole draft now; edits made while it waits go to the
    // draft, not to this poll.
    if (!m_pollDraftMark)
        m_pollDraftMark = QUuid::createUuid();
    const QUuid mark = *m_pollDraftMark;
    const ServerScope begun = core().scope();
    const AdminAPI api = begun.api();
    const QDateTime now = Clock::shared().now();
    Poll copy = *m_pollDraft;
    copy.options.removeIf([&](const Poll::Option& option) { return option.start <= now; });
    const QList<Poll::Option> future = copy.options;
    if (copy.title.trimmed().isEmpty())
        copy.title = nextPollName();
    const bool quick = m_pollDraftQuick;
    const std::optional<Span> within = m_pollDraftWithin;
    const QList<Span> windows = m_pollDraftWindows;
    const QSet<QString> outside = m_pollDraftOutside;
    const QVariantMap changes = m_pollDraftChanges;

    const auto isOwn = [&](const Poll::Option& option) {
        return option.optionId.startsWith(u'm')
            || (outside.contains(option.optionId) && !option.disabled.value_or(false));
    };
    QList<Poll::Option> own;
    for (const Poll::Option& option : future)
        if (isOwn(option))
            own.append(option);

    Poll working;
    Step from = Step::Remove;
    bool populated = false;
    if (const std::optional<PollDraftRuns::Made> made = m_pollDraftRuns.made(mark)) {
        // An earlier run made the poll and stopped half way: go on from there.
        working = made->poll;
        for (const Poll& poll : m_pollList.list())
            if (poll.id == working.id)
                working = poll;
        from = made->failed;
        populated = true;
    } else {
        if (quick) {
            if (future.isEmpty()) {
                // Nothing to make; the user is told why and the draft stays.
                pollsTellNothingMade(self, u"The poll’s times have all passed"_s,
                    u"Add a time that is still to come, then create the poll."_s);
                co_return;
            }
            QList<Span> times;
            for (const Poll::Option& option : future)
                times.append(Span { option.start, option.end });
            const QString title = copy.title;
            const std::optional<Poll> answer = co_await reported(begun, api.newQuickPoll(title, times));
            if (!answer)
                co_return;
            working = *answer;
        } else {
            if (!copy.page) {
                pollsTellNothingMade(self, u"The poll has no booking page"_s,
                    u"Choose the booking page whose slots the poll offers, then create the poll."_s);
                co_return;
            }
            const bool slotInside = std::any_of(future.cbegin(), future.cend(), [&](const Poll::Option& option) {
                return !option.optionId.startsWith(u'm') && !outside.contains(option.optionId);
            });
            std::optional<Span> suggest;
            std::optional<QList<QDateTime>> starts;
            populated = true;
            if (within && slotInside) {
                suggest = within;
            } else if (within) {
                if (own.isEmpty()) {
                    pollsTellNothingMade(self, u"No slots of the page in the picked ranges"_s,
                        u"Pick ranges that hold slots of the page, or add times of your own, then create the poll."_s);
                    co_return;
                }
                populated = false;
                starts = QList<QDateTime> {};
                for (const Poll::Option& option : std::as_const(own))
                    starts->append(option.start);
            }
            const QString title = copy.title;
            const QString page = *copy.page;
            const std::optional<Length> length = copy.length;
            const std::optional<AdminAPI::NewPoll> answer
                = co_await reported(begun, api.newPoll(title, page, length, populated, suggest, starts));
            if (!answer)
                co_return;
            // A fill that failed leaves the poll as made; the steps below still apply.
            working = answer->poll;
        }
        if (!self)
            co_return;
    }

    // Brings the server's poll into line, one call after another; each answer
    // is the poll the next step looks at.
    Step step = from;
    try {
        if (step == Step::Remove) {
            if (populated && !windows.isEmpty()) {
                QJsonArray ids;
                for (const Poll::Option& option : std::as_const(working.options)) {
                    const bool inside = std::any_of(windows.cbegin(), windows.cend(),
                        [&](const Span& w) { return option.start >= w.start && option.end <= w.end; });
                    if (!inside)
                        ids.append(option.optionId);
                }
                if (!ids.isEmpty()) {
                    const QJsonObject body = timesBody(u"remove"_s, ids);
                    working = co_await api.changePollTimes(working.id, body);
                }
            }
            step = Step::Settings;
        }
        if (step == Step::Settings) {
            QJsonObject settings = QJsonObject::fromVariantMap(changes);
            for (const QString& key : { u"title"_s, u"page"_s, u"length"_s })
                settings.remove(key);
            if (quick) {
                settings.remove(u"lengthMode"_s);
                settings.remove(u"customMinutes"_s);
            }
            if (!settings.isEmpty())
                working = co_await api.savePoll(working.id, settings);
            step = Step::Add;
        }
        if (step == Step::Add) {
            if (!quick) {
                QJsonArray added;
                for (const Poll::Option& option : std::as_const(own)) {
                    const bool there = std::any_of(working.options.cbegin(), working.options.cend(),
                        [&](const Poll::Option& made) { return made.start == option.start; });
                    if (!there)
                        added.append(
                            QJsonObject { { u"start"_s, isoText(option.start) }, { u"end"_s, isoText(option.end) } });
                }
                if (!added.isEmpty()) {
                    const QJsonObject body = timesBody(u"add"_s, added);
                    working = co_await api.changePollTimes(working.id, body);
                }
            }
            step = Step::Move;
        }
        if (step == Step::Move) {
            if (!quick) {
                QJsonArray moved;
                for (const Poll::Option& option : future) {
                    if (outside.contains(option.optionId))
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
                if (!moved.isEmpty()) {
                    const QJsonObject body = timesBody(u"move"_s, moved);
                    working = co_await api.changePollTimes(working.id, body);
                }
            }
            step = Step::Disable;
        }
        if (step == Step::Disable) {
            QList<QDateTime> off;
            for (const Poll::Option& option : future)
                if (option.disabled.value_or(false) && !outside.contains(option.optionId))
                    off.append(option.start);
            if (!off.isEmpty()) {
                QJsonArray ids;
                for (const Poll::Option& option : std::as_const(working.options))
                    if (off.contains(option.start))
                        ids.append(option.optionId);
                const QJsonObject body = timesBody(u"disable"_s, ids);
                working = co_await api.changePollTimes(working.id, body);
            }
            step = Step::Done;
        }
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        if (!self)
            co_return;
        // The poll exists: file it, and let a new run pick up at this step
        // rather than make a second poll.
        const QString failure = CalendarModel::failureText(std::current_exception());
        self->polls().m_pollDraftRuns.setMade(PollDraftRuns::Made { mark, working, step });
        self->polls().replacePoll(working);
        self->setError(
            failure + u"\nThe poll was created, but "_s + undoneText(step) + u". Create it again to finish."_s);
        co_return;
    }
    if (!self)
        co_return;
    self->polls().m_pollDraftRuns.setMade(std::nullopt);

    // A draft started or thrown away meanwhile is not this run's to finish.
    const bool stillOurs = self->polls().m_pollDraft && self->polls().m_pollDraftMark == mark;
    if (!stillOurs) {
        self->polls().replacePoll(working);
        co_return;
    }
    QHash<QString, RGB> colors = self->polls().m_quickPollColors;
    const std::optional<RGB> color
        = colors.contains(EditState::draftPoll()) ? std::optional(colors.take(EditState::draftPoll())) : std::nullopt;
    if (color)
        colors.insert(working.id, *color);
    else
        colors.remove(working.id);
    self->polls().setQuickPollColors(colors);
    self->polls().replacePoll(working);
    self->polls().setPollDraft(std::nullopt);
    self->polls().m_pollDraftFromSlots = false;
    self->polls().storePollDraftWithin(std::nullopt);
    self->polls().m_pollDraftWindows.clear();
    self->polls().openPollEditor(working);
    const QList<EventRef> sources = self->polls().m_pollDraftSources;
    self->polls().m_pollDraftSources.clear();
    if (!sources.isEmpty() && replaced)
        replaced(sources);
    co_await self->refreshStructures(false);
}
