#pragma once

#include <optional>

class QWidget;

/// The undo history of a text field, read from the widget itself: a line
/// edit's, a text edit's or a plain text edit's own undo stack.
class FieldUndo {
public:
    /// The field's history when it is one of those widgets and can undo or
    /// redo; none otherwise (a field without a history of its own).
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
