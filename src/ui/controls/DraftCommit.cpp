/*
 * Turns an editor's signals into calls of the commit or restore callback. The span's beginning
 * clears m_edited, and a text change sets it while the span is open and no write of the field's
 * own is running. Return and the span's end both go to finish(), which picks the callback by that
 * flag.
 */
#include "ui/controls/DraftCommit.h"

#include "ui/controls/EditSpan.h"
#include "ui/controls/TolvaLineEdit.h"

#include <QPlainTextEdit>

#include <utility>

DraftCommit::DraftCommit(QWidget* editor, std::function<void()> commit, std::function<void()> restore)
    : QObject(editor)
    , m_span(new EditSpan(editor))
    , m_commit(std::move(commit))
    , m_restore(std::move(restore))
{
    connect(m_span, &EditSpan::began, this, [this] { m_edited = false; });
    connect(m_span, &EditSpan::ended, this, [this] { finish(); });
}

DraftCommit::DraftCommit(TolvaLineEdit* editor, std::function<void()> commit, std::function<void()> restore)
    : DraftCommit(static_cast<QWidget*>(editor), std::move(commit), std::move(restore))
{
    // Return leaves the span open, so on untouched text it runs restore with the focus still in
    // the field.
    connect(editor, &QLineEdit::returnPressed, this, [this] { finish(); });
    connect(editor, &QLineEdit::textChanged, this, [this] { typed(); });
}

DraftCommit::DraftCommit(QPlainTextEdit* editor, std::function<void()> commit, std::function<void()> restore)
    : DraftCommit(static_cast<QWidget*>(editor), std::move(commit), std::move(restore))
{
    connect(editor, &QPlainTextEdit::textChanged, this, [this] { typed(); });
}

bool DraftCommit::focused() const
{
    return m_span->open();
}

void DraftCommit::valueChanged(bool held)
{
    if (held)
        m_edited = false;
}

void DraftCommit::typed()
{
    if (m_span->open() && !m_writing)
        m_edited = true;
}

void DraftCommit::writing(const std::function<void()>& write)
{
    // The old flag is put back rather than cleared, so a nested call inside a commit does not end
    // the outer guard early.
    const bool was = m_writing;
    m_writing = true;
    write();
    m_writing = was;
}

// A commit does not clear m_edited: until valueChanged(true) or a new edit does, the next Return
// or end commits again.
void DraftCommit::finish()
{
    // The field's own rewrites while committing or restoring are not typing.
    if (m_edited)
        writing(m_commit);
    else if (m_restore)
        writing(m_restore);
}
