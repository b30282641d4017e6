#pragma once

#include <QObject>

class QWidget;

/// The one rule of when an edit of typed text begins and ends, for every
/// editor that keeps what the user types: it begins when the editor takes
/// the focus and ends at the first of
/// - a focus loss that moves the focus on (`endsEdit`): a context menu
///   borrowing the focus for a moment, or another window or program taking
///   over (which leaves the focus where it is within this window, though
///   `hasFocus()` is false meanwhile), ends none;
/// - the editor hidden by the application: its view rebuilt or closed, the
///   window closed (a window minimised or covered is no end);
/// - the owner ending it (`end`) as its view goes without being hidden, from
///   the owner's destructor, while the editor still holds its text.
/// While the edit is open the typed text is the user's: a value from outside
/// waits, and the owner saves at `ended` what it saves when the focus leaves.
/// Owned by the editor.
class EditSpan : public QObject {
    Q_OBJECT

public:
    explicit EditSpan(QWidget* editor);

    /// From the edit's beginning to its end; unlike `hasFocus()`, it stays
    /// open while the window is in the background or a menu is up.
    bool open() const { return m_open; }
    /// Ends the edit in hand, as the focus moving on would.
    void end();

    /// Whether a focus loss for `reason` ends an edit.
    static bool endsEdit(Qt::FocusReason reason)
    {
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    }

Q_SIGNALS:
    void began();
    /// The edit ended (`open()` is already false).
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_open = false;
};
