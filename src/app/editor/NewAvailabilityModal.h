#pragma once

#include "records/Structure.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class EditorRow;
class TolvaButton;
class TolvaLabel;
class TolvaTextField;

/// "Create Availability": a name and a catchphrase, which follows the name
/// (as its catchphrase) until the user types one. "Create" asks the model
/// to create the structure; a failure is shown in red under the fields and
/// the card stays with what was typed.
class NewAvailabilityModal : public QWidget {
    Q_OBJECT

public:
    using Made = std::function<void(const Structure&)>;

    NewAvailabilityModal(CalendarModel& model, bool manual, Made made, QWidget* parent = nullptr);

    /// Types into the name field (as a keystroke would).
    void setName(const QString& name);
    /// Types into the catchphrase field.
    void setPhrase(const QString& phrase);
    QString name() const { return m_name; }
    QString phrase() const { return m_phrase; }
    bool phraseTyped() const { return m_phraseTyped; }
    bool creating() const { return m_creating; }
    std::optional<QString> failure() const { return m_failure; }
    bool canCreate() const;
    /// What "Create" and Return do.
    void create();

    TolvaTextField* nameField() const { return m_nameField; }
    TolvaTextField* phraseField() const { return m_phraseField; }
    TolvaButton* createButton() const { return m_create; }
    TolvaLabel* failureLabel() const { return m_failureLabel; }

private:
    void refresh();

    QPointer<CalendarModel> m_model;
    bool m_manual;
    Made m_made;
    QString m_name;
    QString m_phrase;
    bool m_phraseTyped = false;
    std::optional<QString> m_failure;
    bool m_creating = false;
    TolvaTextField* m_nameField;
    TolvaTextField* m_phraseField;
    TolvaLabel* m_failureLabel;
    TolvaButton* m_create;
};
