#pragma once

#include "app/window/WindowButtonLayout.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class QWindow;
class WindowButton;
class WindowCornerMask;

/// The main window's own chrome: a frameless window with the desktop's window
/// buttons (which, on which side, in which order: `TitleBarSettings`) in a
/// 46-pixel title row, a band along the edges that
/// resizes it, and rounded corners where a compositor can show them
/// (Wayland; X11 when a compositing manager owns `_NET_WM_CM_S<n>`). There the
/// window is translucent and a top-most widget, transparent for the mouse,
/// erases what lies outside the rounded outline and draws the rim on dark
/// grounds. Without a compositor, maximised or in full screen the corners are
/// square. It tells the layout the radius through `WindowCorner`.
class WindowChrome : public QObject {
    Q_OBJECT

public:
    /// The buttons' size (their places follow the desktop's layout) and the
    /// width of the resize band.
    static constexpr int buttonSize = WindowButtonLayout::size;
    static constexpr int resizeBand = 5;
    /// The rim on dark grounds: 1 pixel of white at this alpha.
    static constexpr double rimAlpha = 0.24;

    static WindowChrome& shared();

    /// Configures the window once (frameless, translucent with a compositor,
    /// the buttons, the corner mask, the appearance override, the minimum
    /// size); a later call of the same window only places the buttons again.
    void attach(QWidget* window);
    /// Places the buttons by the desktop's layout (those it lacks hidden) and
    /// the corner mask; nothing in full screen.
    void place(QWidget* window);
    /// Applies the corner radius and the rim for the window's state.
    void round(QWidget* window);
    /// Rounds and places every attached window now, and places them again on
    /// the next turn and 0.15 s later.
    void placeAll();

    bool lightsHidden() const { return m_lightsHidden; }
    /// Hides or shows the buttons of every window.
    void setLightsHidden(bool hidden);

    /// The rounded-corners setting: first read from the profile's
    /// "extraRoundedCorners", then set by the model's setting.
    static bool extraRounded();
    static void setExtraRounded(bool on);
    /// Whether a compositor shows translucent windows; tests may decide it.
    static bool compositor();
    static void setCompositorOverride(std::optional<bool> present);

    // The rules, as plain functions.
    /// The radius of a window: 0 without a compositor, maximised or full screen;
    /// else 17 with extra-rounded corners and 10 without.
    static double radiusFor(bool extraRounded, bool square, bool compositor);
    /// The rim's width: 1 on a dark ground with extra-rounded, rounded corners.
    static int rimFor(bool extraRounded, double radius, bool darkGround);
    /// The stored rounded-corners value: a boolean as it is, anything else true.
    static bool extraRoundedFrom(const QVariant& stored);
    /// The "OVAppearance" override: "dark" gives dark, any other text light,
    /// none leaves the window following the application.
    static std::optional<bool> appearanceFrom(const std::optional<QString>& stored);
    /// The y of a button of the given height in the title row (halves round up).
    static int buttonY(int height);

    /// The window's buttons (close, minimise, zoom, shown or not) and corner
    /// mask, once attached.
    QList<WindowButton*> buttons(QWidget* window) const;
    WindowCornerMask* cornerMask(QWidget* window) const;

    /// Forgets every window and the settings read (tests).
    static void resetForTesting();

Q_SIGNALS:
    /// A resize by hand began from the edge band.
    void resizeByHandStarted(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowChrome() = default;
    struct Attached {
        QPointer<QWidget> window;
        QList<QPointer<WindowButton>> buttons;
        QPointer<WindowCornerMask> mask;
    };
    Attached* find(const QWidget* window);
    const Attached* find(const QWidget* window) const;
    bool square(const QWidget* window) const;
    Qt::Edges edgesAt(const QWidget* window, const QPointF& point) const;

    QList<Attached> m_windows;
    bool m_lightsHidden = false;
};

/// One of the window's buttons in the title row, flat and symbolic: its glyph
/// in the scheme's icon colour, on a round ground of that colour while the
/// pointer is over it (stronger while pressed). Zoom shows the restore glyph
/// while the window is maximised.
class WindowButton : public QWidget {
    Q_OBJECT

public:
    using Kind = WindowButtonLayout::Button;
    /// The text a screen reader and the tip give it, the Window menu's own
    /// words: "Close", "Minimise", "Zoom" (which maximises or restores).
    static QString name(Kind kind);

    WindowButton(Kind kind, QWidget* window);
    Kind kind() const { return m_kind; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Kind m_kind;
    bool m_over = false;
    bool m_down = false;
};

/// The top-most widget of a rounded window: it erases everything outside the
/// rounded outline (antialiased) and draws the rim. Transparent for the mouse.
class WindowCornerMask : public QWidget {
    Q_OBJECT

public:
    explicit WindowCornerMask(QWidget* window);

    double radius() const { return m_radius; }
    int rim() const { return m_rim; }
    void set(double radius, int rim);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius = 0;
    int m_rim = 0;
};
