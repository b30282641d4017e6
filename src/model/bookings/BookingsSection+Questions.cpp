// BookingsSection: the questions asked before an edit touches a resource
// booking, and before events move to another calendar.
#include "model/bookings/BookingsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/workspaces/WorkspacesSection.h"

#include "base/SkeletonText.h"
#include "base/TimeText.h"

#include <QLocale>

using namespace Qt::StringLiterals;

// The shared time phrase for the questions: the start's weekday, day and month, a comma, then the
// span from start to end.
QString BookingsSection::askWhen(const QDateTime& start, const QDateTime& end) const
{
    // The end's day is never named, also when it falls on a later day.
    return skeletonText(start, "EEEdMMM") + u", "_s + timeSpanText(start, end);
}

// Null means that no member stands behind the booking, so nobody has to be told. Callers branch on
// it: askToMoveBooking goes on to the linked booking, askToRemove asks a plain delete question and
// askToRestate asks nothing.
std::optional<QString> BookingsSection::bookerName(const EventBooking& booking) const
{
    if (!booking.memberId)
        return std::nullopt;
    // A member's name can be absent or empty. The fallback below still returns a value, so a
    // nameless booker is not mistaken for no booker and the question is still asked.
    if (booking.who && !booking.who->isEmpty())
        return *booking.who;
    return u"The booker"_s;
}

// Names who decides on a request: the resource's workspace, or the resource itself when that
// workspace is not found.
QString BookingsSection::approver(const Resource& resource) const
{
    if (const std::optional<Workspace> workspace = m_workspaces.workspace(resource.workspaceId))
        return workspace->name;
    return resource.name;
}

namespace {

// Used by both askToRemove and askToUnbook when a confirmed booking is given up.
QString confirmedNote(const QString& approver, const QString& when)
{
    return u"Confirmed for "_s + when + u". "_s + approver + u" will be told."_s;
}

// The counterpart of confirmedNote for a booking in any other state; it names no approver.
QString waitingNote(const QString& when)
{
    return u"Your request for "_s + when + u" is still waiting for approval."_s;
}

} // namespace

// Only asks: the result is the user's answer, and nothing is booked here. The availability check
// comes first because it decides between the wording of a booking and that of a request.
QCoro::Task<bool> BookingsSection::askToBook(Resource resource, QDateTime start, QDateTime end)
{
    const QString when = askWhen(start, end);
    // A new booking holds no time yet, so no span is added to the free ones; compare the kept span
    // in askToMoveBooking.
    const std::optional<Span> nothingKept;
    QCoro::Task<bool> checking = booksDirectly(resource, start, end, nothingKept);
    const bool direct = co_await std::move(checking);
    Ask ask;
    if (direct) {
        ask = Ask { u"Book "_s + resource.name + u"?"_s, when, u"Book"_s };
    } else {
        // Also reached when the resource cannot be booked by the user, or when there is no
        // connection.
        ask = Ask { u"Request "_s + resource.name + u"?"_s,
            when + u". "_s + approver(resource) + u" will be asked to approve it. It shows as requested until then."_s,
            u"Submit booking request"_s };
    }
    QCoro::Task<bool> asking = confirm(core().scope(), ask);
    co_return co_await std::move(asking);
}

