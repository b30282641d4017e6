#pragma once

#include "ui/controls/AccessibleControl.h"
#include "ui/style/Animator.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractScrollArea;

/// The veil over a piece of the window's chrome (top bar, sidebar, editor
/// panel, editor column) while a full-screen page is open: a tint of the
/// window's ground at 0.6 over the chrome, taking every mouse event there. A
/// click closes the page; a press where the chrome moves the window (anywhere
/// with `drags`, or within `dragBand` of its top) follows the window's drag
/// rule and closes the page only when released without moving; with
/// `scrolls` the wheel still scrolls the chrome beneath. No context menu, and
/// the arrow cursor. Without a page it is hidden (once its tint has faded) and
/// lets every event through; a screen reader finds it only while it acts.
class ChromeShield : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    struct Options {
        bool scrolls = false;
        bool drags = false;
        double dragBand = 0;
    };

    /// Covers `chrome` (its parent), following its size.
    ChromeShield(QWidget* chrome, Options options, std::function<void()> close);

    /// The tint's opacity while a page is open.
    static constexpr double tintOpacity = 0.6;

    bool active() const { return m_active; }
    /// Starts or stops acting at once; the tint follows along `curve`
    /// (none: at once).
    void setActive(bool active, const std::optional<Animation>& curve = std::nullopt);
    /// The tint's opacity now (0 with no page open).
    double tint() const { return m_tint.value(); }
    const Options& options() const { return m_options; }

    /// Whether a press `fromTop` below the chrome's top edge moves the window.
    static bool movesWindow(const Options& options, double fromTop);
    /// The deepest front-most visible scroll area of `root`'s subtree under
    /// `windowPos` (in `root`'s window), leaving out `skip` and what it holds.
    static QAbstractScrollArea* scrollAreaAt(QWidget* root, const QPoint& windowPos, const QWidget* skip);

    // A button "Close the page" while a page is open; nothing to a reader otherwise.
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override;
    QAccessible::State accessibleState() const override;
    bool accessiblePress() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// Hides the shield once it no longer acts and its tint is gone.
    void hideWhenClear();

    Options m_options;
    std::function<void()> m_close;
    bool m_active = false;
    Animator m_tint { 0 };
};
