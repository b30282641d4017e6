/*
 * Lays out a line edit in its box and leaves value, draft and focus state to a TextDraft working
 * on that edit; the methods here only forward to it.
 */
#include "ui/controls/TolvaValueField.h"

#include "ui/controls/TextDraft.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLineEdit.h"

#include <QVBoxLayout>

// Members initialise in the order the class declares them, so m_edit must stay declared ahead of
// m_draft and m_box, which both take it.
TolvaValueField::TolvaValueField(const QString& placeholder, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_edit(new TolvaLineEdit(placeholder))
    , m_draft(new TextDraft(m_edit, value))
    , m_box(new TolvaFieldBox(m_edit))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    connect(m_draft, &TextDraft::saved, this, &TolvaValueField::saved);
}

QString TolvaValueField::value() const
{
    return m_draft->value();
}

void TolvaValueField::setValue(const QString& value)
{
    m_draft->setValue(value);
}

QString TolvaValueField::draft() const
{
    return m_draft->text();
}

bool TolvaValueField::isFocused() const
{
    return m_draft->focused();
}