// Tries two cases in order: a booking made by a member, then the user's own event with a linked
// booking. True means the move may go ahead, which includes the cases where there was nothing to
// ask.
QCoro::Task<bool> BookingsSection::askToMoveBooking(EventRef ref, QDateTime start, QDateTime end)
{
    // A booking a member made: its booker hears of the move. The index keeps
    // the look-ups of a group move from scanning the events once per event.
    const QList<CalendarEvent> events = core().events();
    if (const CalendarEvent* loaded = indexedEvent(core().eventIdIndex(), events, ref)) {
        if (const std::optional<EventBooking> booking = m_workspaces.booking(*loaded)) {
            if (const std::optional<QString> booker = bookerName(*booking)) {
                if (loaded->start == start && loaded->end == end)
                    co_return true;
                const Ask ask { u"Change "_s + *booker + u"’s booking?"_s,
                    booking->resource.name + u" moves to "_s + askWhen(start, end) + u". "_s + *booker
                        + u" will be notified."_s,
                    u"Change booking"_s };
                QCoro::Task<bool> asking = confirm(core().scope(), ask);
                co_return co_await std::move(asking);
            }
        }
    }
    // The user's own event linked to a booking.
    const std::optional<LinkedBooking> linked = linkedBooking(ref);
    // The times compared are those linkedBooking returns, which are the booking's own when its
    // event is found. If the user's event is at 10:00 but its booking at 10:30, a move to the
    // booking's exact start and end asks nothing.
    if (!linked || (linked->start == start && linked->end == end))
        co_return true;
    const QString newTime = askWhen(start, end);
    const QString oldTime = askWhen(linked->start, linked->end);
    const bool confirmed = linked->state == BookingState::Confirmed;
    // A confirmed booking's own time counts as free for its move.
    const std::optional<Span> kept = confirmed ? std::optional(Span { linked->start, linked->end }) : std::nullopt;
    // Example: a confirmed booking from 10:00 to 11:00 moves to 10:30 to 11:30, and the server
    // lists 11:00 to 12:00 as free. The kept span covers 10:30 and leads to 11:00, the free one
    // leads past 11:30, so the move is direct. Without the kept span nothing would cover 10:30 and
    // the move would be worded as a request.
    QCoro::Task<bool> checking = booksDirectly(linked->resource, start, end, kept);
    const bool direct = co_await std::move(checking);
    const QString& name = linked->resource.name;
    Ask ask;
    // Checked before the state, so a booking still waiting gets this wording too when its new time
    // goes through at once.
    if (direct) {
        ask = Ask { u"Change the "_s + name + u" booking?"_s, u"Moves to "_s + newTime + u"."_s, u"Update booking"_s };
    } else if (confirmed) {
        ask = Ask { u"Change your "_s + name + u" booking?"_s,
            u"Confirmed for "_s + oldTime + u". "_s + approver(linked->resource)
                + u" will be asked to approve the new time, "_s + newTime + u"."_s,
            u"Submit updated request"_s };
    } else {
        ask = Ask { u"Change your "_s + name + u" booking?"_s,
            u"Your request for "_s + oldTime + u" is still waiting for approval. This replaces it with "_s + newTime
                + u"."_s,
            u"Submit updated request"_s };
    }
    QCoro::Task<bool> asking = confirm(core().scope(), ask);
    co_return co_await std::move(asking);
}

// Answers at once, without a coroutine, whether askToRemove would return true with no question.
// The two must keep the same conditions.
bool BookingsSection::removesWithoutAsking(const EventRef& ref) const
{
    const std::optional<CalendarEvent> loaded = core().event(ref);
    return !loaded || (!m_workspaces.booking(*loaded) && !linkedBooking(ref));
}

QCoro::Task<bool> BookingsSection::askToRemove(EventRef ref)
{
    const std::optional<CalendarEvent> loaded = core().event(ref);
    if (!loaded)
        co_return true;
    // An event that is itself a resource booking is settled here; the linked booking is looked up
    // only for other events.
    if (const std::optional<EventBooking> booking = m_workspaces.booking(*loaded)) {
        const QString when = askWhen(loaded->start, loaded->end);
        const std::optional<QString> booker = bookerName(*booking);
        Ask ask;
        if (!booker) {
            ask = Ask { u"Delete this "_s + booking->resource.name + u" booking?"_s, when, u"Delete"_s };
        } else {
            const QString message
                = booking->resource.name + u", "_s + when + u". "_s + *booker + u" will be notified."_s;
            // Any state but Confirmed is worded as a request being declined.
            if (booking->state == BookingState::Confirmed)
                ask = Ask { u"Cancel "_s + *booker + u"’s booking?"_s, message, u"Cancel booking"_s };
            else
                ask = Ask { u"Decline "_s + *booker + u"’s request?"_s, message, u"Decline request"_s };
        }
        QCoro::Task<bool> asking = confirm(core().scope(), ask);
        co_return co_await std::move(asking);
    }
    const std::optional<LinkedBooking> linked = linkedBooking(ref);
    if (!linked)
        co_return true;
    // The booking's time, which can differ from that of the event being deleted.
    const QString when = askWhen(linked->start, linked->end);
    const QString event = loaded->title.isEmpty() ? u"this event"_s : u"“"_s + loaded->title + u"”"_s;
    const QString& name = linked->resource.name;
    Ask ask;
    // Comes before the state: a user who can book the resource gets the plain question, with no
    // mention of an approver, even for an unconfirmed booking.
    if (linked->resource.canBook())
        ask = Ask { u"Delete "_s + event + u" and its "_s + name + u" booking?"_s, when, u"Delete"_s };
    else if (linked->state == BookingState::Confirmed)
        ask = Ask { u"Delete "_s + event + u" and cancel your "_s + name + u" booking?"_s,
            confirmedNote(approver(linked->resource), when), u"Delete and cancel"_s };
    else
        ask = Ask { u"Delete "_s + event + u" and withdraw your "_s + name + u" request?"_s, waitingNote(when),
            u"Delete and withdraw"_s };
    QCoro::Task<bool> asking = confirm(core().scope(), ask);
    co_return co_await std::move(asking);
}

