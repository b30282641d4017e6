/*
 * Edits an optional number as text, with a unit label that follows the digits. Typed text goes
 * through read(), is held to the range and leaves by the saved signal; m_value is not touched on
 * that path, but is stored when the owner calls setValue(). DraftCommit is given the callbacks
 * that save or restore the draft, and its focused() decides whether outside values may replace the
 * text. In a live editor, textChanged() also reports values while the user types.
 */
#include "ui/settings/SENumberField.h"

#include "base/BlankText.h"

#include "ui/controls/DraftCommit.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/settings/SEBox.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <charconv>
#include <cmath>
#include <limits>

SENumberField::Reading SENumberField::read(const QString& typed, bool decimal)
{
    // Any space separator (a no-break space after a pasted number) and tabs
    // go; a line break stays and makes the text unreadable.
    QString text = trimmedBlanks(typed, Blanks::Unicode);
    if (text.isEmpty())
        return { Reading::Kind::empty, 0 };
    // A comma is a decimal point in every locale, never a grouping: "1,000"
    // reads 1, and a grouped number does not read at all.
    text.replace(u',', u'.');
    // from_chars takes no "+" and reads "-" itself; the sign is ours, once.
    bool negative = false;
    // Only one sign is taken off, so "--5" still starts with a dash at the next check and is
    // unreadable.
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    // Requiring a digit or a point first also keeps out "inf" and "nan", which from_chars would
    // accept, and a sign standing alone.
    if (text.isEmpty() || !(text[0].isDigit() || text[0] == u'.'))
        return { Reading::Kind::unreadable, 0 };
    // A digit outside Latin-1 passes isDigit() but has no Latin-1 form, so from_chars stops at it
    // and the text is unreadable.
    const QByteArray bytes = text.toLatin1();
    double number = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), number);
    // The whole text must be used up: "1,234,5" has become "1.234.5", parsing stops at the second
    // point, and it is refused rather than read as 1.234. Numbers too large for a double fail here
    // too.
    if (error != std::errc() || end != bytes.constData() + bytes.size() || !std::isfinite(number))
        return { Reading::Kind::unreadable, 0 };
    if (negative)
        number = -number;
    if (!decimal)
        number = std::round(number); // halves away from zero
    // Adding 0.0 turns negative zero into plain zero, as for "-0", or "-0.4" rounded to a whole
    // number.
    return { Reading::Kind::number, number + 0.0 };
}

QString SENumberField::format(std::optional<double> value, bool decimal)
{
    if (!value || !std::isfinite(*value))
        return {};
    char buffer[64];
    // A fraction is written in the shortest form that reads back as the same double; 3.0 has none
    // and goes on to be shown as "3".
    if (decimal && *value != std::round(*value)) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value);
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    // Whole part, cut toward zero, within what a 64-bit integer shows.
    constexpr double limit = 9.2e18;
    // The limit lies just below the largest long long, because casting a double beyond that range
    // is undefined.
    const auto whole = static_cast<long long>(std::clamp(std::trunc(*value), -limit, limit));
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

double SENumberField::clamp(double value, Range range)
{
    // The upper bound is applied last, so it wins if the bounds are ever crossed. In 0 to 10, 12
    // gives 10.
    return std::min(std::max(value, range.lower), range.upper);
}

SENumberField::SENumberField(std::optional<double> value, const QString& suffix, const QString& placeholder,
    bool optional, bool decimal, Range range, bool disabled, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_optional(optional)
    , m_decimal(decimal)
    , m_range(range)
    , m_disabled(disabled)
    , m_edit(new TolvaLineEdit(placeholder))
    , m_suffix(new QLabel(suffix))
{
    m_suffix->setTextFormat(Qt::PlainText);
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    row->addWidget(m_suffix, 0, Qt::AlignVCenter);
    row->addStretch(1);
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_box = new SEBox(inner);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPalette dim = m_suffix->palette();
    QColor secondary = dim.color(QPalette::WindowText);
    secondary.setAlphaF(0.5f);
    dim.setColor(QPalette::WindowText, secondary);
    m_suffix->setPalette(dim);

    // The textChanged signal is not connected yet, so the unit's visibility and the editor's width
    // are set by hand after the first text.
    m_edit->setText(format(value, decimal));
    m_suffix->setVisible(!m_edit->text().isEmpty());
    fitEditor();
    setFocusProxy(m_edit);
    // The first callback saves the draft and the second puts back the text of m_value, read when
    // it runs and not captured here.
    m_commit = new DraftCommit(
        m_edit, [this] { save(); }, [this] { m_edit->setText(format(m_value, m_decimal)); });
    // Connected only after m_commit exists, since the slot asks it for the focus.
    connect(m_edit, &QLineEdit::textChanged, this, &SENumberField::textChanged);
    if (disabled) {
        setEnabled(false);
        auto* fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.45);
        setGraphicsEffect(fade);
    }
}

