#pragma once

#include <QImage>
#include <QWidget>

/// The sign-in card's ground: a rounded rectangle (radius 14) in the card
/// colour with a 1-point border inside its edge, softened by a 2.45-point blur
/// in the dark appearance, over a soft shadow 10 below. Painted once per
/// size and appearance into a cached image.
class ConnectCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 306;
    static constexpr int minimumHeight = 397;
    static constexpr double radius = 14;
    static constexpr double darkBlur = 2.45;
    static constexpr double shadowRadius = 5.825;
    static constexpr double shadowDown = 10;

    explicit ConnectCard(QWidget* parent = nullptr);

    /// Where the card itself lies (the rest is room for its shadow).
    QRect cardRect() const;
    /// The ground the paints draw from, painted again on the first paint
    /// after a change of size, scheme or density (null before).
    const QImage& groundImage() const { return m_ground; }
    /// The ground as drawn around the card: `margin()` on every side.
    static QImage paintGround(const QSize& size, bool dark, double pixelRatio);
    /// The room the blur and the shadow take beyond the card's edge.
    static int margin();

    /// Blurs a premultiplied image in place (three box passes, about Gaussian).
    static void blur(QImage& image, double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_ground;
    QSize m_groundSize;
    bool m_groundDark = false;
    double m_groundRatio = 0;
};
