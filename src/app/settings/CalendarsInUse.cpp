#include "app/settings/CalendarsInUse.h"

#include "app/settings/Checklist.h"
#include "app/settings/ErrorLine.h"
#include "app/settings/SettingsChoices.h"
#include "model/accounts/AccountsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "ui/controls/EditorRow.h"

#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

CalendarsInUse::CalendarsInUse(CalendarModel& model, const GoogleStatus& google, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_google(google)
    , m_checklist(new Checklist({}, {}))
    , m_errorLine(new ErrorLine)
{
    setObjectName(u"calendarsInUse"_s);
    const QStringList disabled = google.disabledCalendars.value_or(QStringList());
    m_off = QSet<QString>(disabled.begin(), disabled.end());
    m_accepted = m_off;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    layout->addWidget(new EditorRow(u"Calendars to include"_s, m_checklist));
    layout->addWidget(m_errorLine);
    connect(m_checklist, &Checklist::changed, this, &CalendarsInUse::change);
    model.observe(
        this, { CalendarModel::Field::CalendarInfos, CalendarModel::Field::Connection }, [this] { refresh(); });
    refresh();
}

void CalendarsInUse::setGoogle(const GoogleStatus& google)
{
    // A newer status does not seed the ticks again while the section is shown.
    m_google = google;
    refresh();
}

void CalendarsInUse::refresh()
{
    const QList<CalendarInfo> listed = settingschoices::listedCalendars(
        m_model ? m_model->calendars().calendarInfos() : QList<CalendarInfo>(), m_google);
    QStringList included;
    for (const CalendarInfo& calendar : listed)
        if (!m_off.contains(calendar.id))
            included.append(calendar.id);
    m_checklist->setOptions(listed);
    m_checklist->setSelected(included);
    m_checklist->setEnabled(m_model && m_model->connection());
    m_errorLine->setText(m_error);
}

void CalendarsInUse::change(const QStringList& included)
{
    if (!m_model || !m_model->connection())
        return;
    const QList<CalendarInfo> listed = settingschoices::listedCalendars(m_model->calendars().calendarInfos(), m_google);
    m_off = settingschoices::nextDisabled(listed, m_off, included);
    // The set goes to the server it was ticked on, also when it waits for the one before.
    m_waiting = Wish { m_off, m_model->scope() };
    refresh();
    sendNext();
}

void CalendarsInUse::sendNext()
{
    if (m_sending || !m_waiting)
        return;
    const Wish wish = *std::exchange(m_waiting, std::nullopt);
    // A set ticked on a server the model has since left goes nowhere.
    if (!m_model || wish.begun.ended() || !wish.begun.connection())
        return;
    m_sending = true;
    [](QPointer<CalendarsInUse> self, Wish wish) -> QCoro::Task<void> {
        const ServerScope begun = wish.begun;
        const QStringList ids(wish.off.begin(), wish.off.end());
        // The server was left while the set was out: the next one's sets may go.
        QCoro::Task<Tried<void>> sending = tidiedOnEnd(begun->accounts().setDisabledCalendars(begun, ids), [self] {
            if (self)
                self->m_sending = false;
        });
        const Tried<void> sent = co_await std::move(sending);
        if (!self)
            co_return;
        self->m_sending = false;
        if (!sent) {
            // Back to what the server holds; a newer wish goes with it.
            self->m_waiting.reset();
            self->m_off = self->m_accepted;
            self->m_error = sent.failure();
            self->refresh();
            co_return;
        }
        self->m_accepted = wish.off;
        if (self->m_waiting) {
            self->sendNext();
            co_return;
        }
        // Google and the calendar are read again on the server that took the set.
        co_await begun.run(begun->accounts().reloadGoogle());
        co_await begun.run(begun->reload());
    }(this, wish);
}
