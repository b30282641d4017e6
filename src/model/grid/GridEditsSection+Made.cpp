// GridEditsSection: events made from a new-event draft or a drawn block, with
// the question about booking the resource the draft's place names, and events
// that something made from them takes the place of: a quick poll, a booking.
#include "model/grid/GridEditsSection.h"

#include "base/Perf.h"
#include "model/bookings/BookingsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/grid/EditStateSection.h"
#include "model/polls/PollsSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> createDraft(QPointer<CalendarModel> model, GridEdit::Create create, std::optional<Resource> resource)
{
    // A command: should the model move to another server or account while
    // the room is asked about, the event is still made for the account the
    // user made it in, in the calendar it would go to now (an availability's
    // block names its own).
    const CommandScope command = model->command();
    const std::optional<EditState> edit = model->editState().edit();
    const bool availability = model->editState().editStructure() && edit && edit->view == EditView::Structure;
    const std::optional<QString> calendar
        = create.calendarId || availability ? create.calendarId : model->calendars().defaultCalendar();
    // A repeating event books its resource through its own series, unasked.
    if (resource && !create.recurrence) {
        // A read or a question the switch takes down books nothing: the
        // event is made without the room, as when declined.
        QCoro::Task<std::optional<bool>> asking
            = unlessEnded(model->bookings().askToBook(*resource, create.start, create.end));
        const bool booked = (co_await std::move(asking)).value_or(false) && command.current();
        if (!booked) {
            create.props.remove(u"resource"_s);
            create.props.remove(u"location"_s);
        }
    }
    if (!command.current()) {
        create.calendarId = calendar;
        QCoro::Task<void> making = GridEditsSection::makeForItsAccount(command, std::move(create));
        co_await std::move(making);
        co_return;
    }
    const GridEdit made(std::move(create));
    QCoro::Task<void> committing = command.begun()->gridEdits().commit(command.begun(), made, true, true);
    co_await std::move(committing);
}

} // namespace

void GridEditsSection::makeDrafted(GridEdit::Create create, const std::optional<QString>& place)
{
    std::optional<Resource> resource;
    if (place) {
        resource = m_workspaces.resourceForLocation(*place);
        if (resource)
            create.props.insert(u"resource"_s, resource->id);
        // The place is the user's own: it stays out of the default log.
        if (!place->isEmpty())
            qCDebug(lcPerf).noquote() << u"location made: “"_s + *place + u"” resource "_s
                    + (resource ? resource->id : u"-"_s);
    }
    const std::optional<Resource> toBook = m_workspaces.resource(resource ? std::optional(resource->id) : std::nullopt);
    createDraft(&core(), std::move(create), toBook);
}

QCoro::Task<void> GridEditsSection::createPollDraft()
{
    QPointer<CalendarModel> self(&core());
    const std::function<void(QList<EventRef>)> replaced = [self](QList<EventRef> sources) {
        if (self)
            self->gridEdits().replaceEvents(sources);
    };
    QCoro::Task<void> drafting = m_polls.createPollDraft(replaced);
    co_await std::move(drafting);
}

QCoro::Task<bool> GridEditsSection::confirmEventBooking(
    QString name, QString email, QString phone, QString notes, QString location)
{
    QPointer<CalendarModel> self(&core());
    // The booking takes the event's place; the ordinary deletion still asks
    // about a series or a resource booking, and may be declined.
    const std::function<void(EventRef)> replaced = [self](EventRef ref) {
        if (self)
            self->gridEdits().replaceEvents({ ref });
    };
    QCoro::Task<bool> confirming = m_bookings.confirmEventBooking(name, email, phone, notes, location, replaced);
    co_return co_await std::move(confirming);
}
