// QuickPollsPeek: the running quick polls, their menu and the new-poll button.
#include "app/sidebar/QuickPollsPeek.h"

#include "app/modal/WindowModal.h"
#include "app/sidebar/PeekRow.h"
#include "model/core/CalendarModel.h"
#include "model/polls/PollsSection.h"
#include "model/reach/ReachSection.h"
#include "ui/list/ListHeadings.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The pointer and poll are taken by value, so they live in the coroutine's frame while the
// question is open, even if the row or menu that started it is gone.
QCoro::Task<void> deletePollAfterAsking(QPointer<CalendarModel> model, Poll poll)
{
    // Asked of the server shown now; a change of server takes the question down.
    const ServerScope begun = ServerScope::of(model);
    Questions* questions = begun.questionsOn(&WindowModal::shared());
    if (!questions)
        co_return;
    const QString title = u"Delete “"_s + poll.title + u"”?"_s;
    QCoro::Task<bool> asking = questions->askDelete(title, std::nullopt);
    const bool confirmed = co_await std::move(asking);
    // The scope is checked again after the wait, since the server may have changed while the
    // question was open; a late yes then deletes nothing.
    if (!confirmed || begun.ended())
        co_return;
    begun->polls().deletePoll(begun, poll.id);
}

} // namespace

QuickPollsPeek::QuickPollsPeek(CalendarModel& model, double fontSize, std::function<void()> done, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_fontSize(fontSize)
    , m_done(std::move(done))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(8, 8, 8, 8);
    m_layout->setSpacing(2);
    setMinimumWidth(leastWidth);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    header->addWidget(new ListHeading(u"Quick Polls"_s, fontSize - 2, this));
    header->addStretch(1);
    QPointer<CalendarModel> target(&model);
    m_add = new AddStructureButton(
        fontSize, u"Create Poll"_s,
        [this, target] {
            // `m_done` comes first and may take the peek down, so afterwards only the captured
            // `target` is read, not a member.
            if (m_done)
                m_done();
            if (target)
                target->polls().askPoll();
        },
        this);
    header->addWidget(m_add);
    m_layout->addLayout(header);
    model.observe(this,
        { CalendarModel::Field::Polls, CalendarModel::Field::Connection, CalendarModel::Field::Offline },
        [this] { refresh(); });
    refresh();
}

void QuickPollsPeek::refresh()
{
    if (!m_model)
        return;
    // Set before the early return below, so going offline or online updates the button even when
    // the list of polls is the same.
    m_add->setEnabled(!m_model->reach().offline());
    const QList<Poll> polls = m_model->polls().activeQuickPolls();
    QList<QString> ids;
    // The title is part of the key, so a rename from "Lunch" to "Dinner" rebuilds the rows
    // although the id is unchanged.
    for (const Poll& poll : polls)
        ids.append(poll.id + u'\n' + poll.title);
    if (ids == m_shown)
        return;
    m_shown = ids;
    // A refresh may be set off from a row's own click handler, so the rows are deleted later, not
    // under it.
    for (PeekRow* row : m_rows)
        row->deleteLater();
    m_rows.clear();
    QPointer<CalendarModel> model = m_model;
    for (const Poll& poll : polls) {
        auto* row = new PeekRow(poll.title, m_fontSize, {}, false, [this, model, poll] {
            if (m_done)
                m_done();
            if (model)
                model->polls().openPollEditor(poll);
        });
        row->contextMenu = [this, poll](QPoint at) {
            auto* menu = new QMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            fillMenu(menu, poll);
            menu->popup(at);
        };
        m_layout->addWidget(row);
        m_rows.append(row);
    }
    // The number of rows may have changed, so the widget takes its new preferred size.
    adjustSize();
}

// Adds the actions for one poll to a menu the caller owns. Their handlers hold copies and no
// `this`, as `done` may close the peek before the rest of a handler runs. A poll without a share
// link gets no copy action.
void QuickPollsPeek::fillMenu(QMenu* menu, const Poll& poll)
{
    QPointer<CalendarModel> model = m_model;
    if (poll.shareUrl) {
        menu->addAction(u"Copy link"_s, menu, [model, url = *poll.shareUrl] {
            if (model)
                model->copy(url);
        });
    }
    menu->addSeparator();
    const std::function<void()> done = m_done;
    QAction* remove = menu->addAction(u"Delete Poll…"_s, menu, [model, poll, done] {
        if (done)
            done();
        // The task starts at once and isn't awaited; it goes on by itself when the answer comes.
        deletePollAfterAsking(model, poll);
    });
    remove->setData(u"destructive"_s);
}
