/*
 * Keeps an optional error text and its label in step, and uses the widget's own visibility to give
 * up its space when there is no text.
 */
#include "app/settings/ErrorLine.h"

#include "ui/controls/TolvaLabel.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"

#include <QVBoxLayout>

// The label starts blank; the closing setText() call fills it and sets the first visibility, so
// construction and later changes share one path.
ErrorLine::ErrorLine(const std::optional<QString>& text, QWidget* parent)
    : QWidget(parent)
    , m_label(new TolvaLabel(
          QString(), TolvaFont::label(), [](const TolvaPalette& palette) { return dangerText(palette.dark()); },
          TolvaLabel::Lines::Wrapped))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    setText(text);
}

void ErrorLine::setText(const std::optional<QString>& text)
{
    m_text = text;
    m_label->setText(text.value_or(QString()));
    // Hidden, a stack gives it neither room nor spacing.
    setVisible(text.has_value());
}
