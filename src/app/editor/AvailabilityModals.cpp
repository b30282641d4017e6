/*
 * Puts the availability dialogs into the shared window modal, each under the server scope the
 * model has at that moment. Three of them show a content widget that is handed the caller's
 * callback. The catchphrase and delete questions run as coroutines: they ask, wait for a button's
 * index and translate it for the caller.
 */
#include "app/editor/AvailabilityModals.h"

#include "app/editor/ConfigureModal.h"
#include "app/editor/DeleteAvailabilityModal.h"
#include "app/editor/NewAvailabilityModal.h"
#include "app/editor/NewSlotsModal.h"
#include "app/modal/WindowModal.h"
#include "model/core/CalendarModel.h"

using namespace Qt::StringLiterals;

namespace {

/// The window's questions on the model's scope of this moment: a question
/// goes with the server it was asked about.
Questions* scopedQuestions(const CalendarModel* model)
{
    return ServerScope::of(model).questionsOn(&WindowModal::shared());
}

// Parameters are taken by value because the coroutine outlives the call: references could dangle
// after the wait, and the weak model pointer may have gone null by then.
QCoro::Task<void> askingCatchphrase(QPointer<CalendarModel> model, QString next,
    std::function<void(std::optional<bool>)> answer, std::function<void()> back)
{
    const QString title = catchphrasemodal::title(next);
    const std::optional<QString> message = catchphrasemodal::message();
    const QList<ModalButton> buttons = catchphrasemodal::buttons();
    Questions* questions = scopedQuestions(model);
    if (!questions)
        co_return;
    // Taken down with its server: the answer never comes.
    QCoro::Task<std::optional<int>> asking = questions->ask(title, std::nullopt, message, false, buttons);
    const std::optional<int> index = co_await std::move(asking);
    // Replaced by another card: that card stays.
    if (!index && WindowModal::shared().isUp())
        co_return;
    // A model that died during the wait gets neither callback, but its card still has to come
    // down.
    if (!model) {
        WindowModal::shared().hide();
        co_return;
    }
    // An empty index at this point, with no card up, means the question ended without a choice, so
    // the caller goes back.
    if (index)
        answer(catchphrasemodal::answer(index));
    else
        back();
}

QCoro::Task<void> askingDelete(
    QPointer<CalendarModel> model, QString name, bool archivable, std::function<void(std::optional<bool>)> answer)
{
    const QString title = deleteavailabilitymodal::title;
    const std::optional<QString> subtitle = deleteavailabilitymodal::subtitle(name);
    const QList<ModalButton> buttons = deleteavailabilitymodal::buttons(archivable);
    Questions* questions = scopedQuestions(model);
    if (!questions)
        co_return;
    QCoro::Task<std::optional<int>> asking = questions->ask(title, subtitle, std::nullopt, true, buttons);
    const std::optional<int> index = co_await std::move(asking);
    // Unlike the catchphrase question, an empty index goes through the same mapping here, so
    // answer runs with or without a chosen button.
    answer(deleteavailabilitymodal::answer(archivable, index));
}

void availabilityHideModal()
{
    WindowModal::shared().hide();
}

} // namespace

AvailabilityModals::AvailabilityModals(CalendarModel& model)
    : QObject(&model)
    , m_model(&model)
{
}

void AvailabilityModals::showConfigure(ConfigureDraft draft, std::function<void(ConfigureDraft)> save)
{
    if (m_model)
        WindowModal::shared().show(
            ServerScope::of(m_model), availabilityHideModal, new ConfigureModal(draft, std::move(save)));
}

void AvailabilityModals::showCatchphrase(
    QString, QString next, std::function<void(std::optional<bool>)> answer, std::function<void()> back)
{
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and carries on by
    // itself after the wait.
    askingCatchphrase(m_model, next, std::move(answer), std::move(back));
}

void AvailabilityModals::showDeleteAvailability(
    QString name, bool archivable, std::function<void(std::optional<bool>)> answer)
{
    askingDelete(m_model, name, archivable, std::move(answer));
}

void AvailabilityModals::showNewAvailability(bool manual, std::function<void(const Structure&)> made)
{
    // Tested before the dereference below; with the model gone no dialog is built and the callback
    // is simply dropped.
    if (m_model)
        WindowModal::shared().show(ServerScope::of(m_model), availabilityHideModal,
            new NewAvailabilityModal(*m_model, manual, std::move(made)));
}

void AvailabilityModals::showNewSlots(std::function<void(QString)> create)
{
    if (m_model)
        WindowModal::shared().show(
            ServerScope::of(m_model), availabilityHideModal, new NewSlotsModal(std::move(create)));
}

void AvailabilityModals::hide()
{
    WindowModal::shared().hide();
}
