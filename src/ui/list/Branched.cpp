// Branched: leaves registered on rows, their paths and their strokes.
#include "ui/list/Branched.h"

#include "ui/list/ListPieces.h"

#include <QPainter>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

constexpr const char* leafKey = "tolvaBranchLeaf";
constexpr const char* dashedKey = "tolvaBranchDashed";
constexpr const char* shownKey = "tolvaBranchShown";

void gather(const QWidget* container, const QWidget* widget, double origin, QList<BranchLeaf>& into)
{
    for (const QObject* child : widget->children()) {
        const auto* row = qobject_cast<const QWidget*>(child);
        if (!row || row->isHidden())
            continue;
        if (row->property(leafKey).toBool()) {
            const QPointF middle = row->mapTo(container, QPointF(0, row->height() / 2.0));
            into.append({ middle.y() - origin, row->property(dashedKey).toBool(), row->property(shownKey).toBool() });
        }
        gather(container, row, origin, into);
    }
}

} // namespace

void Branched::branchLeaf(QWidget* row, bool dashed, bool shown, bool leaf)
{
    row->setProperty(leafKey, leaf);
    row->setProperty(dashedKey, dashed);
    row->setProperty(shownKey, shown);
}

QList<BranchLeaf> Branched::leaves(const QWidget* container, double origin)
{
    QList<BranchLeaf> result;
    gather(container, container, origin, result);
    return result;
}

QList<BranchPath> Branched::paths(QList<BranchLeaf> leaves)
{
    std::stable_sort(leaves.begin(), leaves.end(), [](const BranchLeaf& a, const BranchLeaf& b) { return a.y < b.y; });
    QList<BranchPath> result;
    result.reserve(leaves.size());
    double previous = 0;
    for (const BranchLeaf& leaf : leaves) {
        const double y = leaf.y;
        const double r = std::min(elbow, y - previous);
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
        if (branch.dashed)
            pen.setDashPattern({ 2, 2 });
        painter.setPen(pen);
        painter.drawPath(branch.path);
    }
    painter.restore();
}
