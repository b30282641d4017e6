/*
 * Stacks a label over its field and names the field for screen readers by the label's text,
 * without the caption. The shorter constructor delegates to the full one.
 */
#include "ui/controls/EditorRow.h"

#include "ui/controls/ControlAccessibility.h"

#include "ui/controls/EditorLabel.h"

#include <QVBoxLayout>

EditorRow::EditorRow(
    const QString& label, const std::optional<QString>& caption, bool value, QWidget* field, QWidget* parent)
    : QWidget(parent)
    , m_label(new EditorLabel(label, caption, value))
    , m_field(field)
{
    controlaccessibility::labelWithin(field, label);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(5);
    stack->addWidget(m_label);
    // Without a field the row holds its label alone and field() returns null.
    if (field)
        stack->addWidget(field);
}

EditorRow::EditorRow(const QString& label, QWidget* field, QWidget* parent)
    : EditorRow(label, std::nullopt, false, field, parent)
{
}
