#pragma once

#include <QObject>

#include <functional>

class EditSpan;
class QPlainTextEdit;
class TolvaLineEdit;

/// The commit moments of a field that keeps a typed draft beside the caller's
/// committed value: Return (in a one-line editor) and the end of the edit
/// (`EditSpan`: the focus moving on, the field's view rebuilt or closed, its
/// window closed). It follows whether the edit is open, so the field can leave
/// the user's typing alone meanwhile (also while the window is in the
/// background), and whether the user has typed since it began: only then do
/// Return and the end commit the text; otherwise the end shows the current
/// value again (`restore`), so an untouched text never goes back over a newer
/// value. Owned by the editor.
class DraftCommit : public QObject {
    Q_OBJECT

public:
    DraftCommit(TolvaLineEdit* editor, std::function<void()> commit, std::function<void()> restore = {});
    /// A multi-line editor: Return makes a new line, only the end commits.
    DraftCommit(QPlainTextEdit* editor, std::function<void()> commit, std::function<void()> restore = {});

    /// The edit is open (from the focus coming to the edit's end).
    bool focused() const;
    /// The user changed the text since the edit began, and it is still theirs to commit.
    bool edited() const { return m_edited; }
    /// The caller's value changed. When the draft, read as the field would
    /// commit it, is that value (`held`: the field's own commit coming back),
    /// the typing has been taken; otherwise what was typed stays the user's
    /// answer, and the next commit compares it with the new value.
    void valueChanged(bool held);
    /// Runs `write` (the field writing its own text) without counting it as typing.
    void writing(const std::function<void()>& write);

private:
    DraftCommit(QWidget* editor, std::function<void()> commit, std::function<void()> restore);
    void typed();
    void finish();

    EditSpan* m_span;
    std::function<void()> m_commit;
    std::function<void()> m_restore;
    bool m_edited = false;
    bool m_writing = false;
};
