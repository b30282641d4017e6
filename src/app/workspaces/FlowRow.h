#pragma once

#include "ui/controls/FlowLayout.h"

#include <QList>
#include <QSizeF>

#include <optional>

namespace workspaces {

/// The wrapping row of the permission checkboxes: children left to right at
/// their ideal sizes, `spacing` apart, a new line 4 below the tallest child
/// of the line before whenever the next child would end strictly beyond the
/// width. A child that ends exactly at the width stays; a child wider than
/// the width that starts a line stays there and overflows, never shrunk.
/// Children of a line share its top edge. Nothing is cached: each request
/// measures the children again. (The item list is the flow layout's; only
/// the rules differ.)
class FlowRow : public FlowLayout {
    Q_OBJECT

public:
    static constexpr double defaultSpacing = 8;
    static constexpr double lineGap = 4;

    struct Line {
        QList<int> items; ///< child indexes, left to right
        QList<double> xs; ///< each child's left edge
        double y = 0; ///< the line's top edge
        double width = 0; ///< first child's left edge to last child's right edge
        double height = 0; ///< the tallest child's
        friend bool operator==(const Line&, const Line&) = default;
    };

    explicit FlowRow(double spacing = defaultSpacing, QWidget* parent = nullptr);

    /// The lines of children of ideal `sizes` in the width `width`.
    static QList<Line> arrange(double width, const QList<QSizeF>& sizes, double spacing = defaultSpacing);
    /// The size the row takes for a proposed width (none: unbounded): the
    /// proposed width itself when there is one, else the widest line; the
    /// height down to the last line's bottom; 0 × 0 without children.
    static QSizeF fitting(std::optional<double> width, const QList<QSizeF>& sizes, double spacing = defaultSpacing);

    double rowSpacing() const { return flowSpacing(); }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    /// The shown children's ideal sizes and their item indexes.
    QList<QSizeF> shownSizes(QList<int>* indexes = nullptr) const;
};

} // namespace workspaces
