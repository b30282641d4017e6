#pragma once

#include <optional>

class QWidget;

/// Whether the undo history of a text field is that text's own. Qt's editors
/// keep their own stacks, but text set from code lands there too; so the
/// field's history counts only while the field still holds the text it held
/// after its last typed change, and editing's end empties it.
class FieldUndo {
public:
    /// Starts recording typed changes of every editor that takes the focus
    /// (once; the watch stays for the life of the application).
    static void watch();

    /// Whether the focus is on a text field (a line edit, text edit or plain text edit).
    static bool typing();

    /// The field's history when it holds the text of its last typed change
    /// and can undo or redo; none otherwise, and then its stacks are emptied.
    static std::optional<FieldUndo> history(QWidget* field);

    bool canUndo() const { return m_canUndo; }
    bool canRedo() const { return m_canRedo; }
    void undo() const;
    void redo() const;

private:
    explicit FieldUndo(QWidget* field, bool canUndo, bool canRedo);

    QWidget* m_field;
    bool m_canUndo;
    bool m_canRedo;
};
