// InspectorView: the participants row's operations: adding, removing, the notify question, answering, polls.
#include "app/panel/CardView.h"
#include "model/calendars/CalendarsSection.h"
#include "model/reach/ReachSection.h"

#include "app/panel/GuestRows.h"
#include "model/polls/PollsSection.h"

#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

// Turns edits in the participants row into patches for the event, asking first whether the guests
// should be told when the list changes. addGuests merges typed addresses into the current list,
// removeGuest takes one out, and both hand the complete new list to sendGuests, which saves after
// askNotify has an answer. respond saves without asking, and pollFromEvent opens a poll from the
// event's title and span instead of saving.
QStringList InspectorView::typedAddresses(const QString& typed)
{
    // Only commas and plain spaces separate; a tab or a semicolon stays inside a piece.
    static const QRegularExpression separators(u"[, ]"_s);
    // A piece without "@" is dropped: "Ann Lee" yields an empty list, and addGuests then stops
    // before asking anything.
    QStringList addresses;
    for (const QString& piece : typed.split(separators, Qt::SkipEmptyParts))
        if (piece.contains(u'@'))
            addresses.append(piece);
    return addresses;
}

QList<EventDetail::Attendee> InspectorView::withAddresses(QList<EventDetail::Attendee> guests,
    const std::optional<EventDetail::Organizer>& organizer, const QList<CalendarInfo>& calendars,
    const QStringList& addresses)
{
    // An event without guests first gets an entry for the organizer's email or, without one, the
    // primary calendar's id. One new address therefore makes a list of two; if neither source
    // exists, the list holds the typed addresses alone.
    if (guests.isEmpty()) {
        std::optional<QString> first = organizer ? organizer->email : std::nullopt;
        if (!first)
            for (const CalendarInfo& calendar : calendars)
                if (calendar.primary.value_or(false)) {
                    first = calendar.id;
                    break;
                }
        if (first) {
            EventDetail::Attendee attendee;
            attendee.email = *first;
            guests.append(attendee);
        }
    }
    for (const QString& address : addresses) {
        // Case is folded for the comparison only; the address is stored as typed. Because guests
        // grows inside this loop, an address typed twice is also caught, and the first spelling
        // stays.
        const QString folded = address.toLower();
        const bool known = std::any_of(guests.cbegin(), guests.cend(),
            [&folded](const EventDetail::Attendee& guest) { return guest.email.toLower() == folded; });
        if (known)
            continue;
        EventDetail::Attendee attendee;
        attendee.email = address;
        guests.append(attendee);
    }
    return guests;
}

// Writes the complete list in order, with the email and, where true, the optional flag. Names,
// answers and the self and organizer marks are left out.
QJsonArray InspectorView::attendeesValue(const QList<EventDetail::Attendee>& guests)
{
    QJsonArray value;
    for (const EventDetail::Attendee& guest : guests) {
        QJsonObject entry { { u"email"_s, guest.email } };
        if (guest.optional.value_or(false))
            entry.insert(u"optional"_s, true);
        value.append(entry);
    }
    return value;
}

// Finds the user's own entry as the one that can answer. The first entry marked as self decides:
// if it is also the organizer the result is nullopt, just as when the user is not on the list.
std::optional<EventDetail::Attendee> InspectorView::answering(const EventDetail& detail)
{
    for (const EventDetail::Attendee& guest : detail.attendees)
        if (guest.isSelf.value_or(false))
            return guest.organizer.value_or(false) ? std::nullopt : std::optional(guest);
    return std::nullopt;
}

namespace {

/// Asks, then sends the list; `typed` is the add field's text to empty once
/// the user has chosen, unless it was changed meanwhile.
QCoro::Task<void> sendGuests(
    QPointer<InspectorView> card, QList<EventDetail::Attendee> guests, bool inviting, std::optional<QString> typed)
{
    if (!card)
        co_return;
    // Taken before the wait, because the card may show another event by the time the question is
    // answered.
    const quint64 shown = card->shownEvent();
    QCoro::Task<std::optional<bool>> asking = card->askNotify(inviting);
    const std::optional<bool> notify = co_await std::move(asking);
    // A card that moved on to another event meanwhile sends nothing, as a closed one.
    if (!card || card->shownEvent() != shown || !notify)
        co_return;
    // Reached after "Send" or "Don't send", so cancelling keeps the typed text. Text changed while
    // the question was open stays too.
    if (typed && card->guest() == *typed)
        card->setGuest(QString());
    const QJsonObject patch { { u"attendees"_s, InspectorView::attendeesValue(guests) } };
    card->save(patch, *notify);
}

} // namespace

