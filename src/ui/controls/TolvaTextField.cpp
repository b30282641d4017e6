/*
 * Wraps a line edit in a field box and keeps no string of its own: text() reads the edit and
 * setText() writes to it.
 */
#include "ui/controls/TolvaTextField.h"

#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLineEdit.h"

#include <QVBoxLayout>

TolvaTextField::TolvaTextField(const QString& placeholder, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_edit(new TolvaLineEdit(placeholder))
    , m_box(new TolvaFieldBox(m_edit))
{
    m_edit->setText(text);
    // Without a label of its own, a reader names it by what it asks for.
    m_edit->setAccessibleName(placeholder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    // QLineEdit emits textEdited for the user's changes but not for setText(), so the caller's own
    // string does not come back.
    connect(m_edit, &QLineEdit::textEdited, this, &TolvaTextField::textEdited);
}

QString TolvaTextField::text() const
{
    return m_edit->text();
}

void TolvaTextField::setText(const QString& text)
{
    // Even equal text would move the cursor to the end and clear the selection, so nothing is
    // written then.
    if (text != m_edit->text())
        m_edit->setText(text);
}
