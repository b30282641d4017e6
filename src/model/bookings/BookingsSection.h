#pragma once

#include "model/bookings/LinkedBooking.h"
#include "model/core/Ask.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/ServerScope.h"
#include "net/AdminAPI.h"
#include "records/AdminPage.h"
#include "records/BookingState.h"
#include "records/CalendarEvent.h"
#include "records/EventRef.h"
#include "records/Length.h"
#include "records/ResourceBooking.h"
#include "records/Span.h"
#include "records/Workspace.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

class CommandScope;
template <typename T> class Tried;

/// Bookings: the bookings behind calendar events, the resource bookings own
/// events link to, the questions asked before a change touches a resource
/// booking, the owner's own booking made from an event, and the actions on
/// the bookings of workspace resources, and the owner's own booking of one of
/// their pages from the calendar. It holds no state of its own: what it reads
/// and writes is the model's, the edit state's (`ownBooking`) and the
/// workspace store's.
class BookingsSection final : private ModelSection {
public:
    explicit BookingsSection(CalendarModel& core, PickedRangesSection& pickedRanges, EditCursorSection& editCursor,
        CalendarsSection& calendars, StructuresSection& structures, EditStateSection& editState,
        WorkspacesSection& workspaces, GridDraftsSection& gridDrafts, PollsSection& polls,
        SettingsDraftsSection& settingsDrafts);

    // ===== Bookings behind calendar events (BookingsSection+Events.cpp) =====
    // The actions return at once; their requests run in tasks nobody awaits,
    // and failures show as a toast.

    /// The calendars bookings go to: the workspaces', the server's and those
    /// of the structures and their pages.
    QSet<QString> bookingsCalendarIds() const;
    /// An event of a bookings calendar with an event id that holds no poll time.
    bool isBookingEvent(const CalendarEvent& event) const;
    /// A page booking the event listing carries: calendar "bookings" and a booking id.
    bool isListedBooking(const CalendarEvent& event) const;
    /// Deletes that page booking on the server without telling its client;
    /// once accepted every listed event of the booking goes and the model
    /// reloads. Returns once the request has ended.
    QCoro::Task<void> deleteListedBooking(CalendarEvent event);
    /// Finds the booking behind the event and opens it in the bookings
    /// manager: the listed page booking, the resource booking (by the event's
    /// reference, else by the workspace store), else a page booking of the
    /// event's day; "Booking not found" when none matches.
    void showBooking(const CalendarEvent& event);

    // ===== Resource bookings behind events (BookingsSection+Linked.cpp) =====

    /// The resource booking an own event links to by its "resourceLink"; none
    /// when the event is not loaded, the link is malformed or names no loaded resource.
    std::optional<LinkedBooking> linkedBooking(const EventRef& ref) const;
    /// Whether booking `resource` from `start` to `end` goes through at once:
    /// the user may book it and its free spans (with `keeping`, the span the
    /// changed booking holds now) cover the span without a gap. No connection,
    /// a visitor and a failed availability check all answer false: only a
    /// change known to go through is worded as one.
    QCoro::Task<bool> booksDirectly(Resource resource, QDateTime start, QDateTime end, std::optional<Span> keeping);
    /// The workspace resource whose location text is `location`.
    std::optional<Resource> resourceFor(const QString& location) const;
    /// Every workspace resource by its location text (`resourceFor`).
    QHash<QString, Resource> resourcesByLocation() const;

    // ===== Questions before resource-booking changes (BookingsSection+Questions.cpp) =====
    // Each answers true when the change may go ahead: the action was pressed,
    // or there was nothing to ask. A dismissed question answers false.

