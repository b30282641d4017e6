#pragma once

#include "ui/controls/TolvaOptionsDropdown.h"

#include "app/workspaces/CreateModal.h"

#include <functional>
#include <optional>

class CalendarModel;
class TolvaTextField;

/// "Create Resource": the workspace it goes into (those the user may edit
/// are offered), its name, the name its events carry (the resource's own
/// name unless one is typed) and a colour. "Create" (and Return) asks the
/// model to create it; on success the form is finished with `done` and the
/// new resource's settings page opens. A failure is shown by the window (the
/// model's error) and the form stays with what was typed.
///
/// The workspace is chosen once, when the form is made: the one given, else
/// the first the user may edit. Create is off while a request is on its way,
/// without a loaded workspace chosen, or without a name.
class NewResourceModal : public CreateModal {
    Q_OBJECT

public:
    NewResourceModal(CalendarModel& model, const std::optional<QString>& workspaceId, std::function<void()> done,
        QWidget* parent = nullptr);

    /// The editable workspaces as the drop-down offers them, in the store's order.
    static QList<TolvaOptionsDropdown::Option> options(CalendarModel& model);

    QString workspace() const { return m_workspace; }
    /// Chooses a workspace, as a pick in the drop-down would.
    void setWorkspace(const QString& id);
    void setEventName(const QString& eventName);
    QString eventName() const { return m_eventName; }
    bool canCreate() const override;
    void create() override;

    TolvaOptionsDropdown* workspaces() const { return m_workspaces; }
    TolvaTextField* eventNameField() const { return m_eventNameField; }

private:
    void refreshRows() override;

    QString m_workspace;
    QString m_eventName;
    TolvaOptionsDropdown* m_workspaces;
    TolvaTextField* m_eventNameField;
};
