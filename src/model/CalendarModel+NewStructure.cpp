// CalendarModel: creating an availability, after the offer to create the
// account's availability calendars when they are missing.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"

#include <QPointer>

using namespace Qt::StringLiterals;

// True only for a connected account that needs no reconnecting. An unknown connection counts as
// not connected, so the offer is not made before the state is known.
bool CalendarModel::lacksAvailabilityCalendars() const
{
    return calendars().google() && calendars().google()->connected.value_or(false)
        && !calendars().google()->needsReconnect.value_or(false) && !calendars().google()->availabilityCalendar;
}

void CalendarModel::askNewStructure(bool manual, std::function<void(const Structure&)> made)
{
    if (editsRefused())
        return;
    if (lacksAvailabilityCalendars())
        offerAvailabilityCalendars(manual, std::move(made));
    else
        showNewStructure(manual, std::move(made));
}

QCoro::Task<void> CalendarModel::offerAvailabilityCalendars(bool manual, std::function<void(const Structure&)> made)
{
    QPointer<CalendarModel> self(this);
    Questions* questions = this->questions();
    if (!questions)
        co_return;
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    // Its position matters: the answer is an index, and 1 below means this button. Cancel, or no
    // answer at all, ends the offer.
    buttons.append(ModalButton(u"Create calendars"_s, ModalButtonKind::primary, true));
    const QString title = u"Create calendars?"_s;
    const std::optional<QString> message
        = u"Availability is read from the “🌿 My Availability” calendars, which this account doesn't have yet."_s;
    const std::optional<int> answer = co_await questions->ask(title, std::nullopt, message, false, buttons);
    if (!self || answer != 1)
        co_return;
    // Kept in a variable because C++ allows no co_await inside a catch block; the message is shown
    // after it.
    std::optional<QString> failure;
    try {
        co_await self->createOwnCalendars();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // The model may have gone during the wait, so it is checked again before anything else is
    // used.
    if (!self)
        co_return;
    if (failure) {
        const QString told = u"Couldn't create calendars"_s;
        co_await questions->tell(told, failure);
        co_return;
    }
    self->showNewStructure(manual, std::move(made));
}

void CalendarModel::showNewStructure(bool manual, std::function<void(const Structure&)> made)
{
    if (!m_availabilityDialogs)
        return;
    // The dialog may outlive the model. The model's dialogs are hidden first, and the caller's
    // function runs even when the model is gone.
    QPointer<CalendarModel> model(this);
    m_availabilityDialogs->showNewAvailability(manual, [model, made](const Structure& structure) {
        if (model)
            model->hideDialogs();
        if (made)
            made(structure);
    });
}

// Creates the structure on the server and answers with it. Without a connection it throws before
// any request, and a failed request throws to the caller.
QCoro::Task<Structure> CalendarModel::newStructure(QString name, QString eventName, bool manual)
{
    if (!m_connection)
        throw APIError::unreachable();
    QPointer<CalendarModel> self(this);
    const AdminAPI api = m_scope.api();
    const std::optional<QString> phrase = eventName;
    // From here on the structure exists, so a model that has gone still returns it instead of
    // failing.
    const Structure made = co_await api.createStructure(name, phrase, manual);
    if (!self)
        co_return made;
    // The new structure is among the model's before anyone looks for it.
    co_await self->refreshStructures(false);
    if (!self)
        co_return made;
    self->recordMade(made.id);
    // The reloaded copy is preferred; the server's first answer stands in when the list does not
    // hold it.
    co_return self->structure(made.id).value_or(made);
}
