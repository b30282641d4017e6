#pragma once

// What the model needs of the window and the desktop, behind small
// interfaces: the UI installs the real ones at start-up, tests install
// doubles. The model itself never includes a widget or GUI header.

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

/// Questions to the user with a few buttons.
class Questions {
public:
    virtual ~Questions() = default;
    /// Asks and returns the text of the chosen button; an empty text when the
    /// question is dismissed without a choice (never a button's text then).
    virtual QCoro::Task<QString> ask(QString title, QString message, QStringList buttons) = 0;

    // Questions with the look of each button.
    /// One button of a question: its title, its look and whether Return presses it.
    struct Button {
        enum class Kind { secondary, primary, destructive };
        QString title;
        Kind kind = Kind::secondary;
        bool isDefault = false;

        friend bool operator==(const Button&, const Button&) = default;
    };
    /// Asks with `buttons` shown in their order and answers the index of the
    /// pressed one; none when the question is dismissed, replaced by another
    /// or cannot be shown. A host without button looks asks by the titles.
    virtual QCoro::Task<std::optional<int>> choose(QString title, QList<Button> buttons)
    {
        QStringList titles;
        for (const Button& button : buttons)
            titles.append(button.title);
        const QString answer = co_await ask(title, QString(), titles);
        if (answer.isEmpty())
            co_return std::nullopt;
        const qsizetype index = titles.indexOf(answer);
        if (index < 0)
            co_return std::nullopt;
        co_return int(index);
    }
};

/// Requests to the main window.
class WindowRequests {
public:
    virtual ~WindowRequests() = default;
    /// Widens the main window towards `width` (never narrowing it) and then
    /// calls `then` with the width reached. `then` always runs: while the
    /// sidebar slides, the widening waits for the slide to end; without a
    /// window, or in full screen, `then` gets the current width at once (0
    /// without a window).
    virtual void widen(double width, std::function<void(double)> then) = 0;
    /// The main window's frame, or an empty one without a window.
    virtual QRectF mainWindowFrame() const = 0;
    /// Opens the Google sign-in window for a server over the main window.
    virtual void startGoogleSignIn(const QUrl& origin) = 0;
    /// Opens a web address with the desktop's handler for it (the browser).
    virtual void openAddress(const QUrl& address) = 0;
};

/// The system clipboard, as plain text.
class Pasteboard {
public:
    using Writer = std::function<void(const QString&)>;
    /// Replaces the clipboard's contents with `text`.
    static void copy(const QString& text);
    /// Installs the clipboard writer (the UI at start-up, tests a double);
    /// without one, `copy` does nothing.
    static void install(Writer writer);
};

/// The process-wide copies of display preferences that drawing code without
/// a model reads (the theme's black and translucent grounds, the window
/// corners) and the window chrome's re-placing. The UI installs one; without
/// one the model keeps the preferences alone.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    virtual void setBlackDark(bool on) = 0;
    virtual void setTranslucent(bool on) = 0;
    virtual void setExtraRounded(bool on) = 0;
    /// Applies an appearance choice to the whole application.
    virtual void applyAppearance(int appearance) = 0;
    /// Places every window's chrome again.
    virtual void placeAll() = 0;
};
