/*
 * Runs one request to create calendars at a time and shows its failure under the button. A click
 * sets the busy flag and starts a coroutine, whose callback stores the outcome and redraws. The
 * callback holds the button weakly, so the widget may be deleted during the request.
 */
#include "app/settings/CreateCalendarsButton.h"
#include "model/core/FailureText.h"

#include "app/settings/ErrorLine.h"
#include "model/accounts/AccountsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "ui/controls/TolvaButton.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Unlike a plain failure, a missing model gives no error text: done gets an empty optional and the
// button is merely freed.
QCoro::Task<void> createCalendarsRun(QPointer<CalendarModel> model, std::function<void(std::optional<QString>)> done)
{
    std::optional<QString> failure;
    if (model) {
        // The server was left meanwhile: the button is free for the next one.
        QCoro::Task<Tried<void>> creating
            = tidiedOnEnd(tried(model->accounts().createOwnCalendars()), [done] { done(std::nullopt); });
        if (const Tried<void> created = co_await std::move(creating); !created)
            failure = failureText(created.cause());
    }
    done(failure);
}

} // namespace

CreateCalendarsButton::CreateCalendarsButton(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_button(new TolvaButton(u"Create calendars"_s, TolvaButtonKind::primary, true))
    , m_errorLine(new ErrorLine)
{
    setObjectName(u"createCalendars"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(m_button, 0, Qt::AlignLeft);
    layout->addWidget(m_errorLine);
    connect(m_button, &TolvaButton::clicked, this, &CreateCalendarsButton::create);
}

void CreateCalendarsButton::create()
{
    if (m_busy)
        return;
    // Set before the call, as the coroutine may finish within it: with no model, done runs at once
    // and must find the flag already set in order to clear it.
    m_busy = true;
    m_error.reset();
    refresh();
    QPointer<CreateCalendarsButton> self(this);
    createCalendarsRun(m_model, [self](std::optional<QString> failure) {
        if (!self)
            return;
        self->m_error = failure;
        self->m_busy = false;
        self->refresh();
    });
}

void CreateCalendarsButton::refresh()
{
    m_button->setEnabled(!m_busy);
    m_errorLine->setText(m_error);
}
