#pragma once

#include <QRectF>
#include <QWidget>

#include <array>
#include <optional>

class QGraphicsOpacityEffect;

/// A container that fades the widget it holds (the calendar title) out where
/// it would run beneath the centred editing pills: an opacity mask of a
/// horizontal gradient, opaque 16 outside the pills' span and clear across
/// it. Both frames are taken in the top bar's coordinates.
class UnderPills : public QWidget {
    Q_OBJECT

public:
    static constexpr double soft = 16;

    struct Stop {
        double position;
        double opacity;
        friend bool operator==(const Stop&, const Stop&) = default;
    };

    explicit UnderPills(QWidget* parent = nullptr);

    /// The mask's stops over `own`, or none when the content shows whole.
    static std::optional<std::array<Stop, 4>> stops(const std::optional<QRectF>& pills, const QRectF& own);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    /// The pills' frame and this container's own frame, both in the bar's space.
    void setFrames(const std::optional<QRectF>& pills, const QRectF& own);
    bool masked() const { return m_effect != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();

    QWidget* m_content = nullptr;
    QGraphicsOpacityEffect* m_effect = nullptr;
    std::optional<QRectF> m_pills;
    QRectF m_own;
};
