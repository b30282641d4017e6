#pragma once

#include "app/sidebar/SidebarRules.h"
#include "app/sidebar/StructureRow.h"
#include "model/calendars/CalendarEntry.h"
#include "model/core/CalendarModel.h"
#include "ui/list/Branched.h"
#include "ui/list/ListMover.h"
#include "ui/style/Animator.h"

#include "ui/controls/AccessibleControl.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class CalendarRow;
class HiddenFoldHeader;
class ListSubheading;
class RenameField;
class SectionHeading;
class WorkspaceAvailability;
class WorkspaceSections;

/// The sidebar's list of calendars and availabilities: the "Calendars"
/// section, the "Availability" section with one block per availability
/// calendar and, at its end, the workspaces' resource availabilities, then
/// one section per workspace, and the fold of calendars hidden from the
/// sidebar. It keeps no
/// data of its own: rows are kept by id and updated in place from the model,
/// and every click, menu choice, rename and drag becomes a model call.
class CalendarList : public QWidget {
    Q_OBJECT

public:
    explicit CalendarList(CalendarModel& model, double rowHeight = 34, double fontSize = 14,
        StructureRow::Open openStructure = {}, QWidget* parent = nullptr);
    ~CalendarList() override;

    double pitch() const { return m_rowHeight; }
    double subheadHeight() const { return m_fontSize + 9; }
    /// The model fields the list reads.
    static CalendarModel::Changes observed();

    /// The entry as the list titles it: "Divided" and "Whole" for the availability calendars.
    CalendarEntry shortName(const CalendarEntry& entry) const;
    /// The select steps of a calendar row.
    void selectCalendar(const QString& id);
    /// The select steps of an availability block's subheading.
    void selectBlock(const QString& id, bool command);
    void startRename(const CalendarEntry& entry);
    /// Ends the inline rename: with `commit`, a changed, non-blank name is sent.
    void finishRename(bool commit);
    std::optional<QString> renaming() const { return m_renaming; }
    /// Takes a structure dropped beyond its block when it lands in the other block.
    bool switchMode(const Structure& structure, const QString& from, double at);
    /// The availability blocks as drag items, in order.
    QList<ReorderItem> blocks() const;
    /// Writes the full calendar order for a reorder of shown calendars.
    void reorderCalendars(const QStringList& group);

    /// Reads the model again and updates the rows in place.
    void refresh();
    /// Updates what reads the `changes`: a change of which calendars are
    /// ticked or picked touches only the calendar rows and the block
    /// headings; any other change reads everything again.
    void refresh(CalendarModel::Changes changes);

    ListDragState& drag() { return m_drag; }
    CalendarRow* row(const QString& id) const { return m_rows.value(id); }
    CalendarRow* hiddenRow(const QString& id) const { return m_hiddenRows.value(id); }
    StructureRow* structureRow(const QString& id) const { return m_structureRows.value(id); }
    ListSubheading* subheading(const QString& id) const;
    HiddenFoldHeader* foldHeader() const { return m_foldHeader; }
    SectionHeading* availabilityHeading() const { return m_availabilityHeading; }
    WorkspaceAvailability* workspaceAvailability() const { return m_workspaceAvailability; }
    WorkspaceSections* workspaceSections() const { return m_workspaceSections; }
    ListMover* mover(QWidget* row) const { return m_movers.value(row); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 120, int(m_height) }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Block {
        ListSubheading* heading = nullptr;
        QStringList structures;
    };
    struct Slot {
        QWidget* widget = nullptr;
        double x = 0;
        double y = 0;
        double height = 0;
        double offset = 0;
        bool animated = true;
    };

    /// With `fresh` false (the groups were not read again), the rows keep
    /// their entries' menus and write rights.
    void refreshCalendars(const SidebarRules::Groups& groups, bool fresh);
    void refreshHeading(const CalendarEntry& entry, Block& block);
    void refreshBlocks(const SidebarRules::Groups& groups);
    void refreshHidden(const SidebarRules::Groups& groups);
    CalendarRow* makeRow(const QString& id, bool hidden);
    ListMover* moverFor(QWidget* row, ListMover::Setup setup);
    /// Computes every widget's slot, then moves the widgets.
    void layoutSlots();
    /// Moves the widgets to their slots plus their animated offsets.
    void place();
    void dragChanged();
    /// The Availability section's branch tree is drawn: an own or a resource availability is listed.
    bool treeOn() const;

    QPointer<CalendarModel> m_model;
    double m_rowHeight;
    double m_fontSize;
    StructureRow::Open m_openStructure;
    ListDragState m_drag;
    std::optional<QString> m_renaming;
    QString m_newName;
    QPointer<RenameField> m_renameField;

    SidebarRules::Groups m_groups;
    SectionHeading* m_calendarsHeading;
    SectionHeading* m_availabilityHeading;
    HiddenFoldHeader* m_foldHeader;
    WorkspaceAvailability* m_workspaceAvailability;
    WorkspaceSections* m_workspaceSections;
    QHash<QString, CalendarRow*> m_rows;
    QHash<QString, CalendarRow*> m_hiddenRows;
    QHash<QString, Block> m_blocks;
    QHash<QString, StructureRow*> m_structureRows;
    QHash<QWidget*, ListMover*> m_movers;
    QList<Slot> m_slots;
    std::unordered_map<QWidget*, std::unique_ptr<Animator>> m_offsets;
    bool m_branched = false;
    double m_treeTop = 0;
    /// The tree as last drawn, and what it was drawn from.
    struct Tree {
        QList<BranchLeaf> leaves;
        double top = 0;
        bool dark = false;
        qreal ratio = 1;
        QImage picture;
        QPointF at;
    };
    Tree m_tree;
    double m_height = 0;
};

/// The header of the fold of calendars hidden from the sidebar.
class HiddenFoldHeader : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    // A screen reader's button that folds and unfolds the hidden calendars.
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override { return tr("Hidden from sidebar"); }
    QAccessible::State accessibleState() const override;

    HiddenFoldHeader(double fontSize, std::function<void()> toggle, QWidget* parent = nullptr);
    void setFolded(bool folded);
    bool folded() const { return m_folded; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double m_fontSize;
    std::function<void()> m_toggle;
    bool m_folded = true;
};
