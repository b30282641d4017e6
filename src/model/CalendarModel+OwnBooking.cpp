// CalendarModel: the owner's booking of one of their own pages from the calendar.
#include "model/CalendarModel.h"
#include "model/PollsSection.h"

#include "base/IsoDate.h"
#include "model/ServerScope.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// A client's details are personal: they go to the debug log only.
Q_LOGGING_CATEGORY(lcOwnBooking, "com.tolva.booking", QtInfoMsg)

} // namespace

void CalendarModel::startBooking(const AdminPage& page, const QString& structureId)
{
    // The page and id are copied into the callback, since the references may be gone when the
    // draft is settled. The guarded pointer covers the model itself going away first. The callback
    // enters this method again from the top.
    if (m_settingsDraft) {
        // The draft is asked about (or let go) first; the booking starts after.
        QPointer<CalendarModel> self(this);
        leaveEditor(std::nullopt, [self, page, structureId] {
            if (self)
                self->startBooking(page, structureId);
        });
        return;
    }
    // Everything else that could be open is closed before the booking is set, so that the form
    // does not share the calendar with an edit, a selection or a poll draft.
    setSheet(std::nullopt);
    assignEdit(std::nullopt);
    setSelection(std::nullopt);
    setEditCursor(std::nullopt);
    setEditRange(std::nullopt);
    m_polls->setPollDraft(std::nullopt);
    // The booking starts with the page's default length, no slots and nothing chosen; the slots
    // are loaded afterwards for exactly this state.
    setOwnBooking(OwnBooking { structureId, page, page.defaultLength, {}, std::nullopt, std::nullopt, QString() });
    loadBookingSlots();
}

void CalendarModel::setBookingLength(const Length& length)
{
    if (!m_ownBooking || m_ownBooking->length == length)
        return;
    OwnBooking booking = *m_ownBooking;
    booking.length = length;
    // A slot chosen for the old length has the wrong end for the new one, so the choice is dropped
    // and the slots are loaded again.
    booking.chosen.reset();
    setOwnBooking(booking);
    loadBookingSlots();
}

void CalendarModel::chooseBookingSlot(const QDateTime& start)
{
    if (!m_ownBooking || m_ownBooking->from)
        return;
    OwnBooking booking = *m_ownBooking;
    booking.chosen.reset();
    // Matches the start with less than 30 seconds of tolerance: for a slot at 10:00:00, 10:00:20
    // matches and 10:00:30 does not. The whole slot is stored, so its end comes along. Without a
    // match nothing stays chosen.
    for (const Span& slot : std::as_const(booking.slots))
        if (std::abs(slot.start.msecsTo(start)) < 30'000) {
            booking.chosen = slot;
            break;
        }
    setOwnBooking(booking);
}

QCoro::Task<bool> CalendarModel::confirmBooking(QString name, QString email, QString phone, QString notes)
{
    // A copy, because the model's booking can change or vanish while the request is on its way.
    const std::optional<OwnBooking> booking = m_ownBooking;
    if (!booking || !booking->chosen || !m_connection)
        co_return false;
    // Marks the connection the booking belongs to. It is asked after every wait before the model
    // is touched again.
    const ServerScope begun = scope();
    const AdminAPI api = m_scope.api();
    const QString slug = booking->page.slug;
    const QDateTime start = booking->chosen->start;
    qCDebug(lcOwnBooking) << "booking" << slug << "at" << isoText(start) << "for" << name << email << phone;
    const std::optional<QString> givenPhone = phone.isEmpty() ? std::nullopt : std::optional(phone);
    const std::optional<QString> givenNotes = notes.isEmpty() ? std::nullopt : std::optional(notes);
    try {
        co_await api.book(slug, booking->length, start, std::nullopt, name, email, givenPhone, givenNotes);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        // The booking and the form stay as they are, to be corrected and sent again.
        if (!begun.ended())
            begun->setError(failureText(std::current_exception()));
        co_return false;
    }
    // The server has accepted the booking by now, so the answer is true even though this model may
    // no longer show that server.
    if (begun.ended())
        co_return true;
    begun->setOwnBooking(std::nullopt);
    begun->showToast(u"Booked"_s);
    co_await begun->sendQueued();
    if (begun.ended())
        co_return true;
    co_await begun->reloadView();
    co_return true;
}

void CalendarModel::bookAsEvent()
{
    if (!m_ownBooking || !m_ownBooking->chosen)
        return;
    // Copied before the booking is cleared, since the chosen slot and the page title are still
    // needed for the draft.
    const OwnBooking booking = *m_ownBooking;
    setOwnBooking(std::nullopt);
    setDraftStartsAllDay(false);
    setDraftStructure(std::nullopt);
    setSelection(Selection::draft(booking.chosen->start, booking.chosen->end, QRectF()));
    setDraftFallbackTitle(booking.page.title);
}
