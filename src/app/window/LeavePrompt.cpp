/*
 * Puts the unsaved-changes question to the window's modal and turns the answer into one call on
 * the settings drafts. sync() starts the coroutine run() unless a question is pending, and keeps
 * the modal's version so that it later hides only its own question. run() waits, then acts only if
 * the model is still leaving.
 */
#include "app/window/LeavePrompt.h"

#include "app/modal/WindowModal.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/settings/SettingsDraftsSection.h"

using namespace Qt::StringLiterals;

QString LeavePrompt::cancelTitle()
{
    return u"Cancel"_s;
}

QString LeavePrompt::discardTitle()
{
    return u"Close without saving"_s;
}

QString LeavePrompt::saveTitle()
{
    return u"Save"_s;
}

QString LeavePrompt::leaveTitle(const QString& draftName)
{
    return u"Changes were made to \u201c"_s + draftName + u"\u201d"_s;
}

LeavePrompt::LeavePrompt(QWidget* host)
    : QObject(host)
{
}

void LeavePrompt::sync(CalendarModel& model)
{
    WindowModal& modal = WindowModal::shared();
    if (model.settingsDrafts().leaving()) {
        if (m_asking)
            return;
        // Set before run(), which starts at once and may finish without suspending; set
        // afterwards, it would overwrite the false left there.
        m_asking = true;
        run(this, &model, leaveTitle(model.settingsDrafts().settingsDraftName()));
        // The question is on screen now (or answered none without a window).
        m_version = modal.version();
        return;
    }
    // Answered elsewhere: our question, when still up, goes.
    if (m_asking && modal.isUp() && modal.version() == m_version)
        modal.hide();
}

// Static with guarded pointers, since the prompt or the model may be destroyed during the wait.
QCoro::Task<void> LeavePrompt::run(QPointer<LeavePrompt> self, QPointer<CalendarModel> model, QString title)
{
    QList<ModalButton> buttons;
    buttons.append(ModalButton(cancelTitle()));
    buttons.append(ModalButton(discardTitle()));
    buttons.append(ModalButton(saveTitle(), ModalButtonKind::primary, true));
    // The unsaved changes are the current server's: its question goes with it.
    Questions* questions = ServerScope::of(model).questionsOn(&WindowModal::shared());
    // Taken down with its server, the question answers none.
    std::optional<int> answer;
    if (questions) {
        QCoro::Task<std::optional<std::optional<int>>> asking
            = unlessEnded(questions->ask(title, std::nullopt, std::nullopt, false, buttons));
        // The outer optional is empty when the server's scope ended, the inner when no button was
        // chosen; both become no answer.
        answer = (co_await std::move(asking)).value_or(std::nullopt);
    }
    if (self)
        self->m_asking = false;
    if (!model || !model->settingsDrafts().leaving())
        co_return;
    // Answers are indexes in the order the buttons were appended: 1 discards, 2 saves, and 0 or
    // none stays.
    if (answer == 1)
        model->settingsDrafts().confirmLeave(false);
    else if (answer == 2)
        model->settingsDrafts().confirmLeave(true);
    else
        model->settingsDrafts().stayInEditor();
}