// The same three cases as for a linked booking in askToRemove, but the event is not named since
// only its booking goes.
QCoro::Task<bool> BookingsSection::askToUnbook(EventRef ref)
{
    const std::optional<LinkedBooking> linked = linkedBooking(ref);
    if (!linked)
        co_return true;
    const QString when = askWhen(linked->start, linked->end);
    const QString& name = linked->resource.name;
    Ask ask;
    if (linked->resource.canBook())
        ask = Ask { u"Remove the "_s + name + u" booking?"_s, when, u"Remove booking"_s };
    else if (linked->state == BookingState::Confirmed)
        ask = Ask { u"Cancel your "_s + name + u" booking?"_s, confirmedNote(approver(linked->resource), when),
            u"Cancel booking"_s };
    else
        ask = Ask { u"Withdraw your "_s + name + u" request?"_s, waitingNote(when), u"Withdraw request"_s };
    QCoro::Task<bool> asking = confirm(core().scope(), ask);
    co_return co_await std::move(asking);
}

// True means go ahead, not that a question was shown: setState sends its write on it, also when
// the booking has no booker.
QCoro::Task<bool> BookingsSection::askToRestate(EventBooking booking, CalendarEvent of, BookingState to)
{
    if (to == booking.state)
        co_return true;
    const std::optional<QString> booker = bookerName(booking);
    if (!booker)
        co_return true;
    const QString message
        = booking.resource.name + u", "_s + askWhen(of.start, of.end) + u". "_s + *booker + u" will be notified."_s;
    Ask ask;
    if (to == BookingState::Confirmed)
        ask = Ask { u"Confirm "_s + *booker + u"’s booking?"_s, message, u"Confirm"_s };
    else
        ask = Ask { u"Mark "_s + *booker + u"’s booking as "_s + toString(to) + u"?"_s, message, u"Change booking"_s };
    QCoro::Task<bool> asking = confirm(core().scope(), ask);
    co_return co_await std::move(asking);
}

QCoro::Task<bool> BookingsSection::askToMoveCalendar(QList<EventRef> refs, QString calendarId)
{
    // Stays in the text when no calendar has the given id.
    QString target = u"this calendar"_s;
    const QList<CalendarInfo> infos = m_calendars.calendarInfos();
    for (const CalendarInfo& info : infos)
        if (info.id == calendarId) {
            target = info.summary;
            break;
        }
    QString title;
    if (refs.size() == 1) {
        const std::optional<CalendarEvent> loaded = core().event(refs.first());
        // A single event is named by its title, or by a plain word when it is not loaded.
        title = u"Move “"_s + (loaded ? loaded->title : u"event"_s) + u"” to "_s + target + u"?"_s;
    } else {
        title = u"Move "_s + QString::number(refs.size()) + u" events to "_s + target + u"?"_s;
    }
    const Ask ask { title, std::nullopt, u"Move"_s };
    QCoro::Task<bool> asking = confirm(core().scope(), ask);
    co_return co_await std::move(asking);
}
