#pragma once

#include "app/sidebar/StructureRow.h"
#include "model/core/CalendarModel.h"
#include "ui/list/Branched.h"
#include "ui/list/ListMover.h"
#include "ui/style/Animator.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <unordered_map>

class HeadingRow;

/// The availabilities of the workspaces' resources at the end of the
/// sidebar's "Availability" section: for each workspace a heading with its
/// name (and a "+" for a new resource where the user may add one), then one
/// availability row per resource, marked as leaves of the section's branch
/// tree. Dragging a row reorders the workspace's resources; the new order is
/// sent only when it changed. Rows are kept by resource id.
class WorkspaceAvailability : public QWidget {
    Q_OBJECT

public:
    WorkspaceAvailability(CalendarModel& model, double rowHeight, double fontSize, bool editable,
        StructureRow::Open openStructure, QWidget* parent = nullptr);
    ~WorkspaceAvailability() override;

    /// The model fields the rows read.
    static CalendarModel::Changes observed();
    /// Reads the model again; a change of the picks only refreshes looks.
    void refresh(CalendarModel::Changes changes);

    /// The drag group of a workspace's rows: "r:" + its id.
    static QString group(const QString& workspaceId);
    HeadingRow* heading(const QString& workspaceId) const { return m_blocks.value(workspaceId).heading; }
    /// The availability row of a resource.
    StructureRow* row(const QString& resourceId) const { return m_rows.value(resourceId); }
    ListMover* mover(const QString& resourceId) const { return m_movers.value(resourceId); }
    ListDragState& drag() { return m_drag; }
    /// Whether any workspace has a resource row.
    bool hasRows() const { return !m_rows.isEmpty(); }
    /// A workspace's resources as drag items, in order.
    QList<ReorderItem> items(const QString& workspaceId) const;
    /// The rows' branch leaves, their middles where the rows are drawn now, in this view's coordinates.
    QList<BranchLeaf> leaves() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 120, int(m_height) }; }

Q_SIGNALS:
    /// The view's height changed.
    void heightChanged();
    /// Rows moved or their leaves changed look within the same height.
    void leavesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Block {
        HeadingRow* heading = nullptr;
        bool adds = false;
        QStringList resources;
    };

    void rebuild();
    void refreshLooks(CalendarModel::Changes changes);
    HeadingRow* makeHeading(const QString& workspaceId, bool adds);
    void layoutRows();
    void place();

    QPointer<CalendarModel> m_model;
    double m_rowHeight;
    double m_fontSize;
    bool m_editable;
    StructureRow::Open m_openStructure;
    ListDragState m_drag;
    QStringList m_order;
    QHash<QString, Block> m_blocks;
    QHash<QString, StructureRow*> m_rows;
    /// The rows by the id of the structure they show, and their leaves' looks
    /// (by the rows' widgets: a slot may hold a heading, which has none).
    QHash<QString, StructureRow*> m_byStructure;
    QHash<const QWidget*, BranchLeaf> m_leafLooks;
    /// The picks as the rows last read them.
    std::optional<QSet<QString>> m_picks;
    QHash<QString, ListMover*> m_movers;
    struct Slot {
        QWidget* widget = nullptr;
        double y = 0;
        double height = 0;
        double offset = 0;
        bool animated = true;
    };
    QList<Slot> m_slots;
    std::unordered_map<QWidget*, std::unique_ptr<Animator>> m_offsets;
    double m_height = 0;
};
