#include "ui/controls/TolvaValueField.h"

#include "ui/controls/DraftCommit.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLineEdit.h"

#include <QVBoxLayout>

TolvaValueField::TolvaValueField(const QString& placeholder, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_edit(new TolvaLineEdit(placeholder))
    , m_box(new TolvaFieldBox(m_edit))
{
    m_edit->setText(value);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    m_commit = new DraftCommit(m_edit, [this] { save(); }, [this] { m_edit->setText(m_value); });
    connect(m_edit, &QLineEdit::textChanged, this, &TolvaValueField::draftChanged);
}

void TolvaValueField::setValue(const QString& value)
{
    if (value != m_value)
        m_commit->valueChanged();
    m_value = value;
    // The user's typing is never overwritten.
    if (!m_commit->focused() && m_edit->text() != value)
        m_edit->setText(value);
}

QString TolvaValueField::draft() const
{
    return m_edit->text();
}

void TolvaValueField::save()
{
    const QString trimmed = m_edit->text().trimmed();
    if (trimmed != m_value)
        Q_EMIT saved(trimmed);
}

void TolvaValueField::draftChanged()
{
    if (m_commit->focused() && SettingsEditor::seLive(this))
        save();
}

bool TolvaValueField::isFocused() const
{
    return m_commit->focused();
}
