#include "ui/controls/DraftCommit.h"

#include "ui/controls/TolvaLineEdit.h"

#include <QFocusEvent>
#include <QPlainTextEdit>

#include <utility>

DraftCommit::DraftCommit(TolvaLineEdit* editor, std::function<void()> commit, std::function<void()> restore)
    : QObject(editor)
    , m_commit(std::move(commit))
    , m_restore(std::move(restore))
{
    connect(editor, &QLineEdit::returnPressed, this, [this] { finish(); });
    connect(editor, &QLineEdit::textChanged, this, [this] { typed(); });
    // The focus moments are read from the events, as for a multi-line
    // editor: one rule decides what a focus loss is for both.
    editor->installEventFilter(this);
}

DraftCommit::DraftCommit(QPlainTextEdit* editor, std::function<void()> commit, std::function<void()> restore)
    : QObject(editor)
    , m_commit(std::move(commit))
    , m_restore(std::move(restore))
{
    connect(editor, &QPlainTextEdit::textChanged, this, [this] { typed(); });
    editor->installEventFilter(this);
}

bool DraftCommit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        gained();
    } else if (event->type() == QEvent::FocusOut) {
        if (endsEdit(static_cast<QFocusEvent*>(event)->reason()))
            lost();
    }
    return QObject::eventFilter(watched, event);
}

void DraftCommit::gained()
{
    // The focus coming back from a context menu goes on with the same edit.
    if (!m_focused)
        m_edited = false;
    m_focused = true;
}

void DraftCommit::lost()
{
    if (!m_focused)
        return;
    m_focused = false;
    finish();
}

void DraftCommit::typed()
{
    if (m_focused && !m_writing)
        m_edited = true;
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
