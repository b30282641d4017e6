/*
 * Builds the form for a new workspace and sends it off. The form's own members, not its controls,
 * hold what will be sent: the controls' signals go to setters, and refreshRows() writes the stored
 * state back into the switch, the menus and the two calendar rows. create() hands copies of
 * everything to a free coroutine, which waits for the model's answer and then either reports the
 * failure or finishes the form and opens the new workspace.
 */
#include "app/workspaces/NewWorkspaceModal.h"

#include "app/workspaces/FormText.h"
#include "app/workspaces/PaneParts.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditorLabel.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/controls/TolvaTextField.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Not tied to the form: a request that comes back after the form went still
// opens what it made.
QCoro::Task<void> newWorkspaceCreating(QPointer<CalendarModel> model, QPointer<NewWorkspaceModal> form, QString name,
    std::optional<QString> address, std::optional<QString> color, bool makeCalendars,
    std::optional<QString> availability, std::optional<QString> bookings, std::function<void()> done,
    std::function<void()> failed)
{
    // The coroutine takes its arguments by value because it goes on after create() has returned;
    // references to the form's strings could dangle after the first wait.
    if (!model)
        co_return;
    QCoro::Task<std::optional<Workspace>> creating
        = model->workspaces().createWorkspace(name, address, color, makeCalendars, availability, bookings);
    const std::optional<Workspace> made = co_await std::move(creating);
    if (!made) {
        // The failure callback comes from the form's startCreating(), so it runs only while the
        // form still exists. `done` below has no such condition.
        if (form)
            failed();
        co_return;
    }
    if (done)
        done();
    // The model is tested again, since it may have been destroyed during the wait. The form may be
    // gone too by now, so nothing from here on touches it.
    if (model)
        model->workspaces().openWorkspace(made->id);
}

} // namespace

NewWorkspaceModal::NewWorkspaceModal(CalendarModel& model, std::function<void()> done, QWidget* parent)
    : CreateModal(model, u"Create Workspace"_s, std::move(done), parent)
    , m_addressField(new TolvaTextField(u"Address"_s))
    , m_switch(new TolvaSwitch(true))
    , m_availabilityMenu(new TolvaOptionsDropdown({}, std::nullopt))
    , m_bookingsMenu(new TolvaOptionsDropdown({}, std::nullopt))
    , m_availabilityRow(new EditorRow(u"Availability"_s, m_availabilityMenu))
    , m_bookingsRow(new EditorRow(u"Bookings"_s, m_bookingsMenu))
{
    setObjectName(u"newWorkspaceModal"_s);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(m_nameField);
    column->addWidget(m_addressField);
    column->addWidget(new EditorRow(u"Colour"_s, m_swatches));
    auto* calendars = new QHBoxLayout;
    calendars->setContentsMargins(0, 0, 0, 0);
    const QString makeCalendars = u"Make its Availability and Bookings calendars"_s;
    m_switch->setAccessibleName(makeCalendars);
    calendars->addWidget(new EditorLabel(makeCalendars), 1);
    calendars->addSpacing(8);
    calendars->addWidget(m_switch);
    column->addLayout(calendars);
    column->addWidget(m_availabilityRow);
    column->addWidget(m_bookingsRow);
    connect(m_addressField, &TolvaTextField::textEdited, this, [this](const QString& text) { setAddress(text); });
    connect(m_switch, &TolvaSwitch::toggledByUser, this, [this](bool on) { setMakeCalendars(on); });
    connect(
        m_availabilityMenu, &TolvaOptionsDropdown::chosen, this, [this](const QString& id) { setAvailability(id); });
    connect(m_bookingsMenu, &TolvaOptionsDropdown::chosen, this, [this](const QString& id) { setBookings(id); });
    setContent(content);
    // Both menus are built from the calendar list, so a change to that list has to rebuild their
    // options while the form is open. The refresh() after it gives the first fill, as the menus
    // were constructed without options.
    model.observe(this, CalendarModel::Field::CalendarInfos, [this] { refresh(); });
    refresh();
}

void NewWorkspaceModal::setAddress(const QString& address)
{
    setTyped(m_address, m_addressField, address);
}

void NewWorkspaceModal::setMakeCalendars(bool on)
{
    m_makeCalendars = on;
    refresh();
}

void NewWorkspaceModal::setAvailability(const QString& id)
{
    m_availability = id;
    refresh();
}

void NewWorkspaceModal::setBookings(const QString& id)
{
    m_bookings = id;
    refresh();
}

bool NewWorkspaceModal::canCreate() const
{
    // A name of blanks alone counts as none. With the switch on, name "Team" is enough; with it
    // off, "Team" and an availability calendar still give false until a bookings calendar is
    // picked too.
    return !creating() && !trimmedBlanks(name(), Blanks::Unicode).isEmpty()
        && (m_makeCalendars || (!m_availability.isEmpty() && !m_bookings.isEmpty()));
}

void NewWorkspaceModal::create()
{
    // Tested here as well as for the button, so that a direct call during a running request sends
    // nothing.
    if (!canCreate())
        return;
    // This has to come before the coroutine is called: a QCoro task starts at once and runs up to
    // its first wait inside the call, so the failure callback must already exist. Dropping the
    // returned task does not cancel it.
    const std::function<void()> failed = startCreating();
    // The chosen calendars go along whatever the switch says: the model
    // leaves them out of the request while the server makes the calendars.
    newWorkspaceCreating(m_model, QPointer<NewWorkspaceModal>(this), trimmedBlanks(name(), Blanks::Unicode),
        workspaces::formGiven(trimmedBlanks(m_address, Blanks::Unicode)), color(), m_makeCalendars,
        workspaces::formGiven(m_availability), workspaces::formGiven(m_bookings), m_done, failed);
}

void NewWorkspaceModal::refreshRows()
{
    const QList<TolvaOptionsDropdown::Option> options = m_model
        ? workspaces::calendarChoices(m_model->calendars().calendarInfos())
        : QList<TolvaOptionsDropdown::Option>();
    m_availabilityMenu->setOptions(options);
    m_bookingsMenu->setOptions(options);
    m_availabilityMenu->setSelected(workspaces::formGiven(m_availability));
    m_bookingsMenu->setSelected(workspaces::formGiven(m_bookings));
    // Hiding a row leaves its stored id alone, which is why the choice returns with the row.
    m_availabilityRow->setVisible(!m_makeCalendars);
    m_bookingsRow->setVisible(!m_makeCalendars);
    m_switch->setOn(m_makeCalendars);
}
