#include "ui/controls/DraftCommit.h"

#include "ui/controls/TolvaLineEdit.h"

#include <utility>

DraftCommit::DraftCommit(TolvaLineEdit* editor, std::function<void()> commit)
    : QObject(editor)
    , m_commit(std::move(commit))
{
    connect(editor, &QLineEdit::returnPressed, this, [this] { m_commit(); });
    connect(editor, &TolvaLineEdit::focusGained, this, [this] { m_focused = true; });
    connect(editor, &TolvaLineEdit::focusLost, this, [this] {
        if (!m_focused)
            return;
        m_focused = false;
        m_commit();
    });
}
