/*
 * Edits a draft of the calendar settings, kept in `m_choices`. Each control writes its change into
 * the draft and calls refresh(), which computes the state of all the controls from it again.
 * Nothing is sent before save(), which builds the request from the draft and the latest status and
 * waits for the answer in a coroutine. `m_busy` marks that wait and keeps a second save from
 * starting, and a failure ends up on the error line with the draft untouched.
 */
#include "app/settings/CalendarsCard.h"

#include "app/settings/Checklist.h"
#include "app/settings/ErrorLine.h"
#include "model/accounts/AccountsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "ui/controls/EditorLabel.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaOptionsDropdown.h"
#include "ui/fields/SwitchRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The name the server's status gives a calendar the account list lacks.
std::optional<QString> calendarsCardStatusName(const GoogleStatus& google, const QString& id)
{
    // Collects the calendars the status knows, the single ones first, then the list. The first
    // entry with the right id and a summary that is not empty wins, so a nameless entry does not
    // hide a named one further on.
    QList<GoogleStatus::Calendar> known;
    for (const std::optional<GoogleStatus::Calendar>& one :
        { google.availabilityCalendar, google.manualCalendar, google.bookingsCalendar })
        if (one)
            known.append(*one);
    known.append(google.bookingsCalendars.value_or(QList<GoogleStatus::Calendar>()));
    for (const GoogleStatus::Calendar& calendar : std::as_const(known))
        if (calendar.id == id && calendar.summary && !calendar.summary->isEmpty())
            return calendar.summary;
    return std::nullopt;
}

// The pickers show calendars by name: an option the account's list does not
// name (labelled with its bare id) takes the name the status gives it.
QList<TolvaOptionsDropdown::Option> calendarsCardOptions(
    const QList<settingschoices::Option>& options, const GoogleStatus& google)
{
    QList<TolvaOptionsDropdown::Option> out;
    for (const settingschoices::Option& option : options) {
        QString label = option.label;
        // A label equal to the id means that no name was found: id "c1" labelled "c1" becomes
        // "Team" if the status calls it so, and stays "c1" otherwise. An option with an empty id
        // keeps its label.
        if (!option.id.isEmpty() && label == option.id)
            label = calendarsCardStatusName(google, option.id).value_or(label);
        out.append({ option.id, label });
    }
    return out;
}

} // namespace

