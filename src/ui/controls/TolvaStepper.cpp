#include "ui/controls/TolvaStepper.h"

#include "base/BlankText.h"

#include "ui/controls/DraftCommit.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/StepGlyph.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/TolvaPalette.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

TolvaStepper::TolvaStepper(std::optional<qint64> value, const QString& placeholder, Range range, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_range(range)
    , m_edit(new TolvaLineEdit(placeholder))
    , m_plus(new StepGlyph(u"plus"_s))
    , m_minus(new StepGlyph(u"minus"_s))
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_edit, 1, Qt::AlignVCenter);
    auto* glyphs = new QVBoxLayout;
    glyphs->setContentsMargins(0, 0, 0, 0);
    glyphs->setSpacing(0);
    glyphs->addWidget(m_plus);
    glyphs->addWidget(m_minus);
    row->addLayout(glyphs);
    row->setAlignment(glyphs, Qt::AlignVCenter);
    m_box = new TolvaFieldBox(content, 10, 7);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setFixedWidth(fixedWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusProxy(m_edit);

    setDraft(format(value));
    m_commit = new DraftCommit(
        m_edit, [this] { save(); }, [this] { setDraft(format(m_value)); });
    connect(m_edit, &QLineEdit::textChanged, this, &TolvaStepper::draftChanged);
    connect(m_plus, &QAbstractButton::clicked, this, [this] { step(+1); });
    connect(m_minus, &QAbstractButton::clicked, this, [this] { step(-1); });
}

QString TolvaStepper::defaultPlaceholder()
{
    return QCoreApplication::translate("TolvaStepper", "No limit");
}

void TolvaStepper::setValue(std::optional<qint64> value)
{
    if (value != m_value)
        m_commit->valueChanged(holds(value));
    m_value = value;
    if (!m_commit->focused())
        setDraft(format(value));
}

QString TolvaStepper::draft() const
{
    return m_edit->text();
}

QString TolvaStepper::format(std::optional<qint64> value)
{
    return value ? QString::number(*value) : QString();
}

std::optional<qint64> TolvaStepper::number(QStringView trimmed)
{
    qsizetype i = 0;
    if (!trimmed.isEmpty() && (trimmed[0] == u'+' || trimmed[0] == u'-'))
        i = 1;
    if (i == trimmed.size())
        return std::nullopt;
    for (qsizetype j = i; j < trimmed.size(); ++j)
        if (trimmed[j] < u'0' || trimmed[j] > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 n = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<qint64> TolvaStepper::normalise(qint64 n, Range range)
{
    const qint64 v = std::min(std::max(n, range.lower), range.upper);
    if (v == 0)
        return std::nullopt;
    return v;
}

void TolvaStepper::setDraft(const QString& text)
{
    if (text == m_edit->text())
        return;
    // A rewrite by the stepper itself is not typing: the live rule ignores it.
    m_writing = true;
    m_edit->setText(text);
    m_writing = false;
}

void TolvaStepper::offer(std::optional<qint64> value)
{
    if (value != m_value)
        Q_EMIT saved(value);
}

bool TolvaStepper::savesCleared(const QString& trimmed)
{
    if (!trimmed.isEmpty())
        return false;
    if (m_value)
        Q_EMIT saved(std::nullopt);
    return true;
}

void TolvaStepper::save()
{
    const QString trimmed = trimmedBlanks(m_edit->text());
    if (savesCleared(trimmed))
        return;
    const std::optional<qint64> n = number(trimmed);
    if (!n) {
        setDraft(format(m_value));
        return;
    }
    const std::optional<qint64> v = normalise(*n, m_range);
    setDraft(format(v));
    offer(v);
}

bool TolvaStepper::holds(std::optional<qint64> value) const
{
    const QString trimmed = trimmedBlanks(m_edit->text());
    if (trimmed.isEmpty())
        return !value;
    // An unreadable draft is put back at the end whatever the value.
    const std::optional<qint64> n = number(trimmed);
    return !n || normalise(*n, m_range) == value;
}

void TolvaStepper::step(qint64 amount)
{
    const qint64 from = m_value.value_or(0);
    // Saturating, so stepping at the ends of the integers cannot overflow.
    qint64 sum = 0;
    if (__builtin_add_overflow(from, amount, &sum))
        sum = amount > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    const std::optional<qint64> v = normalise(sum, m_range);
    setDraft(format(v));
    offer(v);
}

void TolvaStepper::draftChanged()
{
    if (m_writing || !m_commit->focused() || !SettingsEditor::seLive(this))
        return;
    const QString trimmed = trimmedBlanks(m_edit->text());
    if (savesCleared(trimmed))
        return;
    const std::optional<qint64> n = number(trimmed);
    if (!n || *n < m_range.lower || *n > m_range.upper)
        return;
    offer(*n == 0 ? std::nullopt : std::optional<qint64>(*n));
}
