#pragma once

#include <QObject>
#include <QString>

class DraftCommit;
class QPlainTextEdit;
class QWidget;
class TolvaLineEdit;

/// The saving of a text input that edits a copy of the caller's value: it
/// hands the trimmed text back through saved() only when it differs from the
/// value, at the editor's commit moments (`DraftCommit`: Return in a one-line
/// editor, the end of an edit the user typed in), and in live hosts
/// (`SettingsEditor::seLive`) on every change the user makes while focused. A
/// value passed in while the edit is open waits until it ends: what was typed
/// is then saved over it, an untouched text shows it. Owned by the editor.
class TextDraft : public QObject {
    Q_OBJECT

public:
    TextDraft(TolvaLineEdit* editor, const QString& value);
    TextDraft(QPlainTextEdit* editor, const QString& value);

    const QString& value() const { return m_value; }
    /// The caller's value; the editor shows it now unless it holds the focus.
    void setValue(const QString& value);
    /// What the editor holds now.
    QString text() const;
    bool focused() const;
    /// The save step: the trimmed text, when it differs from the value.
    void save();

Q_SIGNALS:
    void saved(const QString& value);

private:
    void show(const QString& text);
    void changed();

    QString m_value;
    TolvaLineEdit* m_line = nullptr;
    QPlainTextEdit* m_area = nullptr;
    QWidget* m_editor;
    DraftCommit* m_commit;
};