// The draft is seeded from the status here and only here; later statuses go through setGoogle(),
// which leaves it alone.
CalendarsCard::CalendarsCard(CalendarModel& model, const GoogleStatus& google, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_google(google)
    , m_choices(settingschoices::seed(google))
    , m_divided(new TolvaOptionsDropdown({}, QString()))
    , m_whole(new TolvaOptionsDropdown({}, QString()))
    , m_bookings(new Checklist({}, {}))
    , m_default(new TolvaOptionsDropdown({}, QString()))
    , m_move(new SwitchRow(QString(), true, false, std::nullopt))
    , m_invite(new SwitchRow(u"Send clients a Google Calendar invite"_s, false, false, std::nullopt))
    , m_errorLine(new ErrorLine)
    , m_save(new TolvaButton(u"Save"_s, TolvaButtonKind::primary, true))
{
    setObjectName(u"calendarsCard"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    auto* availability = new QWidget;
    auto* availabilityColumn = new QVBoxLayout(availability);
    availabilityColumn->setContentsMargins(0, 0, 0, 0);
    availabilityColumn->setSpacing(5);
    availabilityColumn->addWidget(new EditorLabel(u"Availability calendars"_s));
    auto* pair = new QHBoxLayout;
    pair->setSpacing(10);
    pair->addWidget(new EditorRow(u"Divided"_s, m_divided), 1, Qt::AlignTop);
    pair->addWidget(new EditorRow(u"Whole"_s, m_whole), 1, Qt::AlignTop);
    availabilityColumn->addLayout(pair);
    layout->addWidget(availability);
    layout->addWidget(new EditorRow(u"Booking calendars"_s, m_bookings));
    m_defaultRow = new EditorRow(u"Default bookings calendar"_s, m_default);
    layout->addWidget(m_defaultRow);
    layout->addWidget(m_move);
    layout->addWidget(m_invite);
    layout->addWidget(m_errorLine);
    layout->addWidget(m_save, 0, Qt::AlignLeft);

    // Every handler ends in refresh(), because the options of the other pickers are computed from
    // the same draft and can change with it.
    connect(m_divided, &TolvaOptionsDropdown::chosen, this, [this](const QString& id) {
        m_choices.autoId = id;
        refresh();
    });
    connect(m_whole, &TolvaOptionsDropdown::chosen, this, [this](const QString& id) {
        m_choices.manualId = id;
        refresh();
    });
    connect(m_bookings, &Checklist::changed, this, [this](const QStringList& ids) {
        // Goes through withBookList(), which returns the whole draft anew, instead of writing the
        // list of ids alone.
        m_choices = settingschoices::withBookList(m_choices, ids);
        refresh();
    });
    connect(m_default, &TolvaOptionsDropdown::chosen, this, [this](const QString& id) {
        m_choices.bookings = id;
        refresh();
    });
    connect(m_move, &SwitchRow::changed, this, [this](bool on) {
        m_choices.move = on;
        refresh();
    });
    connect(m_invite, &SwitchRow::changed, this, [this](bool on) {
        m_choices.invite = on;
        refresh();
    });
    connect(m_save, &TolvaButton::clicked, this, &CalendarsCard::save);
    model.observe(this, { CalendarModel::Field::CalendarInfos }, [this] { refresh(); });
    refresh();
}

void CalendarsCard::setGoogle(const GoogleStatus& google)
{
    // Unsaved picks survive this. The new status changes the fallback names, the move row and its
    // count, and what save() builds its body from.
    m_google = google;
    refresh();
}

// Data flows one way here, from the draft, the status and the model to the widgets. Each picker
// gets its options before its selection, so the selection is set against the current options.
void CalendarsCard::refresh()
{
    const QList<CalendarInfo> calendars = m_model ? m_model->calendars().calendarInfos() : QList<CalendarInfo>();
    m_divided->setOptions(calendarsCardOptions(settingschoices::dividedOptions(calendars, m_choices), m_google));
    m_divided->setSelected(m_choices.autoId);
    m_whole->setOptions(calendarsCardOptions(settingschoices::wholeOptions(calendars, m_choices), m_google));
    m_whole->setSelected(m_choices.manualId);
    m_bookings->setOptions(settingschoices::bookingOptions(calendars, m_choices));
    m_bookings->setSelected(m_choices.bookList);
    // A default is a choice among several bookings calendars, so the row appears from two on; with
    // none or one ticked it is hidden.
    m_defaultRow->setVisible(m_choices.bookList.size() >= 2);
    m_default->setOptions(calendarsCardOptions(settingschoices::defaultBookingOptions(calendars, m_choices), m_google));
    m_default->setSelected(m_choices.bookings);
    // The label is renewed only while the row shows; a status without a count of upcoming bookings
    // counts as 0.
    const bool move = settingschoices::showsMove(m_choices, m_google);
    m_move->setVisible(move);
    if (move)
        m_move->label()->setText(settingschoices::moveLabel(m_google.upcomingBookings.value_or(0)));
    m_move->setOn(m_choices.move);
    m_invite->setOn(m_choices.invite);
    m_errorLine->setText(m_error);
    // Only the Divided calendar is required; an empty Whole choice does not block saving.
    m_save->setEnabled(!m_choices.autoId.isEmpty() && !m_busy);
}

void CalendarsCard::save()
{
    // Repeats the button's conditions because save() is public and can be called without a click,
    // and adds the need for a connection.
    if (!m_model || !m_model->connection() || m_choices.autoId.isEmpty() || m_busy)
        return;
    // Set before refresh(), so that the button is already disabled and the old error gone when the
    // request starts.
    m_busy = true;
    m_error.reset();
    refresh();
    // The lambda captures nothing on purpose: its arguments are copied into the coroutine's frame,
    // while captures would die with the closure at the end of this statement. The body is built at
    // the call, so choices made during the wait are not part of this request.
    [](QPointer<CalendarsCard> self, ServerScope begun, QJsonObject body) -> QCoro::Task<void> {
        // The server was left while the save was out: the next one's settings may be saved.
        QCoro::Task<Tried<void>> saving = tidiedOnEnd(begun->accounts().saveGoogleSettings(begun, body), [self] {
            if (self) {
                self->m_busy = false;
                self->refresh();
            }
        });
        const Tried<void> saved = co_await std::move(saving);
        // The card may have been destroyed during the wait, so the guarded pointer is tested
        // before any member is touched.
        if (!self)
            co_return;
        // Success clears the error and failure stores its text; both fields are set before
        // refresh(), which reads them for the error line and the button.
        self->m_error = saved ? std::nullopt : std::optional(saved.failure());
        self->m_busy = false;
        self->refresh();
    }(this, m_model->scope(), settingschoices::saveBody(m_choices, m_google));
}
