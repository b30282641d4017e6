#pragma once

// The question for a new poll's name and length, which the window installs
// (the model shows no widgets of its own).

#include <QString>

#include <functional>

class NewPollQuestion {
public:
    virtual ~NewPollQuestion() = default;
    /// Shows the question with `title` in the name field and `minutes` as the
    /// proposed length. `create` is called with the name (possibly empty) and
    /// the chosen minutes once the owner confirms, after the question is
    /// hidden; backing out calls nothing.
    virtual void ask(const QString& title, int minutes, std::function<void(QString name, int minutes)> create) = 0;
};
