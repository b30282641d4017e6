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
    const std::optional<Resource> made
        = co_await model->workspaces().createResource(workspaceId, name, eventName, color);
    if (!made) {
        if (form)
            failed();
        co_return;
    }
    if (done)
        done();
    if (model)
        model->workspaces().openResource(made->id);
}

} // namespace

NewResourceModal::NewResourceModal(
    CalendarModel& model, const std::optional<QString>& workspaceId, std::function<void()> done, QWidget* parent)
    : CreateModal(u"Create Resource"_s, std::move(done), parent)
    , m_model(&model)
    , m_workspaces(new TolvaOptionsDropdown({}, std::nullopt))
    , m_nameField(new TolvaTextField(u"Name"_s))
    , m_eventNameField(new TolvaTextField(u"As its name"_s))
    , m_swatches(new TolvaSwatches)
{
    setObjectName(u"newResourceModal"_s);
    const QList<TolvaOptionsDropdown::Option> offered = options(model);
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
    connect(m_nameField, &TolvaTextField::textEdited, this, [this](const QString& text) { setName(text); });
    connect(m_eventNameField, &TolvaTextField::textEdited, this, [this](const QString& text) { setEventName(text); });
    connect(m_swatches, &TolvaSwatches::picked, this, [this](const std::optional<QString>& hex) { setColor(hex); });
    setContent(content, m_nameField);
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

void NewResourceModal::setName(const QString& name)
{
    m_name = name;
    m_nameField->setText(name);
    refresh();
}

void NewResourceModal::setEventName(const QString& eventName)
{
    m_eventName = eventName;
    m_eventNameField->setText(eventName);
    refresh();
}

void NewResourceModal::setColor(const std::optional<QString>& color)
{
    m_color = color;
    refresh();
}

bool NewResourceModal::canCreate() const
{
    // Any loaded workspace counts, offered or not: one given by the caller may not be.
    return !m_creating && m_model && m_model->workspaces().workspace(m_workspace).has_value()
        && !trimmedBlanks(m_name, Blanks::Unicode).isEmpty();
}

void NewResourceModal::create()
{
    const QString name = trimmedBlanks(m_name, Blanks::Unicode);
    if (name.isEmpty() || m_workspace.isEmpty() || m_creating || !canCreate())
        return;
    m_creating = true;
    refresh();
    const QString eventName = trimmedBlanks(m_eventName, Blanks::Unicode);
    QPointer<NewResourceModal> self(this);
    newResourceCreating(m_model, self, m_workspace, name, workspaces::formGiven(eventName), m_color, m_done, [self] {
        self->m_creating = false;
        self->refresh();
    });
}

void NewResourceModal::refresh()
{
    if (m_model)
        m_workspaces->setOptions(options(*m_model));
    m_workspaces->setSelected(m_workspace.isEmpty() ? std::nullopt : std::optional<QString>(m_workspace));
    m_eventNameField->editor()->setPlaceholderText(m_name.isEmpty() ? u"As its name"_s : m_name);
    m_swatches->setSelected(m_color);
    m_create->setEnabled(canCreate());
}
