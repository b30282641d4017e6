#pragma once

#include "base/RGB.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QWidget>

class QPainter;

/// The outline the row of columns is clipped to: the row's rectangle, plus a
/// band standing on its top edge where the docked editor reaches up into the
/// top bar's row.
struct DockOverhang {
    double x = 0;
    double width = 0;
    double above = 0;

    /// The outline in `rect` (y down): the rectangle alone unless both the
    /// band's width and its height are above 0.
    QPainterPath path(const QRectF& rect) const;

    friend bool operator==(const DockOverhang&, const DockOverhang&) = default;
};

/// The ground under the calendar panel in the light scheme: a filled rounded
/// rectangle whose bottom trailing corner has a radius of its own, with a soft
/// shadow all round. The widget is larger than the panel by the shadow's
/// reach; `setPanel` places it. It never takes the pointer.
class PanelGround : public QWidget {
    Q_OBJECT

public:
    explicit PanelGround(QWidget* parent = nullptr);

    /// Applies the look; the outline and the shadow are rebuilt only when a
    /// radius changes (or, for the shadow, its opacity or blur).
    void set(double radius, double bottomTrailing, const RGB& fill, double shadow, double blur);
    /// Places the ground around the panel's frame (parent coordinates).
    void setPanel(const QRectF& panel);

    double radius() const { return m_radius; }
    double bottomTrailing() const { return m_bottomTrailing; }
    /// The outline in the panel's own coordinates.
    const QPainterPath& outline() const { return m_outline; }
    /// The blurred shadow the paints draw from, made on the first paint that
    /// needs it (null before).
    const QImage& shadowImage() const { return m_shadowImage; }

    /// A rounded rectangle, one radius for the bottom trailing corner and another
    /// for the three others (y down).
    static QPainterPath roundedPath(const QRectF& rect, double radius, double bottomTrailing);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double margin() const;
    void rebuildOutline();
    /// The edges and middle of the sliced shadow, ready to draw unscaled.
    struct Bands {
        QImage top;
        QImage bottom;
        QImage leading;
        QImage trailing;
        QColor middle;
    };
    static constexpr int bandLength = 64;
    static Bands cutBands(const QImage& image, double corner);
    static void drawBand(QPainter& painter, const QImage& band, const QRectF& target, bool vertical);
    void paintShadow(QPainter& painter, const QRegion& region);

    double m_radius = 0;
    double m_bottomTrailing = 0;
    RGB m_fill = RGB::white();
    double m_shadow = 0;
    double m_blur = 0;
    QSizeF m_panelSize;
    QPainterPath m_outline;
    QImage m_shadowImage;
    Bands m_bands;
};
