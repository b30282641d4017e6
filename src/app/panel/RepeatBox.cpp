/*
 * Shows a repeat rule as a sentence on a menu face and, for a weekly rule, as a strip of day
 * chips. The box is built from one rule and does not update itself: choices in the menu and clicks
 * on chips both produce a new rule that goes to `onChange`, while `m_rule` and the chips stay as
 * they were. The wording and the toggling are static functions of their arguments, independent of
 * any widget.
 */
#include "app/panel/RepeatBox.h"
#include "base/SkeletonText.h"

#include "app/when/RepeatMenu.h"

#include "base/RGB.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

/// One weekday chip: a 20-point circle, filled while its day is on.
class DayChip : public QAbstractButton {
public:
    // `on` is fixed for the chip's life; a click does not change its fill.
    DayChip(const QString& symbol, bool on, QWidget* parent)
        : QAbstractButton(parent)
        , m_on(on)
    {
        setText(symbol);
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const TolvaPalette palette = TolvaPalette::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_on) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.dayOn());
            painter.drawEllipse(QRectF(rect()));
        }
        // A day that is off has no circle, only its letter in faint label ink.
        QColor ink = m_on ? palette.onAccent() : palette.label();
        if (!m_on)
            ink.setAlphaF(0.31f);
        QFont font = this->font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_on;
};

/// The sentence of the rule: the repeat menu's face, wrapping when long.
/// Its labels carry their ink in style sheets, which take nothing from the
/// parent: the ink is set again whenever the face's scheme may have changed.
class RuleFace : public QWidget {
public:
    // The second label exists only when there is a second text, so `m_second` may stay null. The
    // ink comes last because it needs the labels in place.
    explicit RuleFace(const std::pair<QString, QString>& texts, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(11, 0, 8, 0);
        layout->setSpacing(3);
        m_main = new QLabel(texts.first, this);
        m_main->setTextFormat(Qt::PlainText);
        m_main->setWordWrap(true);
        layout->addWidget(m_main);
        if (!texts.second.isEmpty()) {
            m_second = new QLabel(texts.second, this);
            m_second->setTextFormat(Qt::PlainText);
            layout->addWidget(m_second);
        }
        layout->addStretch(1);
        setMinimumHeight(22);
        applyInk();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // A new parent can bring another scheme, and the face is first built without one.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
            applyInk();
    }

private:
    void applyInk()
    {
        const bool dark = ColorScheme::isDark(this);
        // `m_inkedDark` is empty at first, so the constructor's call always sets the ink; later
        // calls do work only when the scheme really changed.
        if (m_inkedDark == dark)
            return;
        m_inkedDark = dark;
        m_main->setStyleSheet(u"color: %1;"_s.arg(dark ? u"#bababa"_s : u"#6e6e6e"_s));
        if (m_second) {
            QColor ink = TolvaPalette(dark).placeholder();
            ink.setAlphaF(0.65f);
            // The name must include the alpha, or the style sheet would draw the second text fully
            // opaque.
            m_second->setStyleSheet(u"color: %1;"_s.arg(ink.name(QColor::HexArgb)));
        }
    }

    QLabel* m_main = nullptr;
    QLabel* m_second = nullptr;
    std::optional<bool> m_inkedDark;
};

} // namespace

RepeatBox::RepeatBox(
    const QDateTime& day, const std::optional<RepeatRule>& rule, bool disabled, OnChange onChange, QWidget* parent)
    : QWidget(parent)
    , m_day(day)
    , m_rule(rule)
    , m_disabled(disabled)
    , m_onChange(std::move(onChange))
{
    setFixedWidth(180);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    // The whole sentence is the menu's face: a click opens the presets and
    // the custom form; every choice goes to `onChange`.
    m_menu = new RepeatMenu(
        m_day, m_rule,
        [change = m_onChange](const std::optional<RepeatRule>& chosen) {
            if (change)
                change(chosen);
        },
        new RuleFace(line(m_rule, m_day)), this);
    m_menu->setObjectName(u"repeatMenu"_s);
    m_menu->setDisabled(m_disabled);
    column->addWidget(m_menu);
    if (m_rule && m_rule->freq == RepeatRule::Freq::weekly) {
        auto* strip = new QWidget(this);
        strip->setFixedHeight(28);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(0);
        const QLocale locale;
        for (int index : order) {
            const QString code = RepeatRule::codes().at(index);
            // `QLocale` counts Monday as 1 to Sunday as 7, while the indices here have Sunday as
            // 0, so only Sunday needs mapping.
            const QString symbol = locale.dayName(index == 0 ? 7 : index, QLocale::NarrowFormat);
            auto* chip = new DayChip(symbol, m_rule->byDay.contains(code), strip);
            chip->setEnabled(!m_disabled);
            connect(chip, &QAbstractButton::clicked, this, [this, index] { clickChip(index); });
            row->addWidget(chip);
            // Sunday is last in `order`, so there are stretches between chips but none after them.
            // Of the 180 points, 24 are margins and 140 are the seven chips, which leaves 16 to
            // share among six gaps.
            if (index != 0)
                row->addStretch(1);
        }
        column->addWidget(strip);
    }
}

std::pair<QString, QString> RepeatBox::line(const std::optional<RepeatRule>& rule, const QDateTime& day)
{
    if (!rule)
        return { u"Does not repeat"_s, {} };
    if (rule->freq != RepeatRule::Freq::weekly)
        return { rule->label(day, false), {} };
    // An interval of 2 with a count of 5 gives "Every 2 weeks" and "5 times". An end date is
    // looked at first, so it wins if a rule has both.
    const QString main = rule->interval == 1 ? u"Weekly"_s : u"Every %1 weeks"_s.arg(rule->interval);
    if (rule->until)
        return { main, u"until "_s + skeletonText(*rule->until, "yMMMd") };
    if (rule->count)
        return { main, u"%1 times"_s.arg(*rule->count) };
    return { main, {} };
}

// Works on a copy and leaves `rule` untouched. With days 1 and 3 on, a click on 3 leaves 1; a
// click on 1 then empties the list, and the weekday of `day` is put in. If that weekday is the
// only one on, clicking it changes nothing. A day switched on goes to the end of the list, so the
// list is not in weekday order.
RepeatRule RepeatBox::toggled(const RepeatRule& rule, int index, const QDateTime& day)
{
    RepeatRule copy = rule;
    const QString code = RepeatRule::codes().at(index);
    if (copy.byDay.contains(code))
        copy.byDay.removeAll(code);
    else
        copy.byDay.append(code);
    // The last day cannot go: the event's own weekday comes back.
    if (copy.byDay.isEmpty())
        copy.byDay = { RepeatRule::code(day) };
    return copy;
}

void RepeatBox::clickChip(int index)
{
    // The call is public and can come without a chip, so it checks for itself; with no rule there
    // is nothing to toggle.
    if (m_disabled || !m_rule)
        return;
    m_onChange(toggled(*m_rule, index, m_day));
}
