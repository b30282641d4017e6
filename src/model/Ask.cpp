/*
 * Puts a yes-or-no question to the user: `buttons()` fixes the order of the two buttons, and
 * `asked()` reads the answer as an index into that order, so the two must change together.
 * `confirm()` does the same through a scope's questions.
 */
#include "model/Ask.h"

#include "model/ServerScope.h"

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
    const std::optional<int> chosen = co_await questions->ask(title, noSubtitle, message, false, shown);
    // Index 0 is "Cancel" and 1 the action; no answer at all compares unequal to 1 and so is false
    // too.
    co_return chosen == 1;
}

QCoro::Task<bool> confirm(ServerScope scope, Ask ask)
{
    co_return co_await ask.asked(scope.questions());
}
