#pragma once

#include "ui/controls/TolvaAbstractButton.h"
#include "ui/style/Animator.h"
#include "ui/style/TolvaPalette.h"

#include <optional>

/// The look of a push button; only its three colours differ.
enum class TolvaButtonKind { secondary, primary, destructive };

QString toString(TolvaButtonKind kind);
std::optional<TolvaButtonKind> tolvaButtonKindFromString(QStringView text);

/// The push button's look as values: its kind, the compact height (30 instead
/// of 32) and whether it stretches to the width it is offered.
struct TolvaButtonStyle {
    TolvaButtonKind kind = TolvaButtonKind::secondary;
    bool compact = false;
    bool fill = false;

    static constexpr double radius = 8;
    static constexpr double minWidth = 72;
    static constexpr double sideSpace = 10;
    double height() const { return compact ? 30 : 32; }

    QColor ground(const TolvaPalette& palette, bool lit) const;
    QColor title(const TolvaPalette& palette) const;

    friend bool operator==(const TolvaButtonStyle&, const TolvaButtonStyle&) = default;
};

/// The ground behind a pressed button's title: a rounded rectangle with a
/// black veil of 12 % at `pressed` 1 (the value may lie between, animating).
class PressedGround {
public:
    PressedGround() = delete;
    static void paint(QPainter& painter, const QRectF& frame, const QColor& ground, double pressed);
};

/// The standard push button. Hover lights its ground at once; a press lights,
/// darkens and shrinks it on the press and release springs. Disabled, it
/// shows its rest colour at half opacity and takes no press. Runs clicked()
/// as its action.
class TolvaButton : public TolvaAbstractButton {
    Q_OBJECT

public:
    explicit TolvaButton(const QString& title, TolvaButtonKind kind = TolvaButtonKind::secondary, bool compact = false,
        bool fill = false, QWidget* parent = nullptr);
    TolvaButton(const QString& title, const TolvaButtonStyle& style, QWidget* parent = nullptr);

    const TolvaButtonStyle& buttonStyle() const { return m_style; }
    void setButtonStyle(const TolvaButtonStyle& style);

    /// The current drawing values (tests and the gallery).
    double pressedAmount() const { return m_pressed.value(); }
    double litAmount() const { return m_lit.value(); }
    double drawnScale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void onStateChanged(State was) override;
    QPainterPath hitArea() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyPolicy();

    TolvaButtonStyle m_style;
    Animator m_pressed;
    Animator m_lit;
};
