#pragma once

#include "app/signin/TolvaMesh.h"
#include "base/RGB.h"
#include "ui/style/FrameClock.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <array>

/// The animated backdrop behind the sign-in and connection screens: the mesh
/// gradient of `tolvaMesh` drawn at a quarter of the widget's size and
/// enlarged smoothly to its pixels once per frame. It animates at most 30 times a second, and not at all while its
/// window cannot be seen (hidden, minimised, not exposed) or under reduced motion; its clock keeps running, so the
/// picture jumps on when it resumes. It takes no clicks.
class SignInBackground : public QWidget {
    Q_OBJECT

public:
    /// The share of the widget's size the mesh is computed at.
    static constexpr double scale = 0.25;
    /// The shortest time between two frames.
    static constexpr double interval = 1.0 / 30.0;

    /// The 16 colours of the mesh, in sRGB.
    static const std::array<RGB, 16>& points();
    /// Their components in linear light, computed once.
    static const mesh::Colors& colors();

    explicit SignInBackground(QWidget* parent = nullptr);
    ~SignInBackground() override;

    /// Whether frames are being made.
    bool animating() const { return m_frame != 0; }
    /// The animation time of the picture shown, in seconds.
    double shownTime() const { return m_shownTime; }
    /// The current picture at its small size.
    const QImage& picture() const { return m_picture; }
    /// That picture enlarged to the widget's pixels; null while hidden.
    const QImage& shownPixels() const { return m_shown; }

    /// Draws the mesh for `size` points at `t` seconds into `picture` (a quarter of the size).
    static void render(QImage& picture, QSizeF size, double t, bool reduced);
    /// Enlarges `picture` to the pixels of `size` points at `ratio` into `shown`, which paints unscaled.
    static void enlarge(const QImage& picture, QImage& shown, QSizeF size, double ratio);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canBeSeen() const;
    void follow();
    void frame(double now);
    void renderNow();
    void watchWindow();

    double m_start = 0;
    double m_shownTime = -1;
    double m_lastFrame = -1;
    FrameClock::Id m_frame = 0;
    FrameClock::Id m_recheck = 0;
    QImage m_picture;
    QImage m_shown; // m_picture at the widget's pixels
    QPointer<QWidget> m_watched;
    QPointer<QWindow> m_watchedHandle;
};
