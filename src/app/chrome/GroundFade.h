#pragma once

#include <QColor>
#include <QGradientStops>
#include <QWidget>

/// The chrome ground under the sidebar's mini month and foot, drawn through
/// a vertical fade: the ground's colour (clear while the chrome is clear) at
/// each stop's opacity, from the top (0) to the bottom (1). It takes no clicks.
class GroundFade : public QWidget {
    Q_OBJECT

public:
    explicit GroundFade(QWidget* parent = nullptr);

    void setDark(bool dark);
    /// Stops of opacity (the colour's alpha is ignored), top to bottom.
    void setStops(const QGradientStops& stops);
    /// The ground's colour now.
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_dark = false;
    QGradientStops m_stops;
};
