#pragma once

// What the model needs of the window and the desktop, behind small
// interfaces: the UI installs the real ones at start-up, tests install
// doubles. The model itself never includes a widget or GUI header.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

/// The look of a question's button.
enum class ModalButtonKind { secondary, primary, destructive };

/// One button of a question to the user.
struct ModalButton {
    QString title;
    ModalButtonKind kind = ModalButtonKind::secondary;
    /// Return presses the default button.
    bool isDefault = false;

    ModalButton(QString title, ModalButtonKind kind = ModalButtonKind::secondary, bool isDefault = false)
        : title(std::move(title))
        , kind(kind)
        , isDefault(isDefault)
    {
    }
    friend bool operator==(const ModalButton&, const ModalButton&) = default;
};

/// Questions to the user with a few buttons.
class Questions {
public:
    virtual ~Questions() = default;
    /// Asks and returns the index of the pressed button in `buttons`; none
    /// when the question was dismissed (Escape, a click beside it), replaced
    /// by another, taken down, or could not be shown at all. A dismissal never
    /// stands for a button: callers take none as a cancellation.
    virtual QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString> subtitle,
        std::optional<QString> message, bool centred, QList<ModalButton> buttons)
        = 0;
    /// Takes down the question that is up, which then answers none (a server
    /// scope ending with its question still up). Nothing by default.
    virtual void takeDown() { }
    /// Tells a short message with a single "OK"; returns once it is gone.
    QCoro::Task<void> tell(QString title, std::optional<QString> message);
    /// A centred "Cancel" / "Delete" confirmation: true only for "Delete".
    QCoro::Task<bool> askDelete(QString title, std::optional<QString> subtitle);

    /// The index of the button titled `title`, or none (for doubles that
    /// answer by a button's text).
    static std::optional<int> indexOf(const QList<ModalButton>& buttons, const QString& title);
    /// The title of the button at `index`, empty for none or an index out of range.
    static QString titleAt(const QList<ModalButton>& buttons, std::optional<int> index);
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

/// The desktop's mail program, the user's whatever account is shown: a
/// reply to an invitation's organizer is handed to it.
class MailProgram {
public:
    /// Offers `ics` as a mail to `to` titled `subject`.
    using Handler = std::function<void(const QString& to, const QString& ics, const QString& subject)>;
    static void hand(const QString& to, const QString& ics, const QString& subject);
    /// Installs the handler (the UI at start-up, tests a double); without
    /// one, `hand` does nothing.
    static void install(Handler handler);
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