void InspectorView::addGuests()
{
    const QStringList addresses = typedAddresses(m_guest);
    if (addresses.isEmpty() || !m_detail || !m_model)
        return;
    const QList<EventDetail::Attendee> guests
        = withAddresses(m_detail->attendees, m_detail->organizer, m_model->calendars().calendarInfos(), addresses);
    // The field's text goes along so that sendGuests can tell whether it is still the same when
    // the answer comes.
    sendGuests(this, guests, true, m_guest);
}

void InspectorView::removeGuest(const QString& email)
{
    if (!m_detail)
        return;
    QList<EventDetail::Attendee> guests = m_detail->attendees;
    // Compares the exact spelling, without the case folding of withAddresses, so callers pass the
    // email as the entry holds it.
    guests.removeIf([&email](const EventDetail::Attendee& guest) { return guest.email == email; });
    setGuests(guests, false);
}

void InspectorView::setGuests(const QList<EventDetail::Attendee>& guests, bool inviting)
{
    sendGuests(this, guests, inviting, std::nullopt);
}

// Gives true to save and tell the guests, false to save quietly, and nullopt to save nothing. A
// card without a model or questions gives nullopt as well.
QCoro::Task<std::optional<bool>> InspectorView::askNotify(bool inviting)
{
    Questions* questions = m_model ? m_model->questions() : nullptr;
    if (!questions)
        co_return std::nullopt;
    const QString title = inviting ? u"Send invitations?"_s : u"Send update to guests?"_s;
    // The answer is a position in this list: 0 cancels, 1 does not send, 2 sends. Reordering the
    // buttons means changing the checks below.
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Don\u2019t send"_s));
    buttons.append(ModalButton(u"Send"_s, ModalButtonKind::primary, true));
    QCoro::Task<std::optional<int>> asking = questions->ask(title, std::nullopt, std::nullopt, false, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    if (answer == 2)
        co_return true;
    if (answer == 1)
        co_return false;
    co_return std::nullopt;
}

void InspectorView::respond(const QString& response)
{
    // Notifies without a question. The patch has no "attendees", so undoFor does not refuse an
    // undo for it.
    save(QJsonObject { { u"response"_s, response } }, true);
}

void InspectorView::pollFromEvent()
{
    if (!m_model)
        return;
    QList<EventRef> from;
    // Without a shown reference the list stays empty and the poll is still asked for.
    if (const std::optional<EventRef> shown = ref())
        from.append(*shown);
    m_model->polls().askPoll(m_title, QList<Span> { Span { m_start, m_end } }, from, std::nullopt, {});
}

// ---- The row ----

QList<InspectorView::DetailRow> InspectorView::participantsRows(const EventDetail& detail)
{
    // What the row shows, written straight into one text (a long list of
    // guests is keyed at every refresh): the card's three flags, then each
    // guest's address, name, answer and flags, "|" between them.
    const auto flag = [](bool on) { return on ? u'1' : u'0'; };
    // An editable card without a poll button, online and with no guests, gives "1|0|0".
    QString key;
    key.reserve(8 + detail.attendees.size() * 48);
    key += flag(editable());
    key += u'|';
    key += flag(showsPollButton());
    key += u'|';
    key += flag(m_model && m_model->reach().offline());
    for (const EventDetail::Attendee& guest : detail.attendees) {
        key += u'|';
        key += guest.email;
        // The separator keeps neighbouring parts apart, so text moving from the name to the answer
        // still changes the key.
        key += u'\u001f';
        if (guest.name)
            key += *guest.name;
        key += u'\u001f';
        if (guest.response)
            key += *guest.response;
        key += u'\u001f';
        key += flag(guest.isSelf.value_or(false));
        key += u'\u001f';
        key += flag(guest.organizer.value_or(false));
        key += u'\u001f';
        key += flag(guest.optional.value_or(false));
    }
    // The closure may run later, so it holds the card through a checked handle and keeps its own
    // copy of the detail.
    const ShownCard self = shownCard();
    return { { u"participants"_s, key, DetailRow::Group::First,
        [self, detail]() -> QWidget* { return self ? new GuestRows(*self, detail) : new QWidget(); } } };
}