    /// "Tue, Dec 15, 09:00–10:00": the start's day and the two times of day.
    QString askWhen(const QDateTime& start, const QDateTime& end) const;
    /// The member who made the booking ("The booker" when unnamed); none without a member.
    std::optional<QString> bookerName(const EventBooking& booking) const;
    /// The one who approves bookings of the resource: its workspace, else the resource itself.
    QString approver(const Resource& resource) const;
    QCoro::Task<bool> askToBook(Resource resource, QDateTime start, QDateTime end);
    QCoro::Task<bool> askToMoveBooking(EventRef ref, QDateTime start, QDateTime end);
    QCoro::Task<bool> askToRemove(EventRef ref);
    /// Whether `askToRemove` answers without asking: the event holds no
    /// booking of a resource, nor is linked to one.
    bool removesWithoutAsking(const EventRef& ref) const;
    QCoro::Task<bool> askToUnbook(EventRef ref);
    QCoro::Task<bool> askToRestate(EventBooking booking, CalendarEvent of, BookingState to);
    /// Always asks, whether or not bookings are involved.
    QCoro::Task<bool> askToMoveCalendar(QList<EventRef> refs, QString calendarId);

    // ===== Own booking from an event (BookingsSection+FromEvent.cpp) =====

    /// A timed event of a writable, non-availability calendar that holds no
    /// poll time, while some structure has a live page.
    bool canBook(const CalendarEvent& event) const;
    /// The default page for a span: a layer listing overlapping it, the last
    /// page booked from an event, the last edited structure, the first bookable one.
    std::optional<std::pair<QString, AdminPage>> bookingPage(const QDateTime& start, const QDateTime& end) const;
    /// Starts an own booking of the event's span on the default page and fills
    /// in the guest from the event's detail. An unsaved settings draft is
    /// asked about first; the booking started after the answer is this one.
    void startBooking(const CalendarEvent& from);
    /// Starts an own booking of the edited page's slot with the key
    /// ("slot-" + its start's whole seconds since 1970).
    void startBooking(const QString& slotKey);
    /// Every live page as ("<structure id>/<page stable id>", label).
    QList<std::pair<QString, QString>> bookingPages() const;
    /// Moves the own booking to another live page, keeping its span and guest.
    void setBookingPage(const QString& id);
    /// Books the own booking made from an event for its guest; on success the
    /// page is remembered, the own booking ends, the event is handed to
    /// `replaced` (the grid edits delete it, `GridEditsSection::confirmEventBooking`)
    /// and the view reloads. A failure becomes the error text and keeps the booking.
    QCoro::Task<bool> confirmEventBooking(QString name, QString email, QString phone, QString notes, QString location,
        std::function<void(EventRef)> replaced);

    // ===== Resource booking actions (BookingsSection+Resources.cpp) =====
    // No optimistic change, undo or retry: each write ends in a reload of the
    // resource's bookings and the store's layers; a failure is the error text.

    /// The resource's bookings over the load window, stored in the workspace
    /// store; without a connection or window, or on a failure, the cached ones.
    QCoro::Task<QList<ResourceBooking>> loadBookings(QString resourceId);
    /// Books the resource; the server's record once the reloads are done, none on a failure.
    QCoro::Task<std::optional<ResourceBooking>> book(QString resourceId, QDateTime start, QDateTime end,
        std::optional<QString> who, std::optional<BookingState> state, std::optional<QString> notes);
    /// Sends `change` (booking keys to new values) for the booking; returns at once.
    void changeBooking(const ResourceBooking& booking, const QString& resourceId, const QJsonObject& change);
    void cancelBooking(const ResourceBooking& booking, const QString& resourceId);
    /// Sets the state of the resource booking behind the event, asking first
    /// when a member booked it and the state changes; returns at once.
    void setState(BookingState state, const CalendarEvent& event);

    // ===== The bookings manager's reads and writes (BookingsSection+Manager.cpp) =====
    // Each runs under the scope the manager's booking was read in and says
    // what came of it (model/core/Tried.h); the manager shows a failure beside the
    // booking. A read whose scope ended meanwhile throws `ScopeEnded`; a write
    // is a command, finished on its server after a switch too, its refusal
    // then told to its account.

