/*
 * Puts a prefix label and a line edit side by side in one box, with a TextDraft on the edit alone.
 * With prefix "/" and "team" typed, text() gives "team". The value, the text, the focus state and
 * save() are all forwarded to the draft.
 */
#include "ui/fields/PrefixedField.h"

#include "ui/controls/TextDraft.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/style/TolvaFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PrefixedField::PrefixedField(const QString& prefix, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_prefix(new TolvaLabel(
          prefix, TolvaFont::field(), [](const TolvaPalette& p) { return p.placeholder(); },
          TolvaLabel::Lines::OneWhole))
    , m_edit(new TolvaLineEdit)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_prefix, 0, Qt::AlignVCenter);
    // The stretch of 1 against 0 gives the edit all the spare width, so the prefix stays right
    // beside the text.
    row->addWidget(m_edit, 1, Qt::AlignVCenter);
    m_box = new TolvaFieldBox(content, 10, 10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus given to the field as a whole lands in the edit.
    setFocusProxy(m_edit);
    m_draft = new TextDraft(m_edit, value);
    connect(m_draft, &TextDraft::saved, this, &PrefixedField::saved);
}

QString PrefixedField::value() const
{
    return m_draft->value();
}

void PrefixedField::setValue(const QString& value)
{
    m_draft->setValue(value);
}

QString PrefixedField::text() const
{
    return m_draft->text();
}

bool PrefixedField::isFocused() const
{
    return m_draft->focused();
}

void PrefixedField::save()
{
    m_draft->save();
}
