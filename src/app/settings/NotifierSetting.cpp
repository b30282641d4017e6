#include "app/settings/NotifierSetting.h"

#include "app/settings/ErrorLine.h"
#include "model/core/CalendarModel.h"
#include "model/notifications/RemindersSection.h"
#include "platform/NotifierControl.h"
#include "shared/TolvaNotify.h"
#include "ui/fields/SwitchRow.h"

#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

NotifierSetting::NotifierSetting(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_on(NotifierControl::on())
    , m_row(new SwitchRow(u"Notify while Tolva is closed"_s, m_on, false, std::nullopt))
    , m_errorLine(new ErrorLine)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_row);
    layout->addWidget(m_errorLine);
    connect(m_row, &SwitchRow::changed, this, [this](bool on) { change(on); });
}

void NotifierSetting::change(bool value)
{
    // The application takes the notifications back from here on: what the
    // helper has shown so far is not posted a second time.
    if (!value && m_model && m_model->scope().account())
        TolvaNotify::markShown(*m_model->scope().account());
    try {
        NotifierControl::set(value);
        m_error.reset();
    } catch (const std::exception& failure) {
        m_error = QString::fromUtf8(failure.what());
    }
    // The switch shows the system's state, whatever the outcome.
    m_on = NotifierControl::on();
    m_row->setOn(m_on);
    m_errorLine->setText(m_error);
    if (m_model)
        m_model->reminders().scheduleReminders();
}
