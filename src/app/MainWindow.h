#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>
#include <optional>

/// The application's one window, found everywhere by its object name "main".
/// Its content is made by the content maker (a plain widget until the root
/// view exists); closing it only hides it (whether the process then stays is
/// the delegate's: `AppDelegate::windowClosed`).
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 340;
    static constexpr int minimumHeight = 560;

    explicit MainWindow(QWidget* parent = nullptr);

    /// "Tolva", or "Tolva – <profile>" for a named profile.
    static QString title(const std::optional<QString>& profile);
    /// The window whose object name is "main", if any.
    static MainWindow* find();

    /// While quitting, closing the window really closes it.
    void setQuitting(bool quitting) { m_quitting = quitting; }
    /// Whether the content is up: shown and not closed since.
    bool contentShown() const { return m_contentShown; }
    /// The first time the window shows, its size is the default one cut to
    /// the screen's available area (and it is placed inside that area), so
    /// that no part of it, its buttons included, lies off a small screen.
    void setVisible(bool visible) override;

Q_SIGNALS:
    /// The window is shown for the first time, or again after it was closed.
    void contentAppeared();
    /// The window was closed (hidden; it may be shown again).
    void contentClosed();
    /// The window became visible on screen, or hidden or minimised.
    void onScreenChanged(bool onScreen);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void reportOnScreen();
    void fitToScreen();

    bool m_quitting = false;
    bool m_contentShown = false;
    bool m_fitted = false;
    std::optional<bool> m_onScreen;
};
