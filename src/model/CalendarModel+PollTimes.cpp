// CalendarModel: the edited page and poll, and the commands on a poll's selected times.
#include "model/CalendarModel.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// An action's text is also the key of the request body in `sendPollTimes`, so changing it changes
// what is sent to the server.
const QString kRemove = u"remove"_s;
const QString kEnable = u"enable"_s;

QString timesName(const QString& action)
{
    if (action == kRemove)
        return u"Remove Times"_s;
    return action == kEnable ? u"Enable Times"_s : u"Disable Times"_s;
}

/// Sends one change of a server poll's times. Its undo step is recorded only
/// once the server has accepted the change: a refused change has nothing to undo.
QCoro::Task<void> sendPollTimes(QPointer<CalendarModel> model, AdminAPI api, QString pollId, QString action,
    QStringList ids, std::optional<UndoStep> step)
{
    // The action is the only key: removing times a and b sends {"remove": ["a", "b"]}.
    const QJsonObject body { { action, QJsonArray::fromStringList(ids) } };
    Poll changed;
    try {
        changed = co_await api.changePollTimes(pollId, body);
    } catch (...) {
        if (model)
            model->setError(CalendarModel::failureText(std::current_exception()));
        co_return;
    }
    // The model can be destroyed while the call is awaited, so the guarded pointer is tested again
    // before it is used.
    if (!model)
        co_return;
    if (step)
        model->record(*step);
    model->replacePoll(changed);
    // Enabling or disabling keeps the selection, so the same times can be switched again.
    if (action == kRemove)
        model->setSelectedOptions({});
}

// Has the server fill the poll, then finds the new times by comparing option ids: a and b before,
// a, b and c after, gives c. The undo step covers only those, and a fill that adds nothing records
// none.
QCoro::Task<void> sendPopulate(QPointer<CalendarModel> model, AdminAPI api, Poll poll)
{
    QSet<QString> before;
    for (const Poll::Option& option : std::as_const(poll.options))
        before.insert(option.optionId);
    const QJsonObject body { { u"populate"_s, true } };
    Poll filled;
    try {
        filled = co_await api.changePollTimes(poll.id, body);
    } catch (...) {
        if (model)
            model->setError(CalendarModel::failureText(std::current_exception()));
        co_return;
    }
    if (!model)
        co_return;
    QStringList added;
    for (const Poll::Option& option : std::as_const(filled.options))
        if (!before.contains(option.optionId))
            added.append(option.optionId);
    if (!added.isEmpty())
        model->record(model->pollFillStep(poll.id, added));
    model->replacePoll(filled);
}

} // namespace

// Looks only among the live pages, so a page that has stopped being live gives nothing even while
// its id is still being edited.
std::optional<AdminPage> CalendarModel::editPage() const
{
    if (!m_edit || !m_edit->pageId)
        return std::nullopt;
    const std::optional<Structure> structure = editStructure();
    if (!structure)
        return std::nullopt;
    for (const AdminPage& page : structure->livePages())
        if (page.stableId() == *m_edit->pageId)
            return page;
    return std::nullopt;
}

// The draft is kept apart from the server's polls and is found by its reserved id. The result is a
// copy: changing it has no effect until it is stored again.
std::optional<Poll> CalendarModel::editPoll() const
{
    if (!m_edit || !m_edit->pollId)
        return std::nullopt;
    if (*m_edit->pollId == draftPoll())
        return m_pollDraft;
    for (const Poll& poll : m_polls)
        if (poll.id == *m_edit->pollId)
            return poll;
    return std::nullopt;
}

// True only if at least one selected time belongs to the poll and all such times are disabled. One
// enabled time among them makes it false, and selected ids that the poll lacks are ignored.
bool CalendarModel::selectionEnables() const
{
    const std::optional<Poll> poll = editPoll();
    if (!poll)
        return false;
    bool any = false;
    for (const Poll::Option& option : poll->options) {
        if (!m_selectedOptions.contains(option.optionId))
            continue;
        any = true;
        if (!option.disabled.value_or(false))
            return false;
    }
    return any;
}

void CalendarModel::changeSelected(const QString& action)
{
    const std::optional<Poll> poll = editPoll();
    if (!poll || m_selectedOptions.isEmpty() || !m_connection)
        return;
    const AdminAPI api = m_connection->api();

    if (poll->id == draftPoll()) {
        // Runs ahead of both `setPollDraft` calls, while `m_pollDraft` still holds the old times.
        recordDraft(timesName(action));
        Poll draft = *poll;
        if (action == kRemove) {
            draft.options.removeIf(
                [&](const Poll::Option& option) { return m_selectedOptions.contains(option.optionId); });
            setPollDraft(draft);
            setSelectedOptions({});
            return;
        }
        for (Poll::Option& option : draft.options) {
            // Enabling unsets the flag rather than storing false; readers take an unset flag as
            // enabled.
            if (m_selectedOptions.contains(option.optionId))
                option.disabled = action == kEnable ? std::nullopt : std::optional<bool>(true);
        }
        // `setPollDraft` disables times that have already begun, so enabling one of those does not
        // last.
        setPollDraft(draft);
        return;
    }

    const QStringList ids = m_selectedOptions.values();
    QList<Poll::Option> selected;
    for (const Poll::Option& option : poll->options)
        if (m_selectedOptions.contains(option.optionId))
            selected.append(option);

    // The undo step is built from the poll as it is now, since the removed times' start and end
    // are needed to add them back.
    std::optional<UndoStep> step;
    if (action == kRemove) {
        QList<UndoStep> adds;
        for (const Poll::Option& option : std::as_const(selected))
            adds.append(pollTimeAddStep(poll->id, option.start, option.end));
        if (!adds.isEmpty())
            step = group(adds, timesName(action));
    } else {
        const bool enabling = action == kEnable;
        QStringList changing;
        // Only times the action really switches go into the undo. Enabling a (disabled) and b
        // (already enabled) is undone by disabling a alone.
        for (const Poll::Option& option : std::as_const(selected))
            if (option.disabled.value_or(false) == enabling)
                changing.append(option.optionId);
        if (!changing.isEmpty())
            step = pollSwitchStep(poll->id, enabling ? u"disable"_s : kEnable, changing, action);
    }
    // Not awaited: the poll in the list changes later, when the server has answered.
    sendPollTimes(this, api, poll->id, action, ids, step);
}

void CalendarModel::populatePoll()
{
    if (editsRefused())
        return;
    const std::optional<Poll> poll = editPoll();
    if (!poll || !m_connection)
        return;
    sendPopulate(this, m_connection->api(), *poll);
}
