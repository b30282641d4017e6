/*
 * Watches the model's flow and connection and puts the matching creation form into the shared
 * modal. A changed flow goes through flowChanged() to present(), which builds the form, ties it to
 * the action from finishing() and remembers both once the modal has accepted them. That action
 * hides the form and resets the flow, while a changed connection runs it early.
 */
#include "app/workspaces/WorkspaceFlows.h"

#include "app/modal/WindowModal.h"
#include "app/workspaces/NewResourceModal.h"
#include "app/workspaces/NewWorkspaceModal.h"
#include "model/core/CalendarModel.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QWidget>

using namespace Qt::StringLiterals;

WorkspaceFlows::WorkspaceFlows(CalendarModel& model, QObject* parent)
    : QObject(parent)
    , m_model(&model)
    , m_seen(model.workspaces().flow())
    , m_connection(model.connection())
{
    setObjectName(u"workspaceFlows"_s);
    model.observe(this, CalendarModel::Field::Workspaces, [this] { flowChanged(); });
    model.observe(this, CalendarModel::Field::Connection, [this] { connectionChanged(); });
}

// m_form alone is not enough: the modal may have closed or moved on to other content while the
// widget still exists, and then this gives null.
QWidget* WorkspaceFlows::form() const
{
    const WindowModal& modal = WindowModal::shared();
    return m_form && modal.state() == WindowModal::State::Open && modal.content() == m_form ? m_form.data() : nullptr;
}

void WorkspaceFlows::flowChanged()
{
    if (!m_model)
        return;
    const std::optional<Flow> flow = m_model->workspaces().flow();
    if (flow == m_seen)
        return;
    // Stored before present(), so a notification arriving while the form is being shown compares
    // against the new flow and does not open it twice.
    m_seen = flow;
    if (flow)
        present(*flow);
}

void WorkspaceFlows::connectionChanged()
{
    if (!m_model)
        return;
    const std::optional<Connection> connection = m_model->connection();
    if (connection == m_connection)
        return;
    m_connection = connection;
    // m_finish is emptied before it runs, so the action runs once here even if it leads back into
    // this object.
    if (form() && m_finish)
        std::exchange(m_finish, {})();
}

void WorkspaceFlows::present(const Flow& flow)
{
    if (!m_model)
        return;
    QWidget* form = nullptr;
    // The form is made before its finishing action, which needs to know it:
    // the action is handed over through a holder the form calls.
    auto finish = std::make_shared<std::function<void()>>();
    const std::function<void()> done = [finish] {
        if (*finish)
            (*finish)();
    };
    if (flow.kind == Flow::Kind::NewWorkspace)
        form = new NewWorkspaceModal(*m_model, done);
    else
        form = new NewResourceModal(*m_model, flow.workspaceId, done);
    *finish = finishing(flow, form);
    QPointer<QWidget> shown(form);
    if (!WindowModal::shared().show(ServerScope::of(m_model), done, form))
        return;
    // Set only after show() has accepted the form; a refusal leaves the earlier form and its
    // action in place.
    m_form = shown;
    m_finish = done;
}

std::function<void()> WorkspaceFlows::finishing(const Flow& flow, QWidget* form)
{
    return [model = m_model, flows = QPointer<WorkspaceFlows>(this), flow, own = QPointer<QWidget>(form)] {
        WindowModal& modal = WindowModal::shared();
        // Compared by widget, so a late call from a replaced form finds `up` false and hides
        // nothing.
        const bool up = own && modal.content() == own;
        if (up)
            modal.hide();
        if (!model || model->workspaces().flow() != std::optional<Flow>(flow))
            return;
        // A newer form for the same flow is up: the flow is that one's now.
        if (!up && flows && flows->form())
            return;
        model->workspaces().setFlow(std::nullopt);
    };
}

WorkspaceFlows* workspaceFlows(QWidget* content, CalendarModel& model)
{
    return new WorkspaceFlows(model, content);
}
