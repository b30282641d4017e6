#pragma once

#include "model/workspaces/WorkspaceStore.h"
#include "net/Connection.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class CalendarModel;
class QWidget;

/// Shows the creation form the workspace store's `flow` asks for, in the
/// window's modal: "Create Workspace" for a new workspace, "Create Resource"
/// (with the asked-for workspace chosen) for a new resource. It acts on every
/// change of the flow, not on the value it finds when made; a flow that goes
/// away leaves the form up (the form closes only through its own Cancel,
/// Escape, a click beside it or its create).
///
/// Each form gets a finishing action of its own. It takes down its own form
/// only: when a later flow or a question took the modal's place meanwhile (a
/// create answering late), that one stays up, and a question keeps waiting
/// for its answer. It clears the flow when the flow is still the one it was
/// made for and no newer form stands for it.
///
/// A change of connection finishes the form that is up, so nothing typed for
/// one server is created on another.
class WorkspaceFlows : public QObject {
    Q_OBJECT

public:
    using Flow = WorkspaceStore::Flow;

    WorkspaceFlows(CalendarModel& model, QObject* parent = nullptr);

    /// The form this shows, while it is the modal's content.
    QWidget* form() const;
    /// Shows the form for `flow` (what a change of the flow does).
    void present(const Flow& flow);
    /// The finishing action of `form`, shown for `flow`.
    std::function<void()> finishing(const Flow& flow, QWidget* form);

private:
    void flowChanged();
    void connectionChanged();

    QPointer<CalendarModel> m_model;
    std::optional<Flow> m_seen;
    QPointer<QWidget> m_form;
    std::function<void()> m_finish;
    std::optional<Connection> m_connection;
};

/// Attaches the observer of the store's flow to the window's root content:
/// it lives as long as `content`. Applied once.
WorkspaceFlows* workspaceFlows(QWidget* content, CalendarModel& model);
