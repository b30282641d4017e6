#pragma once

#include "app/chrome/FaceCache.h"
#include "ui/style/FrameClock.h"

#include <QWidget>

/// The bold cloud shown while a refresh or a request touching Google runs. It
/// pulses between full and quarter opacity (0.6 s each way, ease-in-out, for
/// ever), also under reduced motion; its ticking stops while it is hidden, and
/// every showing starts the pulse from full opacity.
class RefreshCloud : public QWidget {
    Q_OBJECT

public:
    static constexpr double size = 20;
    static constexpr double half = 0.6;

    explicit RefreshCloud(QWidget* parent = nullptr);
    ~RefreshCloud() override;

    /// The pulse's opacity `elapsed` seconds after it started.
    static double pulse(double elapsed);
    double opacity() const { return m_opacity; }
    bool isTicking() const { return m_tick != 0; }

    QSize sizeHint() const override { return { int(size), int(size) }; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void stop();

    FrameClock::Id m_tick = 0;
    double m_start = 0;
    double m_opacity = 1;
    FaceCache m_face;
};
