// BookingsSection: the owner's booking of one of their own pages from the calendar.
#include "model/bookings/BookingsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/polls/PollsSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"

#include "base/IsoDate.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// A client's details are personal: they go to the debug log only.
Q_LOGGING_CATEGORY(lcOwnBooking, "com.tolva.booking", QtInfoMsg)

} // namespace

void BookingsSection::startBooking(const AdminPage& page, const QString& structureId)
{
    if (m_settingsDrafts.settingsDraft()) {
        // The draft is asked about (or let go) first; the booking starts after.
        QPointer<CalendarModel> self(&core());
        m_editState.leaveEditor(std::nullopt, [self, page, structureId] {
            if (self)
                self->bookings().startBooking(page, structureId);
        });
        return;
    }
    core().setSheet(std::nullopt);
    m_editState.assignEdit(std::nullopt);
    m_editState.setSelection(std::nullopt);
    m_editCursor.setEditCursor(std::nullopt);
    m_pickedRanges.setEditRange(std::nullopt);
    m_polls.setPollDraft(std::nullopt);
    m_editState.setOwnBooking(
        OwnBooking { structureId, page, page.defaultLength, {}, std::nullopt, std::nullopt, QString() });
    loadBookingSlots();
}

void BookingsSection::setBookingLength(const Length& length)
{
    if (!m_editState.ownBooking() || m_editState.ownBooking()->length == length)
        return;
    OwnBooking booking = *m_editState.ownBooking();
    booking.length = length;
    booking.chosen.reset();
    m_editState.setOwnBooking(booking);
    loadBookingSlots();
}

void BookingsSection::chooseBookingSlot(const QDateTime& start)
{
    if (!m_editState.ownBooking() || m_editState.ownBooking()->from)
        return;
    OwnBooking booking = *m_editState.ownBooking();
    booking.chosen.reset();
    for (const Span& slot : std::as_const(booking.slots))
        if (std::abs(slot.start.msecsTo(start)) < 30'000) {
            booking.chosen = slot;
            break;
        }
    m_editState.setOwnBooking(booking);
}

QCoro::Task<bool> BookingsSection::confirmBooking(QString name, QString email, QString phone, QString notes)
{
    const std::optional<OwnBooking> booking = m_editState.ownBooking();
    if (!booking || !booking->chosen || !core().connection())
        co_return false;
    // A booking made is a command: sent to its end on the server it began
    // on; after a switch a refusal is told to its account, and nothing of
    // the answer reaches the next account's state.
    const CommandScope command = core().command();
    const ServerScope& begun = command.begun();
    const QString slug = booking->page.slug;
    const QDateTime start = booking->chosen->start;
    qCDebug(lcOwnBooking) << "booking" << slug << "at" << isoText(start) << "for" << name << email << phone;
    const std::optional<QString> givenPhone = phone.isEmpty() ? std::nullopt : std::optional(phone);
    const std::optional<QString> givenNotes = notes.isEmpty() ? std::nullopt : std::optional(notes);
    // On failure the booking and the form stay as they are, to be corrected and sent again.
    const Length length = booking->length;
    QCoro::Task<Tried<void>> sending = command.send([=](const AdminAPI& api) {
        return api.book(slug, length, start, std::nullopt, name, email, givenPhone, givenNotes);
    });
    if (const bool booked = (co_await std::move(sending)).ok(); !booked || !command.current())
        co_return booked;
    begun->editState().setOwnBooking(std::nullopt);
    begun->showToast(u"Booked"_s);
    QCoro::Task<bool> sendingQueued = begun->editQueue().sendQueued();
    co_await std::move(sendingQueued);
    if (begun.ended())
        co_return true;
    QCoro::Task<void> reloading = begun->reloadView();
    co_await std::move(reloading);
    co_return true;
}

void BookingsSection::bookAsEvent()
{
    if (!m_editState.ownBooking() || !m_editState.ownBooking()->chosen)
        return;
    const OwnBooking booking = *m_editState.ownBooking();
    m_editState.setOwnBooking(std::nullopt);
    m_gridDrafts.setDraftStartsAllDay(false);
    m_structures.setDraftStructure(std::nullopt);
    m_editState.setSelection(Selection::draft(booking.chosen->start, booking.chosen->end, QRectF()));
    m_gridDrafts.setDraftFallbackTitle(booking.page.title);
}

QCoro::Task<void> BookingsSection::loadBookingSlots()
{
    const std::optional<OwnBooking> booking = m_editState.ownBooking();
    if (!booking || booking->from || !core().connection())
        co_return;
    const std::optional<std::pair<QString, QString>> view = core().viewRange();
    if (!view)
        co_return;
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    const AdminAPI api = begun.api();
    QCoro::Task<QList<Span>> call
        = api.pageSlots(booking->structureId, booking->page.stableId(), view->first, view->second, booking->length);
    QCoro::Task<std::optional<QList<Span>>> reading = reported(begun, std::move(call));
    const std::optional<QList<Span>> answer = co_await std::move(reading);
    if (!answer)
        co_return;
    const QList<Span>& slots = *answer;
    // An answer for a booking that has ended or changed page or length is
    // dropped, as is one for a booking since taken over by an event, whose
    // span is the event's and needs no slot.
    std::optional<OwnBooking> now = self->editState().ownBooking();
    if (!now || now->from || now->page.slug != booking->page.slug || !(now->length == booking->length))
        co_return;
    now->slots = slots;
    if (now->chosen && !slots.contains(*now->chosen))
        now->chosen.reset();
    self->editState().setOwnBooking(now);
}
