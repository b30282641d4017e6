#pragma once

#include "base/RGB.h"
#include "ui/controls/TolvaAbstractButton.h"
#include "ui/style/Animator.h"

#include <QPointer>

#include <functional>
#include <optional>

#include "ui/controls/TooltipBubble.h"

/// A small text button: one line in the list-item face, cut at its end when
/// wider than `maxWidth`; inked with `color` (or the secondary list ink at
/// the palette's secondary opacity) and with the first header ink while the
/// pointer is over it, fading back when it leaves. With a tip, a bubble
/// points down at it while hovered.
class ChipButton : public TolvaAbstractButton {
    Q_OBJECT

public:
    ChipButton(const QString& text, std::optional<RGB> color, std::optional<double> maxWidth,
        std::optional<QString> tip, std::function<void()> action, QWidget* parent = nullptr);
    ~ChipButton() override;

    QString text() const { return m_text; }
    std::optional<RGB> color() const { return m_color; }
    std::optional<QString> tip() const { return m_tip; }
    /// The ink and opacity drawn now.
    QColor ink() const;
    double inkOpacity() const;
    /// The tip's bubble while it shows.
    TooltipBubble* bubble() const { return m_bubble; }

    QSize sizeHint() const override;

protected:
    void onStateChanged(State was) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void placeBubble();

    QString m_text;
    std::optional<RGB> m_color;
    std::optional<double> m_maxWidth;
    std::optional<QString> m_tip;
    Animator m_hover;
    QPointer<TooltipBubble> m_bubble;
};
