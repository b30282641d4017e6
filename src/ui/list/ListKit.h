#pragma once

// The small pieces every list of the sidebar and the panels shares: the
// coloured checkbox, the "+" button, the press springs and flash, the name
// style, the Ctrl-click test and the trailing fade of a long name.

#include "base/RGB.h"
#include "ui/style/Animator.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QEvent;
class QInputEvent;
class QMouseEvent;
class QPainter;

/// A widget's scheme (dark or light), looked up once. Finding it walks up
/// the widget's ancestors, too slow for rows painted by the hundred; a change
/// of scheme reaches a widget as a palette change, which the widget passes to
/// `heard` along with its other events.
class KnownScheme {
public:
    bool isDark(const QWidget* widget) const;
    void heard(const QEvent* event);

private:
    mutable std::optional<bool> m_dark;
};

/// The primary label colour of the scheme at `opacity`.
QColor listInk(bool dark, double opacity = 1.0);

/// The coloured box at the start of a row; draws only, callers take the clicks.
class ListCheckbox {
public:
    ListCheckbox() = delete;

    /// The outline's dash (points drawn, points left out) of an empty dashed box.
    static constexpr double dash = 2;
    static constexpr double outlineWidth = 1.5;
    static constexpr double tickShare = 0.65;

    /// Draws the box in `box` (a size × size square).
    static void paint(QPainter& painter, const QRectF& box, bool on, const RGB& rgb, bool dashed = false,
        const QColor& tick = Qt::white);
};

/// The tinted ground of a row: a filled rounded rectangle, drawn once per
/// look and place within a device pixel, then copied.
class ListGround {
public:
    ListGround() = delete;

    static void paint(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
};

/// The press feedback of a list item or row: a scale that springs to the
/// pressed size and back. Views read value() when they paint, or attach it to
/// a widget, which it then scales with a ViewEffect.
class PressSpring {
public:
    explicit PressSpring(bool row = false)
        : m_row(row)
    {
    }

    /// The scale while pressed: the row or list-item scale (1 under reduced motion).
    static double pressedScale(bool row);

    void setPressed(bool pressed, std::function<void()> onFrame);
    double value() const { return m_scale.value(); }
    bool row() const { return m_row; }

    /// Scales `widget` by this spring from now on.
    void attach(QWidget* widget);

private:
    bool m_row;
    Animator m_scale { 1 };
    QPointer<QWidget> m_widget;
};

/// The short flash of a row that reacts to a click rather than being a button.
class Press {
public:
    Press() = delete;

    static constexpr double seconds = 0.1;

    /// Sets the flag at once and clears it `seconds` later on the frame clock;
    /// nothing cancels an earlier reset. Does nothing more once `owner` is gone.
    static void click(QObject* owner, std::function<void(bool)> flag);
};

/// The name style of a row: the system font at `size`, at full or half strength.
struct ListName {
    static QFont font(double size);
    static double opacity(bool on) { return on ? 1.0 : 0.5; }
};

/// Whether the click being handled holds the command key (Ctrl): the event's
/// modifiers, or the keyboard's when there is no event.
bool commandClick(const QInputEvent* event = nullptr);

/// A name on one line that fades out over its last 14 points instead of ending
/// in an ellipsis.
class FadeTruncated {
public:
    FadeTruncated() = delete;

    static constexpr double fade = 14;

    /// Whether a text of `textWidth` in a box of `boxWidth` runs into the fade.
    static bool fades(double textWidth, double boxWidth) { return textWidth > boxWidth - fade; }
    /// Draws `text` from the leading edge of `box`, vertically centred, clipped to the box.
    static void paint(
        QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color);
};

/// A painted target tinted while the pointer is over it that acts on a left
/// click released inside it (`clicked`).
class ListHoverTarget : public QWidget {
    Q_OBJECT

public:
    bool hovered() const { return m_hover; }

protected:
    explicit ListHoverTarget(QWidget* parent = nullptr);

    virtual void clicked(const QMouseEvent* event) = 0;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_hover = false;
};

/// The "+" beside a section heading: a `size` square glyph answering clicks in
/// a square 4 points larger on every side.
class ListAddButton : public QWidget {
    Q_OBJECT

public:
    explicit ListAddButton(double size, const QString& help = QStringLiteral("New availability"),
        std::function<void()> action = {}, QWidget* parent = nullptr);

    double glyphSize() const { return m_size - 2; }
    bool hovered() const { return m_hover; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double m_size;
    std::function<void()> m_action;
    bool m_hover = false;
    bool m_down = false;
    PressSpring m_press;
};
