#pragma once

#include "model/core/Tip.h"
#include "ui/style/Animator.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;

/// Where the window draws the model's hover tip: a layer over the window
/// content, above everything, that takes no clicks. It shows one
/// TooltipBubble, arrow up, centred under the tip's frame 18 points below its
/// bottom edge, fading in and out with an ease-out over Motion::t(0.4). With
/// nothing to draw it is hidden, so the window's repaints never pass through it.
class TipOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr double below = 18;

    TipOverlay(CalendarModel* model, QWidget* parent);

    /// The bubble's centre for a tip frame.
    static QPointF bubbleCenter(const QRectF& frame);

    /// The tip drawn now (kept while it fades out).
    std::optional<Tip> shown() const { return m_shown; }
    double opacity() const { return m_fade.value(); }
    /// Whether the model's tip is drawn or fading in (not on its way out).
    bool showing() const { return m_shown && m_fade.target() > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tipChanged();

    QPointer<CalendarModel> m_model;
    std::optional<Tip> m_shown;
    Animator m_fade;
};
