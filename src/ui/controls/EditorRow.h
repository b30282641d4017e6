#pragma once

#include <QWidget>

#include <optional>

class EditorLabel;

/// A labelled field: the label (and caption) on top, the field 5 below it.
class EditorRow : public QWidget {
    Q_OBJECT

public:
    EditorRow(const QString& label, const std::optional<QString>& caption, bool value, QWidget* field,
        QWidget* parent = nullptr);
    EditorRow(const QString& label, QWidget* field, QWidget* parent = nullptr);

    EditorLabel* label() const { return m_label; }
    QWidget* field() const { return m_field; }

private:
    EditorLabel* m_label;
    QWidget* m_field;
};
