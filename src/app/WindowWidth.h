#pragma once

#include "app/WindowFrame.h"
#include "model/core/ModelHosts.h"
#include "ui/style/FrameClock.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CalendarModel;
class QWidget;

/// The one object that changes the main window's width on the application's
/// behalf: it widens the window when the layout needs room (the sidebar, or
/// more days than fit), narrows it back to the width the user chose when that
/// need goes away, slides the sidebar in or out frame by frame together with
/// the window, follows and settles sidebar swipes, and tells the user's own
/// resizes from its own. It remembers the frame the window had before it was
/// widened (`pushed`) so that this frame can be restored.
///
/// It is also what the model asks of the window (`WindowRequests`). Window
/// animations and slides run on `FrameClock::shared()` along the slide curve
/// (`Motion::slide`), setting the frame every frame and repainting on the
/// last. While it moves the window it raises `WindowMotion::moving` for the
/// canvas. A full-screen or maximised window is never resized here. Under
/// Wayland the window's position can be neither read nor set: only widths
/// change, the compositor places the window.
class WindowWidth : public QObject, public WindowRequests {
    Q_OBJECT

public:
    /// The narrowest window; its minimum width when nothing asks for more.
    static constexpr double plain = 340;
    /// The sidebar's full width (the range of every reveal).
    static constexpr double sidebarWidth = 272;
    /// The width the layout needs with the sidebar shown.
    static constexpr double sidebar = 815 + sidebarWidth;
    /// How long a slide of the sidebar lasts, unscaled.
    static constexpr double slideSeconds = 0.35;
    /// How long `moving` stays true after the last movement ends.
    static constexpr double movingTail = 0.1;

    /// The frame the window had before the application widened it, and the
    /// width it widened it to.
    struct Pushed {
        QRect from;
        double to = 0;
    };

    /// Over a top-level widget (the main window).
    explicit WindowWidth(QWidget* window, QObject* parent = nullptr);
    /// Over any window (tests); none: no window until `attach`.
    explicit WindowWidth(std::unique_ptr<WindowFrame> window = nullptr, QObject* parent = nullptr);
    ~WindowWidth() override;

    /// The newest one alive, if any.
    static WindowWidth* shared();

    void attach(QWidget* window);
    void attach(std::unique_ptr<WindowFrame> window);
    WindowFrame* window() const { return m_window.get(); }
    /// The model whose width class decides whether the sidebar pushes the window (held weakly).
    void setModel(CalendarModel* model);
    /// Takes the model and becomes its window (`CalendarModel::setWindow`)
    /// until this object goes.
    void install(CalendarModel* model);

    /// Makes the window at least `width` wide, and lets it narrow back toward
    /// the width it had before the application widened it; `least` is the
    /// minimum width to give it (`width` itself when none).
    void need(double width, std::optional<double> least = std::nullopt, double duration = 0.5);
    /// Slides the sidebar open or closed together with the window's width;
    /// false when the window does not change width (the sidebar changes without it).
    bool slideSidebar(bool open, CalendarModel* model);
    /// During a sidebar swipe: the window's width for the reveal fraction
    /// (0 hidden, 1 shown); `wasShown` is the model's `sidebarShown`.
    void swipe(double shown, bool wasShown);
    /// Ends a sidebar swipe: slides the window and the sidebar to the chosen
    /// state and stores it in the model.
    void endSwipe(bool open, bool wasShown, CalendarModel* model);
    /// Whether a width the window has just taken was made by the user.
    bool byHand(double width) const;
    /// Takes note of a width the user set by hand.
    void resizedByHand(double width);

    // WindowRequests
    void widen(double width, std::function<void(double)> then) override;
    QRectF mainWindowFrame() const override;
    void startGoogleSignIn(const QUrl& origin) override;
    void openAddress(const QUrl& address) override;

    /// True while the application changes the window's width, and for
    /// `movingTail` seconds after.
    bool moving() const { return m_moving; }
    /// The window's width, or `sidebar` without a window.
    double sidebarTarget() const;
    /// Whether showing the sidebar widens the window (a width class below regular).
    bool pushes() const;
    double withSidebar(double width) const;
    std::optional<Pushed> pushed() const { return m_pushed; }
    std::optional<double> setWidth() const { return m_setWidth; }
    bool sliding() const { return m_slide.has_value(); }
    /// Window animations and slides under way, tails included.
    int moves() const { return m_moves; }

private:
    struct Slide {
        QRect from;
        QRect to;
        double revealFrom = 0;
        double revealTo = 0;
        std::optional<bool> shown;
        double start = 0;
        QPointer<CalendarModel> model;
    };
    struct Animation {
        QRect from;
        QRect to;
        double start = 0;
        double duration = 0;
        std::function<void()> then;
    };
    struct WaitingWiden {
        double width = 0;
        std::function<void(double)> then;
    };

    bool usable() const;
    bool fullScreen() const;
    QRect fitted(const QRect& frame) const;
    /// The frame `to` with the x of `from`, where the window can be placed.
    QRect placedAt(const QRect& frame, int x) const;
    void animate(const QRect& to, double duration, std::function<void()> then);
    void animationStep(double now);
    void finishAnimation();
    void startSlide(const QRect& from, const QRect& to, double revealFrom, double revealTo, std::optional<bool> shown,
        CalendarModel* model);
    void slideStep(double now);
    void finishSlide();
    void retireSlide();
    void setMoving(bool moving);
    void beginMove();
    /// One movement has ended: `moving` falls once the tail has passed.
    void endMoveLater();
    void settleLater();
    QString pushedText() const;

    std::unique_ptr<WindowFrame> m_window;
    QPointer<CalendarModel> m_model;
    std::optional<double> m_setWidth;
    std::optional<Pushed> m_pushed;
    std::optional<QRect> m_swipeStart;
    std::optional<Slide> m_slide;
    FrameClock::Id m_slideFrame = 0;
    std::optional<Animation> m_animation;
    FrameClock::Id m_animationFrame = 0;
    std::vector<WaitingWiden> m_waiting;
    bool m_moving = false;
    bool m_installed = false;
    int m_moves = 0;
};
