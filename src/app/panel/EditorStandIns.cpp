/*
 * Stacks a group of text lines above a single text field that is made on first use. The lines have
 * a layout of their own, so replacing them leaves the field, its focus and its text alone.
 */
#include "app/panel/EditorStandIns.h"

#include "model/CalendarModel.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EditorStandIn::EditorStandIn(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_linesLayout(new QVBoxLayout)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(6);
    m_layout->addLayout(m_linesLayout);
}

void EditorStandIn::setField(
    const QString& placeholder, const QString& text, std::function<void(const QString&)> edited)
{
    if (!m_field) {
        m_field = new TolvaTextField(placeholder, text, this);
        m_field->setObjectName(u"nameField"_s);
        m_layout->addWidget(m_field);
    }
    m_field->setText(text);
    // The callback of an earlier call goes first, or one keystroke would reach both the old and
    // the new one.
    disconnect(m_field, &TolvaTextField::textEdited, this, nullptr);
    connect(m_field, &TolvaTextField::textEdited, this, [edited](const QString& typed) {
        if (edited)
            edited(typed);
    });
}

void EditorStandIn::showField(const QString& text)
{
    // When the draft only echoes what was just typed, the field already has that text and is left
    // untouched.
    if (m_field && m_field->text() != text)
        m_field->setText(text);
}

void EditorStandIn::setLines(const QStringList& lines)
{
    if (lines == m_lines)
        return;
    m_lines = lines;
    // A layout item does not own its widget, so both are deleted.
    while (QLayoutItem* item = m_linesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& line : lines)
        m_linesLayout->addWidget(new TolvaLabel(
            line, TolvaFont::caption(), [](const TolvaPalette& p) { return p.caption(); }, TolvaLabel::Lines::Wrapped,
            this));
    updateGeometry();
}
