#pragma once

#include "base/RGB.h"
#include "ui/style/Animator.h"

#include <QWidget>

#include <optional>

/// A small tag: a short word in heavy capitals in a thin rounded outline,
/// tinted with an optional colour (none: the scheme's ink). Outlined solid or
/// dashed; with `hoverFill` it fills with its tint while the pointer rests on
/// it, at once, and fades back over Animation::ovFadeOut when it leaves. It
/// takes no clicks.
class Chip : public QWidget {
    Q_OBJECT

public:
    /// What a chip draws in one state.
    struct Colours {
        QColor text;
        QColor ground;
        QColor outline;
        bool dashed = false;
        friend bool operator==(const Colours&, const Colours&) = default;
    };
    /// The colour table: tint `color` (none for ink), `dark` scheme, `filled`
    /// (hovered with hoverFill), `dashed` outline.
    static Colours colours(const std::optional<RGB>& color, bool dark, bool filled, bool dashed);

    Chip(const QString& text, std::optional<RGB> color, bool dashed = false, double size = 9, bool hoverFill = false,
        QWidget* parent = nullptr);

    QString text() const { return m_text; }
    bool isHovered() const { return m_hover; }
    /// How far the fill has come in (0 outlined, 1 filled).
    double fill() const { return m_fill.value(); }
    QFont chipFont() const;
    /// 7 points at each side when dashed, else 3.
    double sidePadding() const { return m_dashed ? 7 : 3; }
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    std::optional<RGB> m_color;
    bool m_dashed;
    double m_size;
    bool m_hoverFill;
    bool m_hover = false;
    Animator m_fill;
};
