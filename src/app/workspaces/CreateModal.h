#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class TolvaButton;
class TolvaSwatches;
class TolvaTextField;

/// The frame of a "Create …" form of the workspaces: a modal card with its
/// title, the form's rows and "Cancel" and "Create"; Return and Enter do what
/// "Create" does, "Cancel" finishes the form with `done`, and the name field
/// takes the focus once the form shows. The form says what "Create" does.
///
/// What every such form holds lives here: the typed name and its field
/// ("Name"), the colour and its swatches, and whether a request is on its
/// way. Each change of them shows the form anew (`refresh`).
class CreateModal : public QWidget {
    Q_OBJECT

public:
    /// What "Create" and Return do.
    virtual void create() = 0;
    /// Whether "Create" may run now.
    virtual bool canCreate() const = 0;

    void setName(const QString& name);
    void setColor(const std::optional<QString>& color);
    QString name() const { return m_name; }
    std::optional<QString> color() const { return m_color; }
    bool creating() const { return m_creating; }

    TolvaTextField* nameField() const { return m_nameField; }
    TolvaSwatches* swatches() const { return m_swatches; }
    TolvaButton* createButton() const { return m_create; }
    TolvaButton* cancelButton() const { return m_cancel; }

protected:
    CreateModal(CalendarModel& model, const QString& title, std::function<void()> done, QWidget* parent);

    /// Puts the form's rows in the card, under the title; the name field takes the focus.
    void setContent(QWidget* content);
    /// Keeps `text` in `held` and shows it in `field`, as typing there does.
    void setTyped(QString& held, TolvaTextField* field, const QString& text);
    /// Shows the form's state: its own rows, then the swatches and "Create".
    void refresh();
    /// The form's own rows, shown anew.
    virtual void refreshRows() = 0;
    /// Marks the request on its way; the callable it gives ends that mark
    /// (a failed request leaves the form as typed, for another try).
    std::function<void()> startCreating();

    QPointer<CalendarModel> m_model;
    std::function<void()> m_done;
    TolvaButton* m_cancel;
    TolvaButton* m_create;
    TolvaTextField* m_nameField;
    TolvaSwatches* m_swatches;

private:
    QString m_title;
    QString m_name;
    std::optional<QString> m_color;
    bool m_creating = false;
};
