/*
 * Shows the calendars as a checklist of what is included, while the model keeps the opposite, the
 * set left out. off() chooses which set counts, refresh() turns it into ticks, and change() turns
 * new ticks back into a set and hands it to the accounts. The widget keeps no ticks of its own, so
 * a change of the set in the model shows up at the next refresh.
 */
#include "app/settings/CalendarsInUse.h"

#include "app/settings/Checklist.h"
#include "app/settings/ErrorLine.h"
#include "app/settings/SettingsChoices.h"
#include "model/accounts/AccountsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/EditorRow.h"

#include <QVBoxLayout>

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
    m_seeded = QSet<QString>(disabled.begin(), disabled.end());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    layout->addWidget(new EditorRow(u"Calendars to include"_s, m_checklist));
    layout->addWidget(m_errorLine);
    connect(m_checklist, &Checklist::changed, this, &CalendarsInUse::change);
    model.observe(this,
        { CalendarModel::Field::CalendarInfos, CalendarModel::Field::Connection,
            CalendarModel::Field::CalendarsLeftOut },
        [this] { refresh(); });
    refresh();
}

void CalendarsInUse::setGoogle(const GoogleStatus& google)
{
    // A newer status does not seed the ticks again while the section is shown.
    m_google = google;
    refresh();
}

QSet<QString> CalendarsInUse::off() const
{
    // The model's set wins as soon as there is one, even an empty one; until then the seeded set
    // stands in.
    if (m_model)
        if (const std::optional<AccountsSection::LeftOut>& leftOut = m_model->accounts().calendarsLeftOut())
            return leftOut->off;
    return m_seeded;
}

void CalendarsInUse::refresh()
{
    const QList<CalendarInfo> listed = settingschoices::listedCalendars(
        m_model ? m_model->calendars().calendarInfos() : QList<CalendarInfo>(), m_google);
    // With a, b and c listed and b and z left out, a and c are ticked; z is not listed and has no
    // effect on the ticks.
    const QSet<QString> shownOff = off();
    QStringList included;
    for (const CalendarInfo& calendar : listed)
        if (!shownOff.contains(calendar.id))
            included.append(calendar.id);
    m_checklist->setOptions(listed);
    m_checklist->setSelected(included);
    m_checklist->setEnabled(m_model && m_model->connection());
    const std::optional<AccountsSection::LeftOut> leftOut
        = m_model ? m_model->accounts().calendarsLeftOut() : std::nullopt;
    m_errorLine->setText(leftOut ? leftOut->refusal : std::nullopt);
}

void CalendarsInUse::change(const QStringList& included)
{
    if (!m_model || !m_model->connection())
        return;
    const QList<CalendarInfo> listed = settingschoices::listedCalendars(m_model->calendars().calendarInfos(), m_google);
    // Passes the current set along with the ticks, because `included` tells nothing about ids
    // missing from the list. The refresh() that follows shows what the model holds after the
    // command.
    m_model->accounts().leaveOutCalendars(settingschoices::nextDisabled(listed, off(), included));
    refresh();
}