    /// A page booking again, with its history and the resource bookings it made.
    QCoro::Task<Tried<AdminAPI::BookingDetail>> readPageBooking(ServerScope begun, QString bookingId);
    /// A resource booking again, with its history.
    QCoro::Task<Tried<AdminAPI::ResourceBookingDetail>> readResourceBooking(
        ServerScope begun, QString bookingId, QString resourceId);
    QCoro::Task<Tried<void>> confirmPageBooking(ServerScope begun, QString bookingId);
    /// Empty notes clear them.
    QCoro::Task<Tried<void>> setPageNotes(ServerScope begun, QString bookingId, QString notes);
    /// Moves a page booking to a new start; the server keeps its length.
    QCoro::Task<Tried<void>> movePageBooking(ServerScope begun, QString bookingId, QDateTime start);
    /// A blank reason is left out.
    QCoro::Task<Tried<void>> cancelPageBooking(ServerScope begun, QString bookingId, bool notify, QString reason);
    QCoro::Task<Tried<void>> deletePageBooking(ServerScope begun, QString bookingId, bool notify);
    /// Sends `change` (booking keys to new values: its state, notes, start and end).
    QCoro::Task<Tried<void>> patchResourceBooking(
        ServerScope begun, QString bookingId, QString resourceId, QJsonObject change);
    QCoro::Task<Tried<void>> cancelResourceBooking(
        ServerScope begun, QString bookingId, QString resourceId, bool notify, QString reason);

    // ===== The owner's own booking (BookingsSection+OwnBooking.cpp) =====
    // No edits-off gate: nothing of the model's data changes before the
    // server has taken the booking. The own booking itself is the model's
    // tracked `ownBooking`.

    /// Starts booking one of the owner's own pages from the calendar: closes
    /// the sheet, the editor, the selection and the poll draft and loads the
    /// page's slots for its default length. Leaves an editor with a settings draft first.
    void startBooking(const AdminPage& page, const QString& structureId);
    /// The form's length choice: a different length drops the chosen slot and loads the slots again.
    void setBookingLength(const Length& length);
    /// Chooses the slot starting less than 30 s from `start`; none when no slot does.
    void chooseBookingSlot(const QDateTime& start);
    /// Books the chosen slot; true once booked (the own booking ends, "Booked"
    /// shows, queued edits go out and the view is read again). A failure
    /// becomes the error text and keeps the booking as it was.
    QCoro::Task<bool> confirmBooking(QString name, QString email, QString phone, QString notes);
    /// Ends the own booking and turns its chosen slot into a selected new-event draft.
    void bookAsEvent();
    /// Reads the own booking's slots over the laid-out days; an answer for a
    /// booking since ended or changed is dropped, a failure becomes the error text.
    QCoro::Task<void> loadBookingSlots();

    // ===== Switching the preview (BookingsSection+SwitchPreview.cpp) =====

    /// While booking an own page or editing a poll, moves that preview to
    /// structure `id`: starts a booking of its first live page or opens its
    /// first poll. Whether there was such a preview and such a structure.
    bool switchOverlay(const QString& id);

private:
    /// Runs a booking write of `command` with its client; its failure becomes
    /// the error text of its account, and the reloads follow either way
    /// unless the command's scope ended meanwhile.
    QCoro::Task<void> writeBooking(
        CommandScope command, QString resourceId, std::function<QCoro::Task<void>(AdminAPI)> write);
    /// The resource's bookings again, then the store's layers through the write's server.
    QCoro::Task<void> afterBooking(QString resourceId, AdminAPI api);
    /// The own booking from `event` on `page`, after any question about an unsaved draft.
    void startBookingFrom(const CalendarEvent& event, const QString& structureId, const AdminPage& page);
    /// Fills the own booking's guest from the event's detail while it still comes from the event.
    static QCoro::Task<void> fillFromDetail(QPointer<CalendarModel> model, AdminAPI api, EventRef ref);

    // The sections below this one that it calls.
    PickedRangesSection& m_pickedRanges;
    EditCursorSection& m_editCursor;
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    EditStateSection& m_editState;
    WorkspacesSection& m_workspaces;
    GridDraftsSection& m_gridDrafts;
    PollsSection& m_polls;
    SettingsDraftsSection& m_settingsDrafts;
};
