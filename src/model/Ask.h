#pragma once

// A confirmation question before an edit that touches a resource booking (or
// any other question the model words itself): shown through the window's
// questions with "Cancel" and the action button.

#include "model/ModelHosts.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class ServerScope;

struct Ask {
    QString title;
    std::optional<QString> message;
    QString action;

    /// "Cancel" (secondary) first, then the action: the default button, drawn
    /// destructive when its title begins with "Delete", else primary.
    QList<ModalButton> buttons() const;
    /// Shows the question and answers true only when the action button was
    /// pressed; "Cancel", a dismissal and no one to ask (`questions` none)
    /// all answer false.
    QCoro::Task<bool> asked(Questions* questions) const;

    friend bool operator==(const Ask&, const Ask&) = default;
};

/// Shows `ask` through the questions of `scope` (the command's server scope):
/// true only when the action was pressed, false for "Cancel", a dismissal and
/// no one to ask.
QCoro::Task<bool> confirm(ServerScope scope, Ask ask);
