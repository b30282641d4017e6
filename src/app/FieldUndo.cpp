/*
 * Tells undo steps that came from typing apart from those left by text set in code. An
 * application-wide event filter follows an editor from its first focus and keeps a copy of the
 * text after its last typed change. Asking for the history compares that copy with the present
 * text and either hands out an object that can step through it or empties the stacks. Stepping
 * renews the copy, so the next comparison still holds.
 */
#include "app/FieldUndo.h"

#include "ui/controls/EditSpan.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextDocument>
#include <QTextEdit>

bool FieldUndo::typing()
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
}

namespace {

// Null for a line edit, which is why callers try QLineEdit first.
QTextDocument* documentOf(QWidget* field)
{
    if (auto* text = qobject_cast<QTextEdit*>(field))
        return text->document();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->document();
    return nullptr;
}

bool isEditor(QWidget* field)
{
    return qobject_cast<QLineEdit*>(field) || documentOf(field);
}

QString currentText(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    if (QTextDocument* document = documentOf(field))
        return document->toPlainText();
    return {};
}

void empty(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        if (!line->isUndoAvailable() && !line->isRedoAvailable())
            return;
        // Setting the text is the only way to drop a line edit's stack.
        const int cursor = line->cursorPosition();
        // The text stays the same, so listeners must not hear of a change.
        const QSignalBlocker blocker(line);
        line->setText(line->text());
        // setText moves the cursor to the end; this puts it back.
        line->setCursorPosition(cursor);
    } else if (QTextDocument* document = documentOf(field)) {
        document->clearUndoRedoStacks();
    }
}

// Records, per field, the text it held after its last typed change.
class Watcher : public QObject {
public:
    static Watcher& shared()
    {
        // Made on first use, which must come after the application object exists, and kept from
        // then on.
        static Watcher* watcher = [] {
            auto* made = new Watcher;
            qApp->installEventFilter(made);
            return made;
        }();
        return *watcher;
    }

    std::optional<QString> typed(QWidget* field) const
    {
        const auto found = m_typed.constFind(field);
        if (found == m_typed.constEnd())
            return std::nullopt;
        return *found;
    }

    void forget(QWidget* field) { m_typed.remove(field); }
    void record(QWidget* field) { m_typed[field] = currentText(field); }

    void follow(QWidget* field)
    {
        // Without the second check, every return of the focus would connect the handlers once
        // more.
        if (!isEditor(field) || m_followed.contains(field))
            return;
        m_followed.insert(field);
        // Both tables are keyed by address. A later widget at the same address must not inherit
        // this one's text or count as followed.
        connect(field, &QObject::destroyed, this, [this, field] {
            m_followed.remove(field);
            m_typed.remove(field);
        });
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            // textEdited is emitted for the user's edits but not for setText, so text set from
            // code leaves the copy behind.
            connect(line, &QLineEdit::textEdited, this, [this, line](const QString& text) { m_typed[line] = text; });
        } else if (QTextDocument* document = documentOf(field)) {
            // Typing leaves steps to undo; text set from code replaces the stack instead.
            connect(document, &QTextDocument::contentsChanged, this, [this, field, document] {
                if (document->isUndoAvailable())
                    m_typed[field] = document->toPlainText();
            });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn) {
            follow(widget);
        } else if (event->type() == QEvent::FocusOut && isEditor(widget)) {
            // When the focus leaves for a reason that does not end the edit, the stacks and the
            // copy stay, and undo goes on after the return.
            if (EditSpan::endsEdit(static_cast<QFocusEvent*>(event)->reason())) {
                empty(widget);
                forget(widget);
            }
        }
        return false;
    }

private:
    QHash<const QWidget*, QString> m_typed;
    QSet<const QWidget*> m_followed;
};

} // namespace

void FieldUndo::watch()
{
    Watcher::shared();
}

// Holds a plain pointer and the two answers as they were when history ran, so use the object at
// once and only while the field lives.
FieldUndo::FieldUndo(QWidget* field, bool canUndo, bool canRedo)
    : m_field(field)
    , m_canUndo(canUndo)
    , m_canRedo(canRedo)
{
}

std::optional<FieldUndo> FieldUndo::history(QWidget* field)
{
    Watcher& watcher = Watcher::shared();
    if (!field || !isEditor(field))
        return std::nullopt;
    // A field not yet followed is picked up here; with no typed change recorded, its stacks are
    // emptied just below.
    watcher.follow(field);
    const std::optional<QString> typed = watcher.typed(field);
    // Typing "Lunch" records "Lunch"; if code then sets "Dinner", the two differ and the stacks
    // go, so undo cannot bring back text from before the replacement.
    if (!typed || *typed != currentText(field)) {
        empty(field);
        return std::nullopt;
    }
    bool canUndo = false;
    bool canRedo = false;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        canUndo = line->isUndoAvailable();
        canRedo = line->isRedoAvailable();
    } else if (QTextDocument* document = documentOf(field)) {
        canUndo = document->isUndoAvailable();
        canRedo = document->isRedoAvailable();
    }
    if (!canUndo && !canRedo)
        return std::nullopt;
    return FieldUndo(field, canUndo, canRedo);
}

// Undoing a document's only step leaves nothing more to undo, a state the contentsChanged handler
// does not record. Recording here keeps the redo usable.
void FieldUndo::undo() const
{
    if (!m_canUndo)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        line->undo();
    else if (QTextDocument* document = documentOf(m_field))
        document->undo();
    // Stepping through the field's own history is typing too.
    Watcher::shared().record(m_field);
}

void FieldUndo::redo() const
{
    if (!m_canRedo)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        line->redo();
    else if (QTextDocument* document = documentOf(m_field))
        document->redo();
    // A stale copy would make the next call of history empty both stacks.
    Watcher::shared().record(m_field);
}
