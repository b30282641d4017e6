#pragma once

#include <QObject>

#include <functional>

class QPlainTextEdit;
class TolvaLineEdit;

/// The commit moments of a field that keeps a typed draft beside the caller's
/// committed value: Return (in a one-line editor), and the focus leaving the
/// editor after it held it. It follows whether the editor holds the focus, so
/// the field can leave the user's typing alone meanwhile, and whether the user
/// has typed since the focus came or since the caller's value last changed:
/// only then do Return and leaving commit the text; otherwise leaving shows
/// the current value again (`restore`), so an untouched text never goes back
/// over a newer value. A context menu taking the focus for a moment does not
/// end the edit, nor does another window taking over (the window losing
/// activation keeps the focus where it is within it). Owned by the editor.
class DraftCommit : public QObject {
    Q_OBJECT

public:
    DraftCommit(TolvaLineEdit* editor, std::function<void()> commit, std::function<void()> restore = {});
    /// A multi-line editor: Return makes a new line, only leaving commits.
    DraftCommit(QPlainTextEdit* editor, std::function<void()> commit, std::function<void()> restore = {});

    /// The editor holds the focus (from its focus gain to its focus loss).
    bool focused() const { return m_focused; }
    /// The user changed the text since the focus came or the value last changed.
    bool edited() const { return m_edited; }
    /// The caller's value changed from outside: what was typed before it is no
    /// longer the user's answer to it.
    void valueChanged() { m_edited = false; }
    /// Runs `write` (the field writing its own text) without counting it as typing.
    void writing(const std::function<void()>& write);

    /// Whether a focus loss for `reason` ends an edit: the one rule of every
    /// editor. A context menu borrows the focus for a moment, and another
    /// window taking over leaves the focus where it was in this one: the edit
    /// goes on after either.
    static bool endsEdit(Qt::FocusReason reason)
    {
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gained();
    void lost();
    void typed();
    void finish();

    std::function<void()> m_commit;
    std::function<void()> m_restore;
    bool m_focused = false;
    bool m_edited = false;
    bool m_writing = false;
};
