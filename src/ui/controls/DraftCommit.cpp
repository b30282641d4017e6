#include "ui/controls/DraftCommit.h"

#include "ui/controls/TolvaLineEdit.h"

#include <utility>

DraftCommit::DraftCommit(TolvaLineEdit* editor, std::function<void()> commit, std::function<void()> restore)
    : QObject(editor)
    , m_commit(std::move(commit))
    , m_restore(std::move(restore))
{
    connect(editor, &QLineEdit::returnPressed, this, [this] { finish(); });
    connect(editor, &QLineEdit::textChanged, this, [this] {
        if (m_focused && !m_writing)
            m_edited = true;
    });
    connect(editor, &TolvaLineEdit::focusGained, this, [this] {
        m_focused = true;
        m_edited = false;
    });
    connect(editor, &TolvaLineEdit::focusLost, this, [this] {
        if (!m_focused)
            return;
        m_focused = false;
        finish();
    });
}

void DraftCommit::writing(const std::function<void()>& write)
{
    const bool was = m_writing;
    m_writing = true;
    write();
    m_writing = was;
}

void DraftCommit::finish()
{
    // The field's own rewrites while committing or restoring are not typing.
    if (m_edited)
        writing(m_commit);
    else if (m_restore)
        writing(m_restore);
}
