#include "app/settings/CalendarsInUse.h"

#include "app/settings/Checklist.h"
#include "app/settings/ErrorLine.h"
#include "app/settings/SettingsChoices.h"
#include "model/AccountsSection.h"
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "ui/controls/EditorRow.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> calendarsInUseSend(AdminAPI api, QStringList ids, std::function<void(std::optional<QString>)> done)
{
    std::optional<QString> failure;
    try {
        co_await api.setDisabledCalendars(ids);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        failure = CalendarModel::failureText(std::current_exception());
    }
    done(failure);
}

QCoro::Task<void> calendarsInUseReload(QPointer<CalendarModel> model)
{
    if (!model)
        co_return;
    co_await model->accounts().reloadGoogle();
    if (model)
        co_await model->reload();
}

} // namespace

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
    m_waiting = m_off;
    refresh();
    sendNext();
}

void CalendarsInUse::sendNext()
{
    if (m_sending || !m_waiting)
        return;
    if (!m_model || !m_model->connection()) {
        m_waiting.reset();
        return;
    }
    const QSet<QString> sent = *m_waiting;
    m_waiting.reset();
    m_sending = true;
    QPointer<CalendarsInUse> self(this);
    QPointer<CalendarModel> model = m_model;
    calendarsInUseSend(m_model->scope().api(), QStringList(sent.begin(), sent.end()),
        [self, model, sent](std::optional<QString> failure) {
            if (!self)
                return;
            self->m_sending = false;
            if (failure) {
                // Back to what the server holds; a newer wish goes with it.
                self->m_waiting.reset();
                self->m_off = self->m_accepted;
                self->m_error = failure;
                self->refresh();
                return;
            }
            self->m_accepted = sent;
            if (self->m_waiting) {
                self->sendNext();
                return;
            }
            calendarsInUseReload(model);
        });
}
