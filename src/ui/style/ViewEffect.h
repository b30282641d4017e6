#pragma once

#include <QGraphicsEffect>
#include <QImage>

/// Draws a widget moved sideways, scaled about its centre, faded and
/// brightened, without moving it in its layout or changing where it takes
/// clicks. At rest (no offset, scale 1, opaque, no veil) it draws the widget
/// untouched.
class ViewEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit ViewEffect(QObject* parent = nullptr);

    double dx() const { return m_dx; }
    void setDx(double dx);
    double scale() const { return m_scale; }
    void setScale(double scale);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    /// A white veil of this opacity over the drawn pixels (brightening).
    double veil() const { return m_veil; }
    void setVeil(double veil);
    /// How far the drawn pixels lose their colour: 0 keeps it, 1 leaves only
    /// their lightness (a switched-off item's look).
    double grey() const { return m_grey; }
    void setGrey(double grey);
    /// `image` with its colour taken away by `amount` (0...1), alpha kept.
    static QImage greyed(const QImage& image, double amount);

    /// The effect on `widget`, installed on first use.
    static ViewEffect* on(QWidget* widget);

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    void changed();

    double m_dx = 0;
    double m_scale = 1;
    double m_opacity = 1;
    double m_veil = 0;
    double m_grey = 0;
};
