#include "app/panel/BookingCommands.h"

#include "base/TimeText.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace BookingCommands {

QCoro::Task<bool> askToUnbook(CalendarModel& model, EventRef ref)
{
    const std::optional<EventBooking> booking = model.linkedBooking(ref);
    if (!booking)
        co_return true;
    Questions* questions = model.questions();
    if (!questions)
        co_return false;
    const std::optional<CalendarEvent> loaded = model.event(ref);
    QString when;
    if (loaded) {
        const QDateTime start = loaded->start.toLocalTime();
        when = QLocale().toString(start.date(), u"dddd, d MMMM"_s) + u", "_s
            + timeRange(start, loaded->end.toLocalTime());
    }
    const QString& name = booking->resource.name;
    QString title;
    QString message;
    QString action;
    if (booking->resource.canBook()) {
        title = u"Remove the "_s + name + u" booking?"_s;
        message = when;
        action = u"Remove booking"_s;
    } else if (booking->state == BookingState::Confirmed) {
        title = u"Cancel your "_s + name + u" booking?"_s;
        message = u"Your booking for "_s + when + u" is confirmed."_s;
        action = u"Cancel booking"_s;
    } else {
        title = u"Withdraw your "_s + name + u" request?"_s;
        message = u"Your request for "_s + when + u" is still waiting for approval."_s;
        action = u"Withdraw request"_s;
    }
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(action, ModalButtonKind::destructive, true));
    const std::optional<QString> shownMessage = message.isEmpty() ? std::nullopt : std::optional(message);
    const std::optional<QString> noSubtitle;
    const std::optional<int> chosen = co_await questions->ask(title, noSubtitle, shownMessage, false, buttons);
    co_return Questions::titleAt(buttons, chosen) == action;
}

void setState(CalendarModel& model, BookingState state, const CalendarEvent& event)
{
    const std::optional<EventBooking> booking = model.workspaces().booking(event);
    if (!booking || booking->state == state)
        return;
    // The loaded copy of a referenced booking takes the state; a booking
    // known only by its title keeps it until the server changes it.
    QList<CalendarEvent> events = model.events();
    for (CalendarEvent& loaded : events) {
        if (loaded.key() != event.key() || !loaded.resourceBooking)
            continue;
        loaded.resourceBooking->state = state;
        model.setEvents(events);
        return;
    }
}

} // namespace BookingCommands
