/*
 * Ties a line or plain-text editor to a value held elsewhere. Typing leaves as saved(), from the
 * DraftCommit callback or at each change in live mode. After construction m_value changes only in
 * setValue(), so the owner has to pass a saved value back.
 */
#include "ui/controls/TextDraft.h"

#include "ui/controls/DraftCommit.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaLineEdit.h"

#include <QPlainTextEdit>

TextDraft::TextDraft(TolvaLineEdit* editor, const QString& value)
    : QObject(editor)
    , m_value(value)
    , m_line(editor)
    , m_editor(editor)
{
    // Filled before the connection below, so the initial text doesn't reach changed().
    editor->setText(value);
    // Made first, so it has counted a change as typing when `changed` reads it.
    m_commit = new DraftCommit(
        editor, [this] { save(); }, [this] { show(m_value); });
    connect(editor, &QLineEdit::textChanged, this, &TextDraft::changed);
}

TextDraft::TextDraft(QPlainTextEdit* editor, const QString& value)
    : QObject(editor)
    , m_value(value)
    , m_area(editor)
    , m_editor(editor)
{
    editor->setPlainText(value);
    m_commit = new DraftCommit(
        editor, [this] { save(); }, [this] { show(m_value); });
    connect(editor, &QPlainTextEdit::textChanged, this, &TextDraft::changed);
}

void TextDraft::setValue(const QString& value)
{
    // Must run before m_value is replaced; the argument tells whether the draft already matches
    // the new value.
    if (value != m_value)
        m_commit->valueChanged(text().trimmed() == value);
    m_value = value;
    // The user's typing is never overwritten.
    if (!m_commit->focused())
        m_commit->writing([this] { show(m_value); });
}

QString TextDraft::text() const
{
    return m_line ? m_line->text() : m_area->toPlainText();
}

bool TextDraft::focused() const
{
    return m_commit->focused();
}

void TextDraft::save()
{
    // Outer spaces typed around an already trimmed value save nothing.
    const QString trimmed = text().trimmed();
    if (trimmed != m_value)
        Q_EMIT saved(trimmed);
}

void TextDraft::show(const QString& text)
{
    // Setting the same text again would reset the cursor and the undo history.
    if (this->text() == text)
        return;
    if (m_line)
        m_line->setText(text);
    else
        m_area->setPlainText(text);
}

void TextDraft::changed()
{
    if (m_commit->focused() && m_commit->edited() && SettingsEditor::seLive(m_editor))
        save();
}
