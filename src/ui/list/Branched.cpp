// Branched: leaves registered on rows, their paths and their strokes.
#include "ui/list/Branched.h"

#include "ui/list/ListKit.h"

#include <QHash>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

// The leaves' looks by row. Asking each row for named properties on every
// paint of a long list was slow (each name is looked for among the widget's
// own properties first); the rows are kept here until they are gone.
struct LeafLook {
    bool dashed = false;
    bool shown = true;
};

// One map serves every container. Its keys are row addresses, used for lookup and not dereferenced
// through the map, so an entry must go when its row does.
QHash<const QObject*, LeafLook>& leafLooks()
{
    static QHash<const QObject*, LeafLook> looks;
    return looks;
}

// Depth first in child order. A hidden or set-apart widget cuts off everything below it, while a
// registered row is still searched for leaves nested inside it.
void gather(const QWidget* container, const QWidget* widget, double origin, const QList<const QWidget*>& apart,
    QList<BranchLeaf>& into)
{
    const QHash<const QObject*, LeafLook>& looks = leafLooks();
    for (const QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        const auto* row = static_cast<const QWidget*>(child);
        if (row->isHidden() || apart.contains(row))
            continue;
        if (const auto found = looks.constFind(row); found != looks.cend()) {
            // Dividing by 2.0 keeps the half pixel: a row 25 high at y 50 has its middle at 62.5,
            // and an origin of 10 makes that 52.5.
            const QPointF middle = row->mapTo(container, QPointF(0, row->height() / 2.0));
            into.append({ middle.y() - origin, found->dashed, found->shown });
        }
        gather(container, row, origin, apart, into);
    }
}

} // namespace

void Branched::branchLeaf(QWidget* row, bool dashed, bool shown, bool leaf)
{
    QHash<const QObject*, LeafLook>& looks = leafLooks();
    if (!leaf) {
        looks.remove(row);
        return;
    }
    // Marking a known row again only replaces its look, without connecting a second handler.
    if (!looks.contains(row))
        QObject::connect(row, &QObject::destroyed, [row] { leafLooks().remove(row); });
    looks.insert(row, { dashed, shown });
}

QList<BranchLeaf> Branched::leaves(const QWidget* container, double origin, const QList<const QWidget*>& apart)
{
    QList<BranchLeaf> result;
    gather(container, container, origin, apart, result);
    return result;
}

QList<BranchPath> Branched::paths(QList<BranchLeaf> leaves)
{
    // Each path starts at the middle of the leaf before it, so the order must ascend; leaves at
    // equal heights keep the order they came in.
    std::stable_sort(leaves.begin(), leaves.end(), [](const BranchLeaf& a, const BranchLeaf& b) { return a.y < b.y; });
    QList<BranchPath> result;
    result.reserve(leaves.size());
    double previous = 0;
    for (const BranchLeaf& leaf : leaves) {
        const double y = leaf.y;
        // The elbow shrinks to fit the gap: leaves at 6 and 30 get radii 6 and 8. A leaf at the
        // same height as the one before gets 0 and no arc.
        const double r = std::min(elbow, y - previous);
        // The stretch of trunk above a leaf belongs to that leaf's path, so it is dashed or faint
        // along with it.
        QPainterPath path(QPointF(line, previous));
        path.lineTo(line, y - r);
        if (r > 0)
            path.arcTo(QRectF(line, y - 2 * r, 2 * r, 2 * r), 180, 90);
        path.lineTo(indent, y);
        result.append({ path, leaf.dashed, leaf.shown });
        previous = y;
    }
    return result;
}

void Branched::paint(QPainter& painter, const QList<BranchPath>& paths, bool dark, double top)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, top);
    painter.setBrush(Qt::NoBrush);
    for (const BranchPath& branch : paths) {
        QPen pen(listInk(dark, branch.shown ? 0.5 : 0.2), 1);
        // Dash lengths count in pen widths, so at width 1 this is 2 on and 2 off.
        if (branch.dashed)
            pen.setDashPattern({ 2, 2 });
        painter.setPen(pen);
        painter.drawPath(branch.path);
    }
    painter.restore();
}
