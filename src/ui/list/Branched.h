#pragma once

// Branch lines: a thin trunk down the left of a group that turns, with a
// rounded elbow, into a short branch at the middle of each child row.

#include <QList>
#include <QPainterPath>
#include <QRectF>

class QPainter;
class QWidget;

/// One child row as the lines see it: its vertical middle in the container and its look.
struct BranchLeaf {
    double y = 0;
    bool dashed = false;
    bool shown = true;

    friend bool operator==(const BranchLeaf&, const BranchLeaf&) = default;
};

/// One stroked path of the tree and its look.
struct BranchPath {
    QPainterPath path;
    bool dashed = false;
    bool shown = true;
};

/// Draws the tree over a container from the leaves its descendant rows
/// register. Rows mark themselves with `branchLeaf`; the container asks for
/// the leaves below it and paints the paths of their middles.
class Branched {
public:
    Branched() = delete;

    /// The x of the trunk.
    static constexpr double line = 13.5;
    /// The leading inset of the content, where each branch ends.
    static constexpr double indent = 21;
    static constexpr double elbow = 8;

    /// Marks `row` as a leaf (or, with `leaf` false, no longer one).
    static void branchLeaf(QWidget* row, bool dashed, bool shown, bool leaf = true);
    /// The visible leaves below `container`, their middles in its coordinates
    /// (shifted by `origin`); the widgets of `apart` and what lies below them are passed over.
    static QList<BranchLeaf> leaves(
        const QWidget* container, double origin = 0, const QList<const QWidget*>& apart = {});
    /// The paths of the leaves, by ascending middle.
    static QList<BranchPath> paths(QList<BranchLeaf> leaves);
    /// Strokes the paths, shifted down by `top`.
    static void paint(QPainter& painter, const QList<BranchPath>& paths, bool dark, double top = 0);
};
