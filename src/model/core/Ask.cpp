/*
 * Puts a yes-or-no question to the user and turns the chosen button's index into a bool. The
 * button order is shared knowledge: the action sits at index 1, which the asking coroutine takes
 * as yes.
 */
#include "model/core/Ask.h"

#include "model/core/ServerScope.h"

using namespace Qt::StringLiterals;

QList<ModalButton> Ask::buttons() const
{
    const ModalButtonKind kind
        = action.startsWith(u"Delete"_s) ? ModalButtonKind::destructive : ModalButtonKind::primary;
    return { ModalButton(u"Cancel"_s), ModalButton(action, kind, true) };
}

QCoro::Task<bool> Ask::asked(Questions* questions) const
{
    if (!questions)
        co_return false;
    const QList<ModalButton> shown = buttons();
    const std::optional<QString> noSubtitle;
    // Copies: the question outlives nothing of this value but what it was given.
    const QString title = this->title;
    const std::optional<QString> message = this->message;
    QCoro::Task<std::optional<int>> asking = questions->ask(title, noSubtitle, message, false, shown);
    const std::optional<int> chosen = co_await std::move(asking);
    // Cancel is index 0, and an empty answer never equals 1, so both count as no.
    co_return chosen == 1;
}

QCoro::Task<bool> confirm(ServerScope scope, Ask ask)
{
    QCoro::Task<bool> asking = ask.asked(scope.questions());
    co_return co_await std::move(asking);
}
