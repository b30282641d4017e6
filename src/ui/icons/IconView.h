#pragma once

#include "ui/icons/Icon.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

/// An icon filled (non-zero winding) in a size × size square centred in the
/// widget. It sets no colour of its own: the caller's colour, else the
/// widget's foreground (window text) colour.
class IconView : public QWidget {
    Q_OBJECT

public:
    explicit IconView(const Icon& icon, double size = 20, QWidget* parent = nullptr);

    const Icon& icon() const { return m_icon; }
    void setIcon(const Icon& icon);
    double iconSize() const { return m_size; }
    void setIconSize(double size);
    void setColor(std::optional<QColor> color);

    QSize sizeHint() const override;

    /// Fills `icon` fitted into `frame`; for views that draw icons themselves.
    static void paint(QPainter& painter, const Icon& icon, const QRectF& frame, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    double m_size;
    std::optional<QColor> m_color;
};

/// An icon stroked with round caps and joins; `width` is in view-box units,
/// so the line scales with the icon (width × size / box points).
class LineIconView : public QWidget {
    Q_OBJECT

public:
    LineIconView(const Icon& icon, double size, double width, QWidget* parent = nullptr);

    void setColor(std::optional<QColor> color);
    QSize sizeHint() const override;

    /// The pen width in device-independent pixels.
    static double lineWidth(const Icon& icon, double size, double width) { return width * size / icon.box; }
    static void paint(QPainter& painter, const Icon& icon, const QRectF& frame, double width, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    double m_size;
    double m_width;
    std::optional<QColor> m_color;
};
