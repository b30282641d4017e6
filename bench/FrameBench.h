#pragma once

// A frame as the window system has it painted: a window shown (offscreen),
// and after a change only what the change marked dirty painted into the
// window's backing store, as the next update request does on screen.

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>

#include <utility>

namespace framebench {

/// Paints what is dirty in `window` now, as its next frame would.
inline void paintFrame(QWidget& window)
{
    QEvent request(QEvent::UpdateRequest);
    QApplication::sendEvent(&window, &request);
}

/// Counts the pixels painted under a window, or under every window without
/// one (each widget's painted rectangles).
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~PaintedArea() override { qApp->removeEventFilter(this); }
    /// The pixels painted since the last take, and starts again.
    qint64 take() { return std::exchange(m_pixels, 0); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (!m_window || static_cast<QWidget*>(watched)->window() == m_window)) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                m_pixels += qint64(rect.width()) * rect.height();
        }
        return false;
    }

private:
    QWidget* m_window;
    qint64 m_pixels = 0;
};

} // namespace framebench
