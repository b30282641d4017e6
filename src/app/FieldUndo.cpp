#include "app/FieldUndo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

FieldUndo::FieldUndo(QWidget* field, bool canUndo, bool canRedo)
    : m_field(field)
    , m_canUndo(canUndo)
    , m_canRedo(canRedo)
{
}

std::optional<FieldUndo> FieldUndo::history(QWidget* field)
{
    bool canUndo = false;
    bool canRedo = false;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        canUndo = line->isUndoAvailable();
        canRedo = line->isRedoAvailable();
    } else if (auto* text = qobject_cast<QTextEdit*>(field)) {
        canUndo = text->document()->isUndoAvailable();
        canRedo = text->document()->isRedoAvailable();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        canUndo = plain->document()->isUndoAvailable();
        canRedo = plain->document()->isRedoAvailable();
    }
    if (!canUndo && !canRedo)
        return std::nullopt;
    return FieldUndo(field, canUndo, canRedo);
}

void FieldUndo::undo() const
{
    if (!m_canUndo)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        line->undo();
    else if (auto* text = qobject_cast<QTextEdit*>(m_field))
        text->undo();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field))
        plain->undo();
}

void FieldUndo::redo() const
{
    if (!m_canRedo)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        line->redo();
    else if (auto* text = qobject_cast<QTextEdit*>(m_field))
        text->redo();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field))
        plain->redo();
}
