#pragma once

#include <QAbstractScrollArea>

#include <optional>
#include <utility>

class QPainter;

/// The drop-down list of a typed when field: rows of one height in a
/// scrolling list that never takes the focus from the field that owns it.
/// Only the rows in view are painted, the hovered row and the marked one on
/// a tinted ground; a left click picks a row. A list says how many rows it
/// has, which is marked, what a row shows and what a pick does.
class DropRowList : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int rowHeight = 26;
    static constexpr int pad = 4;

    std::optional<qsizetype> hoveredRow() const { return m_hovered; }
    /// The rows painted by the last paint (the ones in view).
    std::pair<qsizetype, qsizetype> paintedRows() const { return m_painted; }
    /// The row at a point of the viewport.
    std::optional<qsizetype> rowAt(const QPoint& point) const;
    /// The vertical position of a row's top in the viewport.
    int rowTop(qsizetype row) const;

protected:
    explicit DropRowList(QWidget* parent);

    virtual qsizetype rowCount() const = 0;
    virtual bool isMarked(qsizetype row) const = 0;
    /// Paints the rows [first, last) over their grounds; `rowRect` places each.
    virtual void paintRows(QPainter& painter, qsizetype first, qsizetype last) = 0;
    virtual void pickRow(qsizetype row) = 0;

    QRect rowRect(qsizetype row) const;
    /// The scroll range for the rows as they are now.
    void updateRange();
    void clearHover() { m_hovered.reset(); }

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<qsizetype> m_hovered;
    std::pair<qsizetype, qsizetype> m_painted { 0, 0 };
};
