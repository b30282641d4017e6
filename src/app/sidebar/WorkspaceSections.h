#pragma once

#include "model/core/CalendarModel.h"
#include "ui/list/Branched.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class BookingsRow;
class HeadingRow;
class WorkspaceHeading;

/// The sidebar's sections of the user's workspaces, in the store's order:
/// each workspace's heading and, under a "Bookings" heading, one row per
/// resource whose bookings the user may see, on a tree of branch lines. Rows
/// are kept by id and updated in place; a change of the picks only repaints
/// what it changed.
class WorkspaceSections : public QWidget {
    Q_OBJECT

public:
    WorkspaceSections(
        CalendarModel& model, double rowHeight, double fontSize, bool editable, QWidget* parent = nullptr);
    ~WorkspaceSections() override;

    /// The model fields the sections read.
    static CalendarModel::Changes observed();
    /// Reads the model again; a change of the picks only refreshes looks.
    void refresh(CalendarModel::Changes changes);

    WorkspaceHeading* heading(const QString& workspaceId) const;
    HeadingRow* bookingsHeading(const QString& workspaceId) const;
    BookingsRow* row(const QString& resourceId) const { return m_rows.value(resourceId); }
    /// The tree's leaves of one workspace's bookings group, from the group's top.
    QList<BranchLeaf> leaves(const QString& workspaceId) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 120, int(m_height) }; }

Q_SIGNALS:
    /// The sections' height changed.
    void heightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Block {
        WorkspaceHeading* heading = nullptr;
        HeadingRow* bookings = nullptr;
        /// The resources whose bookings are listed, in order.
        QStringList listed;
        /// Where the bookings group starts, and its rows' leaves.
        double groupTop = 0;
        QList<BranchLeaf> leaves;
    };

    void rebuild();
    void refreshLooks();
    void lookOf(BookingsRow* row, const std::optional<QSet<QString>>& picks) const;
    void layoutBlocks();

    QPointer<CalendarModel> m_model;
    double m_rowHeight;
    double m_fontSize;
    bool m_editable;
    QStringList m_order;
    QHash<QString, Block> m_blocks;
    QHash<QString, BookingsRow*> m_rows;
    /// The picks as the rows last read them.
    std::optional<QSet<QString>> m_picks;
    double m_height = 0;
};
