/*
 * Computes a mesh gradient on a small picture, enlarges it to device pixels and copies that to the
 * screen, with renderNow() running both steps. Ticks of the shared FrameClock drive it. follow()
 * is the one place that starts or stops them, from visibility and reduced motion, and it is called
 * again on show, hide, window events and a timed recheck. Both clock ids use 0 for "none", which
 * keeps follow() from subscribing or scheduling twice.
 */
#include "app/signin/SignInBackground.h"

#include "app/signin/SmoothEnlarge.h"

#include "ui/style/Motion.h"

#include <QEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

/// How often a backdrop held still by reduced motion asks again.
constexpr double reducedRecheck = 1.0;

} // namespace

const std::array<RGB, 16>& SignInBackground::points()
{
    // Four points to a row, top row first: index 6 sits at column 2 of row 1 (6 % 4 and 6 / 4).
    static const std::array<RGB, 16> values { RGB {}, RGB {}, RGB {}, RGB {}, RGB {}, RGB { 0.2347, 0.2061, 0.2061 },
        RGB { 0.9, 0.45, 0.45 }, RGB {}, RGB {}, RGB {}, RGB {}, RGB { 0.3808, 0.3808, 0.3808 }, RGB {},
        RGB { 0.1508, 0.2889, 0.0217 }, RGB {}, RGB {} };
    return values;
}

const mesh::Colors& SignInBackground::colors()
{
    static const mesh::Colors values = [] {
        mesh::Colors made {};
        // Three floats a point, so point 6 fills entries 18 to 20; paintTolvaMesh reads them in
        // this layout.
        for (std::size_t i = 0; i < points().size(); ++i) {
            made[i * 3] = mesh::linear(points()[i].r);
            made[i * 3 + 1] = mesh::linear(points()[i].g);
            made[i * 3 + 2] = mesh::linear(points()[i].b);
        }
        return made;
    }();
    return values;
}

SignInBackground::SignInBackground(QWidget* parent)
    : QWidget(parent)
    , m_start(FrameClock::shared().now())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

SignInBackground::~SignInBackground()
{
    // Both callbacks capture `this`, so neither may stay registered once the widget is gone.
    FrameClock& clock = FrameClock::shared();
    clock.unsubscribe(m_frame);
    clock.cancel(m_recheck);
}

void SignInBackground::render(QImage& picture, QSizeF size, double t, bool reduced)
{
    // Rounded up and at least one pixel: a width of 801 gives ceil(200.25) = 201, and an empty
    // widget still gets a 1 by 1 picture.
    const QSize small(
        std::max(1, int(std::ceil(size.width() * scale))), std::max(1, int(std::ceil(size.height() * scale))));
    if (picture.size() != small || picture.format() != QImage::Format_RGB32)
        picture = QImage(small, QImage::Format_RGB32);
    // A motion factor of 0 cancels both the drift of the points and the sideways wave, so under
    // reduced motion the picture is the same at any `t`.
    paintTolvaMesh(picture, size, float(t), reduced ? 0.0f : 1.0f, colors());
}

void SignInBackground::enlarge(const QImage& picture, QImage& shown, QSizeF size, double ratio)
{
    // Must stay the same formula as in paintEvent(), or the sizes would differ there and each
    // paint would render the mesh again.
    const QSize pixels(
        std::max(1, int(std::ceil(size.width() * ratio))), std::max(1, int(std::ceil(size.height() * ratio))));
    smoothEnlarge(picture, shown, pixels);
    // With the ratio set, drawImage() maps one picture pixel to one device pixel and does no
    // scaling of its own.
    shown.setDevicePixelRatio(ratio);
}

void SignInBackground::paintEvent(QPaintEvent*)
{
    // A picture of another size (the view resized since the last frame of the
    // mesh) would leave the rest of the view unpainted under an opaque paint.
    const double ratio = devicePixelRatioF();
    // For example, 101 points at a ratio of 1.5 need ceil(151.5) = 152 pixels.
    const QSize pixels(std::max(1, int(std::ceil(width() * ratio))), std::max(1, int(std::ceil(height() * ratio))));
    if (m_picture.isNull() || m_shown.isNull() || m_shown.devicePixelRatio() != ratio || m_shown.size() != pixels)
        renderNow();
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_shown);
}

void SignInBackground::renderNow()
{
    const double now = FrameClock::shared().now();
    m_shownTime = now - m_start;
    render(m_picture, QSizeF(size()), m_shownTime, Motion::reduced());
    enlarge(m_picture, m_shown, QSizeF(size()), devicePixelRatioF());
}

bool SignInBackground::canBeSeen() const
{
    if (!isVisible())
        return false;
    const QWidget* top = window();
    if (top->windowState().testFlag(Qt::WindowMinimized))
        return false;
    // A window without a native handle yet counts as seen; once it has one, its exposure decides.
    const QWindow* handle = top->windowHandle();
    return !handle || handle->isExposed();
}

void SignInBackground::follow()
{
    FrameClock& clock = FrameClock::shared();
    const bool run = canBeSeen() && !Motion::reduced();
    if (run && !m_frame) {
        // No recheck is needed while frames run, because frame() tests reduced motion itself on
        // each tick.
        clock.cancel(m_recheck);
        m_recheck = 0;
        m_frame = clock.subscribe([this](double now) { frame(now); });
    } else if (!run && m_frame) {
        clock.unsubscribe(m_frame);
        m_frame = 0;
    }
    // Nothing says when reduced motion is turned off again: ask now and then.
    if (!run && canBeSeen() && !m_recheck) {
        m_recheck = clock.schedule(reducedRecheck, [this] {
            // Cleared first, since follow() schedules the next recheck only when the id is 0. If
            // the widget is hidden by then, the chain ends and a later show or expose restarts it.
            m_recheck = 0;
            follow();
        });
    }
}

void SignInBackground::frame(double now)
{
    if (Motion::reduced() || !canBeSeen()) {
        follow();
        return;
    }
    // The small tolerance absorbs rounding: on a 60 Hz clock the second tick comes 1/30 s after
    // the last frame, and a hair less would otherwise push the frame to the third tick, giving 20
    // a second. A negative m_lastFrame lets the first frame through.
    if (m_lastFrame >= 0 && now - m_lastFrame < interval - 1e-6)
        return;
    m_lastFrame = now;
    renderNow();
    update();
}

void SignInBackground::watchWindow()
{
    // Being covered or uncovered reaches the window's handle; minimising its widget.
    QWidget* top = window();
    // The top-level widget can change between shows, so the filter moves with it. When this widget
    // is itself the window, no filter is installed.
    if (top != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = top;
        if (top != this)
            top->installEventFilter(this);
    }
    // Tracked apart from the widget, because a window can gain or replace its handle while the
    // widget stays the same.
    QWindow* handle = top->windowHandle();
    if (handle != m_watchedHandle) {
        if (m_watchedHandle)
            m_watchedHandle->removeEventFilter(this);
        m_watchedHandle = handle;
        if (handle)
            handle->installEventFilter(this);
    }
}

void SignInBackground::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchWindow();
    follow();
}

void SignInBackground::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    follow();
    // The enlarged picture holds the widget's every pixel (20 MB for a large
    // window at twice the density); the next paint makes it again.
    m_shown = QImage();
}

void SignInBackground::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    renderNow();
}

bool SignInBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched || watched == m_watchedHandle) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Expose:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
