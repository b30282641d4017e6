/*
 * Stacks a wrapping label over an optional caption, the label's ink chosen by the value flag each
 * time the palette is asked.
 */
#include "ui/controls/EditorLabel.h"

#include "ui/controls/EditorCaption.h"
#include "ui/style/TolvaFont.h"

#include <QVBoxLayout>

EditorLabel::EditorLabel(const QString& text, const std::optional<QString>& caption, bool value, QWidget* parent)
    : QWidget(parent)
    , m_label(new TolvaLabel(
          text, TolvaFont::label(), [value](const TolvaPalette& p) { return value ? p.valueLabel() : p.label(); },
          TolvaLabel::Lines::Wrapped))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    stack->addWidget(m_label);
    // Without a caption m_caption stays null, so callers of caption() must check it.
    if (caption) {
        m_caption = new EditorCaption(*caption);
        stack->addWidget(m_caption);
    }
}
