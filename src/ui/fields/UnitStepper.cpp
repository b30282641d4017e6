/*
 * Edits an optional number by typing or by plus and minus, and reports changes without adopting
 * them. Typed text passes through committed() on a commit or typedLive() while typing, and glyph
 * clicks go through stepped(); these static functions take the caller's value and the rules and
 * decide what to show and report. apply() carries out the outcome for commits and steps. After
 * construction m_value changes only in setValue(), so the caller must pass an accepted value back
 * before the next step can build on it.
 */
#include "ui/fields/UnitStepper.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/DraftCommit.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/StepGlyph.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The shortest text that reads back as exactly `value`, in plain notation.
QString unitFixedText(double value)
{
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // The largest doubles need 309 digits in this notation, so the buffer has room; a conversion
    // that still fails gives six decimals.
    if (result.ec != std::errc())
        return QString::number(value, 'f', 6);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool unitDiffers(double next, std::optional<double> value)
{
    // No value differs from any number, so a first number is reported.
    return !value || *value != next;
}

} // namespace

UnitStepper::UnitStepper(std::optional<double> value, const QString& suffix, const QString& placeholder, bool optional,
    bool decimal, Range range, double by, std::optional<int> width, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_rules { optional, decimal, range, by }
    , m_edit(new TolvaLineEdit(placeholder))
    , m_suffix(new TolvaLabel(
          suffix, TolvaFont::field(), [](const TolvaPalette& p) { return p.label(); }, TolvaLabel::Lines::OneWhole))
    , m_plus(new StepGlyph(u"plus"_s))
    , m_minus(new StepGlyph(u"minus"_s))
{
    controlaccessibility::setRole(this, QAccessible::SpinBox);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    row->addWidget(m_suffix, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* glyphs = new QVBoxLayout;
    glyphs->setContentsMargins(0, 0, 0, 0);
    glyphs->setSpacing(0);
    // The glyphs step without taking the focus from the typed value.
    m_plus->setFocusPolicy(Qt::NoFocus);
    m_minus->setFocusPolicy(Qt::NoFocus);
    glyphs->addWidget(m_plus);
    glyphs->addWidget(m_minus);
    row->addLayout(glyphs);
    row->setAlignment(glyphs, Qt::AlignVCenter);
    m_box = new TolvaFieldBox(content, 10, 7);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    if (width)
        setFixedWidth(*width);
    setSizePolicy(width ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusProxy(m_edit);

    m_edit->setText(format(value, m_rules.decimal));
    // The first callback commits the typed text, the second puts back the text of the caller's
    // value.
    m_commit = new DraftCommit(
        m_edit, [this] { save(); }, [this] { setShown(format(m_value, m_rules.decimal)); });
    connect(m_edit, &QLineEdit::textChanged, this, &UnitStepper::textChanged);
    connect(m_plus, &QAbstractButton::clicked, this, [this] { step(m_rules.by); });
    connect(m_minus, &QAbstractButton::clicked, this, [this] { step(-m_rules.by); });
    // The text was set before textChanged() was connected, so the unit's visibility and the
    // editor's width are set by hand here.
    m_suffix->setVisible(!m_edit->text().isEmpty());
    fitEditor();
}

UnitStepper::UnitStepper(std::optional<double> value, const QString& suffix, Range range, QWidget* parent)
    : UnitStepper(value, suffix, QString(), true, false, range, 1, defaultWidth, parent)
{
}

QString UnitStepper::format(std::optional<double> value, bool decimal)
{
    if (!value || !std::isfinite(*value))
        return {};
    // Whole values skip this branch even in decimal mode: 2.0 goes on to the whole-number format,
    // while 2.5 shows as "2.5".
    if (decimal && *value != std::round(*value))
        return unitFixedText(*value);
    return SENumberField::format(value, false);
}

int UnitStepper::decimals(double value)
{
    if (!std::isfinite(value))
        return 0;
    const QString text = unitFixedText(value);
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int(text.size() - point - 1);
}

double UnitStepper::sum(double value, double amount)
{
    const double raw = value + amount;
    // For 0.1 + 0.2 the raw sum is 0.30000000000000004; both have one decimal, so the text becomes
    // "0.3" and reads back as 0.3.
    const int places = std::max(decimals(value), decimals(amount));
    if (!std::isfinite(raw) || places == 0 || places > 15)
        return raw;
    // Rounding through the decimal text gives the double nearest the decimal sum.
    char buffer[512];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, raw, std::chars_format::fixed, places);
    if (written.ec != std::errc())
        return raw;
    double rounded = raw;
    const auto read = std::from_chars(buffer, written.ptr, rounded);
    // Adding 0.0 turns a negative zero, as read from "-0.0", into a positive one.
    return read.ec == std::errc() ? rounded + 0.0 : raw;
}

UnitStepper::Outcome UnitStepper::committed(const QString& text, std::optional<double> value, const Rules& rules)
{
    const SENumberField::Reading reading = SENumberField::read(text, rules.decimal);
    switch (reading.kind) {
    case SENumberField::Reading::Kind::empty:
        if (!rules.optional)
            return { format(value, rules.decimal), std::nullopt };
        // The outer optional says that there is something to report, the inner empty one that the
        // value is cleared.
        if (value)
            return { std::nullopt, std::optional<double>() };
        return {};
    case SENumberField::Reading::Kind::unreadable:
        return { format(value, rules.decimal), std::nullopt };
    case SENumberField::Reading::Kind::number:
        break;
    }
    // Comparison comes after clamping: with 730 stored and an upper bound of 730, typing 900
    // rewrites the text to "730" and reports nothing.
    const double next = SENumberField::clamp(reading.value, rules.range);
    Outcome outcome { format(next, rules.decimal), std::nullopt };
    if (unitDiffers(next, value))
        outcome.save = std::optional<double>(next);
    return outcome;
}

UnitStepper::Outcome UnitStepper::stepped(std::optional<double> value, double amount, const Rules& rules)
{
    double next = 0;
    if (!value) {
        // From no value, plus starts at the lower bound whatever the step size, and minus does
        // nothing.
        if (amount <= 0)
            return {};
        next = rules.range.lower;
    } else {
        next = SENumberField::clamp(sum(*value, amount), rules.range);
    }
    Outcome outcome { format(next, rules.decimal), std::nullopt };
    if (unitDiffers(next, value))
        outcome.save = std::optional<double>(next);
    return outcome;
}

std::optional<std::optional<double>> UnitStepper::typedLive(
    const QString& text, std::optional<double> value, const Rules& rules)
{
    const SENumberField::Reading reading = SENumberField::read(text, rules.decimal);
    switch (reading.kind) {
    case SENumberField::Reading::Kind::empty:
        if (rules.optional && value)
            return std::optional<double>();
        return std::nullopt;
    case SENumberField::Reading::Kind::unreadable:
        return std::nullopt;
    case SENumberField::Reading::Kind::number:
        break;
    }
    const double r = reading.value;
    // Out-of-range numbers are held back, not clamped, because they may be half typed: with a
    // range of 10 to 60, the "4" of "45" reports nothing.
    if (r < rules.range.lower || r > rules.range.upper || !unitDiffers(r, value))
        return std::nullopt;
    return std::optional<double>(r);
}

// Tests the text against the new value before m_value is replaced. If "5" was typed and the caller
// passes 5, committing would save nothing and valueChanged() gets true; if the caller passes 7,
// the text would still report 5 and it gets false.
void UnitStepper::setValue(std::optional<double> value)
{
    // Committing the text over the new value would report nothing: the typing is taken.
    if (value != m_value)
        m_commit->valueChanged(!committed(m_edit->text(), value, m_rules).save);
    m_value = value;
    // The user's typing is never overwritten.
    if (!m_commit->focused())
        setShown(format(value, m_rules.decimal));
}

QString UnitStepper::text() const
{
    return m_edit->text();
}

QString UnitStepper::suffix() const
{
    return m_suffix->text();
}

void UnitStepper::setSuffix(const QString& suffix)
{
    if (m_suffix->text() == suffix)
        return;
    m_suffix->setText(suffix);
    fitEditor();
}

bool UnitStepper::suffixShown() const
{
    // isHidden() gives the label's own flag; isVisible() would also be false while a parent is
    // hidden.
    return !m_suffix->isHidden();
}

bool UnitStepper::isFocused() const
{
    return m_commit->focused();
}

void UnitStepper::setShown(const QString& text)
{
    if (text == m_edit->text())
        return;
    // Marks the change as the field's own, so textChanged() does not report it as typing.
    m_writing = true;
    m_commit->writing([&] { m_edit->setText(text); });
    m_writing = false;
}

void UnitStepper::apply(const Outcome& outcome)
{
    // Text goes in before the signal, so if the caller answers saved() with setValue(), that text
    // is written last.
    if (outcome.text)
        setShown(*outcome.text);
    if (outcome.save)
        Q_EMIT saved(*outcome.save);
}

void UnitStepper::save()
{
    apply(committed(m_edit->text(), m_value, m_rules));
}

void UnitStepper::step(double amount)
{
    // Counts from m_value: at 5 with step 1, plus reports 6, and reports 6 again until setValue(6)
    // arrives.
    apply(stepped(m_value, amount, m_rules));
}

void UnitStepper::textChanged()
{
    // The unit and the width follow any change of text; the reporting below is for live typing
    // alone.
    m_suffix->setVisible(!m_edit->text().isEmpty());
    fitEditor();
    if (m_writing || !m_commit->focused() || !SettingsEditor::seLive(this))
        return;
    if (const std::optional<std::optional<double>> live = typedLive(m_edit->text(), m_value, m_rules))
        Q_EMIT saved(*live);
}

void UnitStepper::fitEditor()
{
    // As wide as its text (the prompt while empty), at least 14: the unit follows the number.
    const QString shown = m_edit->text().isEmpty() ? m_edit->placeholderText() : m_edit->text();
    const int width = m_edit->fontMetrics().horizontalAdvance(shown) + 4;
    m_edit->setFixedWidth(std::max(14, width));
}

void UnitStepper::mousePressEvent(QMouseEvent* event)
{
    // Anywhere on the field but the glyphs gives the number the keyboard.
    if (isEnabled())
        m_edit->setFocus(Qt::MouseFocusReason);
    event->accept();
}
