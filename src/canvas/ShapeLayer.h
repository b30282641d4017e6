#pragma once

#include "canvas/Layer.h"

#include <QList>

/// A layer that fills and strokes a path (in its coordinates) over its fill.
class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> make() { return std::shared_ptr<ShapeLayer>(new ShapeLayer); }

    const QPainterPath& path() const { return m_path; }
    void setPath(const QPainterPath& path);
    Qt::FillRule fillRule() const { return m_fillRule; }
    void setFillRule(Qt::FillRule rule);
    /// The colour inside the path; invalid: none.
    QColor pathFillColor() const { return m_pathFill; }
    void setPathFillColor(const QColor& colour);
    QColor strokeColor() const { return m_stroke; }
    void setStrokeColor(const QColor& colour);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    /// Dash and gap lengths in points; empty: a solid line.
    const QList<qreal>& lineDashPattern() const { return m_dashes; }
    void setLineDashPattern(const QList<qreal>& dashes, double phase = 0);

    void draw(QPainter& painter) const override;
    QRectF contentsBounds() const override;

protected:
    ShapeLayer() = default;

private:
    QPainterPath m_path;
    Qt::FillRule m_fillRule = Qt::WindingFill;
    QColor m_pathFill = Qt::black;
    QColor m_stroke;
    double m_lineWidth = 1;
    QList<qreal> m_dashes;
    double m_dashPhase = 0;
};