QString SENumberField::text() const
{
    return m_edit->text();
}

bool SENumberField::isFocused() const
{
    return m_commit->focused();
}

void SENumberField::setValue(std::optional<double> value)
{
    // holds() reads the text in the editor, so it has to run before setText() below can replace
    // that text.
    if (value != m_value)
        m_commit->valueChanged(holds(value));
    m_value = value;
    // The user's typing is never overwritten.
    if (!m_commit->focused())
        m_edit->setText(format(value, m_decimal));
}

// Settles the draft: empty text clears an optional value, a number is clamped, and anything else
// goes back to the text of m_value. In a range of 0 to 10, typing 12 shows 10 and emits saved(10),
// unless the value is 10 already.
void SENumberField::save()
{
    const Reading reading = read(m_edit->text(), m_decimal);
    switch (reading.kind) {
    case Reading::Kind::empty:
        if (m_optional) {
            // Clearing a field that has no value reports nothing.
            if (m_value)
                Q_EMIT saved(std::nullopt);
        } else {
            m_edit->setText(format(m_value, m_decimal));
        }
        return;
    case Reading::Kind::unreadable:
        m_edit->setText(format(m_value, m_decimal));
        return;
    case Reading::Kind::number: {
        const double clamped = clamp(reading.value, m_range);
        m_edit->setText(format(clamped, m_decimal));
        if (!m_value || *m_value != clamped)
            Q_EMIT saved(clamped);
        return;
    }
    }
}

// Tells whether saving the present text would leave `value` as it is, following the same cases as
// save(); the two must change together. With a range of 0 to 10, the text "12" holds 10 but not
// 12.
bool SENumberField::holds(std::optional<double> value) const
{
    const Reading reading = read(m_edit->text(), m_decimal);
    switch (reading.kind) {
    case Reading::Kind::empty:
        // Empty text in a field that is not optional is put back by save(), so it agrees with
        // whatever value comes in.
        return !m_optional || !value;
    case Reading::Kind::unreadable:
        // Put back at the end whatever the value.
        return true;
    case Reading::Kind::number:
        return value && *value == clamp(reading.value, m_range);
    }
    return true;
}

void SENumberField::textChanged()
{
    m_suffix->setVisible(!m_edit->text().isEmpty());
    fitEditor();
    // The focus test also keeps the setText() in setValue(), made only while unfocused, from being
    // reported back as an edit.
    if (!m_commit->focused() || !SettingsEditor::seLive(this))
        return;
    const Reading reading = read(m_edit->text(), m_decimal);
    if (reading.kind == Reading::Kind::empty) {
        if (m_optional && m_value)
            Q_EMIT saved(std::nullopt);
    } else if (reading.kind == Reading::Kind::number) {
        // Numbers out of range are passed over, not clamped, while typing: on the way to 15 in a
        // range of 10 to 20, the "1" reports nothing, and clamping it would disturb the typing.
        // save() does the clamping.
        const bool inRange = reading.value >= m_range.lower && reading.value <= m_range.upper;
        if (inRange && (!m_value || *m_value != reading.value))
            Q_EMIT saved(reading.value);
    }
}

void SENumberField::fitEditor()
{
    // As wide as the text (the prompt while empty), at least 20: the unit follows the number.
    const QString shown = m_edit->text().isEmpty() ? m_edit->placeholderText() : m_edit->text();
    const int width = m_edit->fontMetrics().horizontalAdvance(shown) + 6;
    // A text 10 wide asks for 16 and gets 20, which leaves an empty field without a prompt
    // something to click.
    m_edit->setFixedWidth(std::max(20, width));
}

void SENumberField::mousePressEvent(QMouseEvent* event)
{
    // A press beside the short editor, on the unit or the empty part of the box, starts editing
    // too; accepting it keeps it from going on to the parent.
    if (!m_disabled)
        m_edit->setFocus(Qt::MouseFocusReason);
    event->accept();
}
