#pragma once

#include "records/Workspace.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class CalendarModel;
class QMenu;
class RenameField;
class SectionHeading;
class SidebarIconButton;

/// The heading of a workspace's section in the sidebar: the workspace's name
/// after a people symbol, a tag naming the user's role, a gear that opens the
/// workspace's settings (while the pointer is over the heading, or while that
/// page is open), and a context menu of the workspace's actions. "Rename"
/// turns the name into a field in place. The heading changes nothing itself:
/// every action is a model or store call.
class WorkspaceHeading : public QWidget {
    Q_OBJECT

public:
    /// The menu's entries.
    enum class Item {
        setup,
        rename,
        copyInviteLink,
        members,
        toggleShown,
        separator,
        newResource,
        newWorkspace,
        deleteWorkspace,
    };
    struct Entry {
        Item item;
        QString title;

        friend bool operator==(const Entry&, const Entry&) = default;
    };
    /// The menu, in order, for the heading's editing flag, the user's rights on
    /// the workspace and whether all its resources' availabilities are hidden.
    static QList<Entry> menuEntries(bool editable, bool canEdit, bool isOwner, bool allHidden);

    /// The toast a copied invite link shows.
    static QString copiedToast();

    WorkspaceHeading(
        CalendarModel& model, const Workspace& workspace, double size, bool editable, QWidget* parent = nullptr);

    void setWorkspace(const Workspace& workspace);
    const Workspace& workspace() const { return m_workspace; }
    /// Re-reads whether the workspace's settings page is open.
    void refresh();

    /// Every resource's availability is hidden (and there is at least one).
    bool allHidden() const;
    /// Fills the context menu from the current state.
    void fillMenu(QMenu* menu);
    /// Runs a menu entry's action.
    void choose(Item item);

    /// Shows the rename field with the current name.
    void beginRename();
    /// Ends renaming and sends a changed name; does nothing once renaming has ended.
    void finish();
    /// Ends renaming and keeps the name.
    void cancelRename();
    bool renaming() const { return m_renaming; }
    RenameField* renameField() const { return m_field; }

    /// Asks whether and how to delete the workspace, then deletes it.
    void askDelete();

    bool gearShown() const;
    SidebarIconButton* gear() const { return m_gear; }
    SectionHeading* label() const { return m_label; }
    /// The role tag's frame; empty without a role.
    QRectF roleTag() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static QCoro::Task<void> copyInviteLink(QPointer<CalendarModel> model, QString workspaceId);
    static QCoro::Task<void> askingDelete(QPointer<CalendarModel> model, QString workspaceId, QString name);
    QFont tagFont() const;
    double labelHeight() const;
    void place();

    QPointer<CalendarModel> m_model;
    Workspace m_workspace;
    double m_size;
    bool m_editable;
    bool m_hover = false;
    bool m_renaming = false;
    bool m_editingThis = false;
    SectionHeading* m_label;
    SidebarIconButton* m_gear = nullptr;
    QPointer<RenameField> m_field;
};
