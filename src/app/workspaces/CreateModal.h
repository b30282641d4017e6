#pragma once

#include <QWidget>

#include <functional>

class TolvaButton;
class TolvaTextField;

/// The frame of a "Create …" form of the workspaces: a modal card with its
/// title, the form's rows and "Cancel" and "Create"; Return and Enter do what
/// "Create" does, "Cancel" finishes the form with `done`, and the name field
/// takes the focus once the form shows. The form says what "Create" does.
class CreateModal : public QWidget {
    Q_OBJECT

public:
    /// What "Create" and Return do.
    virtual void create() = 0;

    TolvaButton* createButton() const { return m_create; }
    TolvaButton* cancelButton() const { return m_cancel; }

protected:
    CreateModal(const QString& title, std::function<void()> done, QWidget* parent);

    /// Puts the form's rows in the card, under the title; `nameField` takes the focus.
    void setContent(QWidget* content, TolvaTextField* nameField);

    std::function<void()> m_done;
    TolvaButton* m_cancel;
    TolvaButton* m_create;

private:
    QString m_title;
};
