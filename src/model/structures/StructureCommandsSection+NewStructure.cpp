// StructureCommandsSection: creating an availability, after the offer to create the
// account's availability calendars when they are missing.
#include "model/core/CommandScope.h"
#include "model/structures/StructureCommandsSection.h"

#include "model/accounts/AccountsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"

#include <QPointer>

using namespace Qt::StringLiterals;

bool StructureCommandsSection::lacksAvailabilityCalendars() const
{
    // An unknown Google state, or one that doesn't say it is connected, counts as not lacking: the
    // offer is made only when calendars could be created now. A connection that needs renewing
    // gets no offer either.
    return m_calendars.google() && m_calendars.google()->connected.value_or(false)
        && !m_calendars.google()->needsReconnect.value_or(false) && !m_calendars.google()->availabilityCalendar;
}

void StructureCommandsSection::askNewStructure(bool manual, std::function<void(const Structure&)> made)
{
    if (m_reach.editsRefused())
        return;
    if (lacksAvailabilityCalendars())
        offerAvailabilityCalendars(manual, std::move(made));
    else
        showNewStructure(manual, std::move(made));
}

// The arguments are taken by value because they must outlive the waits for the answer and for the
// server.
QCoro::Task<void> StructureCommandsSection::offerAvailabilityCalendars(
    bool manual, std::function<void(const Structure&)> made)
{
    // The model may be destroyed while the question is up, so it is held weakly and looked at
    // again after the answer.
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    Questions* questions = core().questions();
    if (!questions)
        co_return;
    // The order matters: the answer is compared with 1, the place of "Create calendars" in this
    // list. "Cancel" at 0, or no answer, ends the command.
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Create calendars"_s, ModalButtonKind::primary, true));
    const QString title = u"Create calendars?"_s;
    const std::optional<QString> message
        = u"Availability is read from the “🌿 My Availability” calendars, which this account doesn't have yet."_s;
    QCoro::Task<std::optional<int>> asking = questions->ask(title, std::nullopt, message, false, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    if (!self || answer != 1)
        co_return;
    // A failure comes back as a value instead of being thrown, so it can be told here and the
    // creation card stays closed.
    QCoro::Task<Tried<void>> creating = tried(begun, self->accounts().createOwnCalendars());
    const Tried<void> created = co_await std::move(creating);
    if (!created) {
        const QString told = u"Couldn't create calendars"_s;
        const std::optional<QString> failure = created.failure();
        QCoro::Task<void> telling = questions->tell(told, failure);
        co_await std::move(telling);
        co_return;
    }
    self->structureCommands().showNewStructure(manual, std::move(made));
}

void StructureCommandsSection::showNewStructure(bool manual, std::function<void(const Structure&)> made)
{
    if (!m_availabilityDialogs)
        return;
    QPointer<CalendarModel> model(&core());
    m_availabilityDialogs->showNewAvailability(manual, [model, made](const Structure& structure) {
        if (model)
            model->structureCommands().hideDialogs();
        // `made` may be empty; then the card is only taken down.
        if (made)
            made(structure);
    });
}

QCoro::Task<Structure> StructureCommandsSection::newStructure(QString name, QString eventName, bool manual)
{
    // Thrown inside a coroutine, this reaches the caller when it awaits the task, as a refusal
    // from the server does through orThrow below.
    if (!core().connection())
        throw APIError::unreachable();
    // Made on the server and account it began on whatever follows, a refusal
    // after a switch told there; read back and recorded only while that
    // scope lasts.
    const CommandScope command = core().command();
    const ServerScope& begun = command.begun();
    // Always set, so an empty catchphrase is sent as an empty text and not as an absent one.
    const std::optional<QString> phrase = eventName;
    const auto create
        = [name, phrase, manual](const AdminAPI& api) { return api.createStructure(name, phrase, manual); };
    QCoro::Task<Tried<Structure>> creating = command.send(create, { OnFailure::Hand, OnSwitch::Stop });
    const Structure made = (co_await std::move(creating)).orThrow();
    // The new structure is among the model's before anyone looks for it.
    QCoro::Task<void> reading = begun->refreshStructures(false);
    co_await std::move(reading);
    // Checked after the wait, since the scope can end while the structures are being read.
    command.check();
    // Undo archives the structure instead of deleting it for good, so that redo can restore the
    // same id.
    begun->structureCommands().recordMade(made.id);
    // The record just read back is preferred; the server's first answer serves when the refresh
    // didn't bring it.
    co_return begun->structures().structure(made.id).value_or(made);
}
