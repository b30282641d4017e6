#include "ui/fields/PrefixedField.h"

#include "ui/controls/DraftCommit.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/style/TolvaFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PrefixedField::PrefixedField(const QString& prefix, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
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
    row->addWidget(m_edit, 1, Qt::AlignVCenter);
    m_box = new TolvaFieldBox(content, 10, 10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    m_edit->setText(value);
    m_commit = new DraftCommit(
        m_edit, [this] { save(); }, [this] { m_edit->setText(m_value); });
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (m_commit->focused() && m_commit->edited() && SettingsEditor::seLive(this))
            save();
    });
}

void PrefixedField::setValue(const QString& value)
{
    if (value != m_value)
        m_commit->valueChanged();
    m_value = value;
    if (!m_commit->focused() && m_edit->text() != value)
        m_edit->setText(value);
}

QString PrefixedField::text() const
{
    return m_edit->text();
}

bool PrefixedField::isFocused() const
{
    return m_commit->focused();
}

void PrefixedField::save()
{
    const QString trimmed = m_edit->text().trimmed();
    if (trimmed != m_value)
        Q_EMIT saved(trimmed);
}
