/*
 * Runs the form that creates a resource in a chosen workspace, with a name, an optional event name
 * and a colour. Choosing a workspace or a change in the store leads to refresh, while refreshRows
 * brings the dropdown and the placeholder in line with the form's fields. create trims and checks
 * the input, then hands copies to a free coroutine that makes the resource, runs the done callback
 * and opens the result.
 */
#include "app/workspaces/NewResourceModal.h"

#include "app/workspaces/FormText.h"
#include "model/core/CalendarModel.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaTextField.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Not tied to the form: a request that comes back after the form went still
// opens what it made.
QCoro::Task<void> newResourceCreating(QPointer<CalendarModel> model, QPointer<NewResourceModal> form,
    QString workspaceId, QString name, std::optional<QString> eventName, std::optional<QString> color,
    std::function<void()> done, std::function<void()> failed)
{
    if (!model)
        co_return;
    QCoro::Task<std::optional<Resource>> creating
        = model->workspaces().createResource(workspaceId, name, eventName, color);
    const std::optional<Resource> made = co_await std::move(creating);
    if (!made) {
        // The failure callback comes from the form and runs only while the form stands; done,
        // given by the form's creator, needs no such test.
        if (form)
            failed();
        co_return;
    }
    if (done)
        done();
    // Tested again, as the model may have gone during the wait.
    if (model)
        model->workspaces().openResource(made->id);
}

} // namespace

NewResourceModal::NewResourceModal(
    CalendarModel& model, const std::optional<QString>& workspaceId, std::function<void()> done, QWidget* parent)
    : CreateModal(model, u"Create Resource"_s, std::move(done), parent)
    , m_workspaces(new TolvaOptionsDropdown({}, std::nullopt))
    , m_eventNameField(new TolvaTextField(u"As its name"_s))
{
    setObjectName(u"newResourceModal"_s);
    const QList<TolvaOptionsDropdown::Option> offered = options(model);
    // A workspace given by the caller is taken even if it is not among the offered ones. Otherwise
    // the first editable one is preselected, and with none the id stays empty and create returns
    // without a request.
    if (workspaceId)
        m_workspace = *workspaceId;
    else if (!offered.isEmpty())
        m_workspace = offered.first().id;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(new EditorRow(u"Workspace"_s, m_workspaces));
    column->addWidget(m_nameField);
    column->addWidget(new EditorRow(u"Event name"_s, m_eventNameField));
    column->addWidget(new EditorRow(u"Colour"_s, m_swatches));
    connect(m_workspaces, &TolvaOptionsDropdown::chosen, this, [this](const QString& id) { setWorkspace(id); });
    connect(m_eventNameField, &TolvaTextField::textEdited, this, [this](const QString& text) { setEventName(text); });
    setContent(content);
    // The offered workspaces, and whether the chosen one is still loaded, follow the store.
    model.observe(this, CalendarModel::Field::Workspaces, [this] { refresh(); });
    refresh();
}

QList<TolvaOptionsDropdown::Option> NewResourceModal::options(CalendarModel& model)
{
    QList<TolvaOptionsDropdown::Option> out;
    for (const Workspace& workspace : model.workspaces().workspaces())
        if (workspace.canEdit())
            out.append({ workspace.id, workspace.name });
    return out;
}

void NewResourceModal::setWorkspace(const QString& id)
{
    m_workspace = id;
    refresh();
}

void NewResourceModal::setEventName(const QString& eventName)
{
    setTyped(m_eventName, m_eventNameField, eventName);
}

bool NewResourceModal::canCreate() const
{
    // Any loaded workspace counts, offered or not: one given by the caller may not be.
    return !creating() && m_model && m_model->workspaces().workspace(m_workspace).has_value()
        && !trimmedBlanks(name(), Blanks::Unicode).isEmpty();
}

void NewResourceModal::create()
{
    const QString trimmed = trimmedBlanks(name(), Blanks::Unicode);
    if (trimmed.isEmpty() || m_workspace.isEmpty() || creating() || !canCreate())
        return;
    const std::function<void()> failed = startCreating();
    // An event name of blanks only trims to empty, which formGiven turns into an absent value.
    const QString eventName = trimmedBlanks(m_eventName, Blanks::Unicode);
    newResourceCreating(m_model, QPointer<NewResourceModal>(this), m_workspace, trimmed,
        workspaces::formGiven(eventName), color(), m_done, failed);
}

void NewResourceModal::refreshRows()
{
    // The options go in before the selection, so the chosen id is applied to the current list.
    if (m_model)
        m_workspaces->setOptions(options(*m_model));
    m_workspaces->setSelected(m_workspace.isEmpty() ? std::nullopt : std::optional<QString>(m_workspace));
    // With the name Room A, an empty event name field shows Room A as its placeholder; without a
    // name it shows the general hint.
    m_eventNameField->editor()->setPlaceholderText(name().isEmpty() ? u"As its name"_s : name());
}
