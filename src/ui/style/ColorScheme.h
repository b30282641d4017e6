#pragma once

#include <optional>

class QWidget;

/// The colour scheme a widget draws in, and the window's own scheme
/// (`appDark`) for chrome that must follow the window rather than its own
/// surroundings. Both are inherited down the widget tree like an environment
/// value: the nearest ancestor that sets one decides. A window made without
/// a parent inherits from the window it was opened over (`setOpener`).
class ColorScheme {
public:
    ColorScheme() = delete;

    /// True when `widget` draws in the dark scheme: the nearest setting on it
    /// or an ancestor, else whether the application palette's window colour is dark.
    static bool isDark(const QWidget* widget);
    /// Sets (or with nullopt clears) the scheme for `widget` and its children, and repaints them.
    static void setDark(QWidget* widget, std::optional<bool> dark);

    /// Makes `window`, a window made without a parent (a menu built apart
    /// from what it pops over), draw in the scheme of `opener` and follow
    /// it when it changes, as if it were one of its children.
    static void setOpener(QWidget* window, QWidget* opener);
    static QWidget* opener(const QWidget* window);

    /// The window's scheme as set for this part of the tree; absent by default.
    static std::optional<bool> appDark(const QWidget* widget);
    static void setAppDark(QWidget* widget, std::optional<bool> dark);
};
