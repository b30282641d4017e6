/*
 * Builds a small form that edits a copy of a repeat rule and hands the finished rule to a
 * callback. Interval, unit and weekday changes go into `m_rule` as they are made, while the chosen
 * end stays in `m_ends`, the day field and the times field until `done()` joins everything through
 * `finished()`. After a change the handlers call `refresh()`, which sets the controls from that
 * state. The static functions hold the rule logic and work without the widget.
 */
#include "app/when/CustomRepeat.h"

#include "app/when/DayField.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A round weekday toggle: accent fill when on, a faint disc when off.
class WeekdayButton : public QAbstractButton {
public:
    explicit WeekdayButton(const QString& letter)
    {
        setText(letter);
        setCheckable(true);
        setFixedSize(24, 24);
        // Tab reaches the button, but a click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
        QFont font = this->font();
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        setFont(font);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TolvaPalette palette = TolvaPalette::of(this);
        QColor off = palette.header1();
        off.setAlphaF(0.07f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? palette.primary() : off);
        painter.drawEllipse(rect());
        painter.setPen(isChecked() ? QColor(Qt::white) : palette.header1());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// Starts from the widget's own font, so only size and weight differ from it.
QFont formFont(const QWidget* widget, int size = 12, QFont::Weight weight = QFont::Normal)
{
    QFont font = widget->font();
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

// A number field of the form: 44 points wide in the field chrome.
TolvaFieldBox* numberBox(QLineEdit* edit)
{
    TolvaFieldBox* box = tolvaField(edit, 8, 8);
    box->setFixedWidth(44);
    return box;
}

} // namespace

// `until` is looked at first, so a rule holding both ends shows as "On".
CustomRepeat::Ends CustomRepeat::endsOf(const RepeatRule& rule)
{
    if (rule.until)
        return Ends::on;
    if (rule.count)
        return Ends::after;
    return Ends::never;
}

// The day the end field starts with: the rule's own end, or three months after `day` as a
// suggestion, or `day` itself when the calendar gives no such date.
QDateTime CustomRepeat::endDateOf(const RepeatRule& rule, const QDateTime& day, const Calendar& calendar)
{
    if (rule.until)
        return *rule.until;
    return calendar.addMonths(day, 3).value_or(day);
}

int CustomRepeat::timesOf(const RepeatRule& rule)
{
    return rule.count.value_or(10);
}

// Works on its own copy of the rule, so the form's `m_rule` stays as it was.
RepeatRule CustomRepeat::finished(
    RepeatRule rule, int interval, Ends ends, const QDateTime& endDate, int times, const Calendar& calendar)
{
    // An empty field reads as 0 and the validator lets negatives through; both become 1 here.
    rule.interval = std::max(1, interval);
    // Only a weekly rule keeps plain weekday codes. For other units a two-letter code such as "MO"
    // is dropped and a longer one such as "2MO" stays. Doing this here, not when the unit changes,
    // lets a switch from weekly to monthly and back keep the ticked days.
    if (rule.freq != RepeatRule::Freq::weekly) {
        QStringList numbered;
        for (const QString& code : std::as_const(rule.byDay)) {
            if (code.size() > 2)
                numbered.append(code);
        }
        rule.byDay = numbered;
    }
    std::optional<QDateTime> until;
    std::optional<int> count;
    if (ends == Ends::on)
        until = endDate;
    else if (ends == Ends::after)
        count = std::max(1, times);
    // An end chosen as the rule came keeps the rule's own (an UNTIL as the
    // server wrote it included); only a changed end is written anew.
    bool unchanged = false;
    // Days are compared by calendar date, so an `until` at 17:30 equals a picked midnight of the
    // same day and keeps its time. A count of 5 with 5 typed is unchanged, with 6 it is not. A
    // rule that came with both ends matches no case and is written anew.
    switch (ends) {
    case Ends::never:
        unchanged = !rule.until && !rule.count;
        break;
    case Ends::on:
        unchanged = rule.until && !rule.count && calendar.dateOf(*rule.until) == calendar.dateOf(endDate);
        break;
    case Ends::after:
        unchanged = !rule.until && rule.count == count;
        break;
    }
    // At most one of the two is set here; both are empty for "Never", which clears the end.
    if (!unchanged)
        rule.setEnd(until, count);
    return rule;
}

// Matches whole codes, so "2MO" doesn't count as "MO".
void CustomRepeat::toggle(RepeatRule& rule, int index, const QDateTime& day, const Calendar& calendar)
{
    const QString code = RepeatRule::codes().value(index);
    if (rule.byDay.contains(code))
        rule.byDay.removeAll(code);
    else
        rule.byDay.append(code);
    // The list is never left empty: with a Monday as `day`, switching off a lone "MO" puts it
    // straight back.
    if (rule.byDay.isEmpty())
        rule.byDay = { RepeatRule::code(day, calendar) };
}

CustomRepeat::CustomRepeat(const QDateTime& day, const RepeatRule& rule, Done onDone, QWidget* parent)
    : QWidget(parent)
    , m_day(day)
    , m_calendar(Calendar::current())
    , m_rule(rule)
    , m_onDone(std::move(onDone))
{
    setFont(formFont(this));
    setFixedWidth(280);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    // Every n units.
    auto* freqRow = new QHBoxLayout;
    freqRow->setSpacing(6);
    auto* every = new QLabel(u"Every"_s);
    every->setTextFormat(Qt::PlainText);
    freqRow->addWidget(every);
    m_interval = new TolvaLineEdit;
    // Set before `textChanged` is connected, as `refresh()` needs controls that don't exist yet.
    m_interval->setText(QString::number(m_rule.interval));
    m_interval->setValidator(new QIntValidator(-9999, 9999, m_interval));
    freqRow->addWidget(numberBox(m_interval));
    m_freq = new QComboBox;
    // Added without text: the unit names depend on the interval, so `refresh()` fills them in.
    for (int i = 0; i < RepeatRule::allFreqs().size(); ++i)
        m_freq->addItem(QString());
    freqRow->addWidget(m_freq);
    freqRow->addStretch();
    column->addLayout(freqRow);

    // The weekdays, Sunday first whatever the first weekday.
    m_weekdayRow = new QWidget;
    auto* weekdayRow = new QHBoxLayout(m_weekdayRow);
    weekdayRow->setContentsMargins(0, 0, 0, 0);
    weekdayRow->setSpacing(4);
    const QLocale locale;
    // Position i stands for calendar weekday i + 1 and for `RepeatRule::codes()[i]`; the buttons,
    // `toggle()` and `refresh()` all rely on this one order.
    for (int i = 0; i < 7; ++i) {
        const QString letter = locale.standaloneDayName(Calendar::qtDayOfWeek(i + 1), QLocale::NarrowFormat);
        auto* button = new WeekdayButton(letter);
        // `clicked` comes from the user, not from `setChecked()`, so `refresh()` can't set this
        // off again. That refresh also re-checks a button whose day `toggle()` put back.
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            toggle(m_rule, i, m_day, m_calendar);
            refresh();
        });
        m_weekdays.append(button);
        weekdayRow->addWidget(button);
    }
    weekdayRow->addStretch();
    column->addWidget(m_weekdayRow);

    // The end.
    auto* endColumn = new QVBoxLayout;
    endColumn->setSpacing(6);
    // In the secondary ink of the scheme the form draws in.
    auto* endsTitle = new TolvaLabel(
        u"Ends"_s, formFont(this, 12, QFont::Medium), [](const TolvaPalette& palette) { return palette.caption(); },
        TolvaLabel::Lines::OneWhole);
    endColumn->addWidget(endsTitle);
    m_endGroup = new QButtonGroup(this);
    const QList<std::pair<Ends, QString>> choices { { Ends::never, u"Never"_s }, { Ends::on, u"On"_s },
        { Ends::after, u"After"_s } };
    for (const auto& [ends, title] : choices) {
        auto* radio = new QRadioButton(title);
        // The id is the `Ends` value itself, which the click handler, `endButton()` and
        // `refresh()` convert back and forth.
        m_endGroup->addButton(radio, int(ends));
        endColumn->addWidget(radio);
    }
    connect(m_endGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_ends = Ends(id);
        refresh();
    });
    // The day field of the when rows: typed, or picked in its month grid,
    // whose today is the application's.
    const QDateTime endDay = m_calendar.startOfDay(endDateOf(m_rule, m_day, m_calendar));
    // The picked day is stored in the field alone; `done()` reads it from there.
    m_endDate = new DayField(endDay, { endDay, endDay }, m_calendar, [this](const QDateTime& picked) {
        const QDateTime day = m_calendar.startOfDay(picked);
        m_endDate->setDay(day, { day, day }, m_calendar);
    });
    endColumn->addWidget(m_endDate, 0, Qt::AlignLeft);
    m_afterRow = new QWidget;
    auto* afterRow = new QHBoxLayout(m_afterRow);
    afterRow->setContentsMargins(0, 0, 0, 0);
    afterRow->setSpacing(6);
    m_times = new TolvaLineEdit;
    m_times->setValidator(new QIntValidator(-9999, 9999, m_times));
    afterRow->addWidget(numberBox(m_times));
    m_timesLabel = new QLabel;
    m_timesLabel->setTextFormat(Qt::PlainText);
    afterRow->addWidget(m_timesLabel);
    afterRow->addStretch();
    endColumn->addWidget(m_afterRow);
    column->addLayout(endColumn);

    // Done.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The default button, in the accent; Return in the form presses it.
    m_done = new TolvaButton(u"Done"_s, TolvaButtonKind::primary);
    buttons->addWidget(m_done);
    column->addLayout(buttons);

    connect(m_interval, &QLineEdit::textChanged, this, [this] {
        m_rule.interval = typedInterval();
        refresh();
    });
    // `activated` reports only the user's choice, so `setCurrentIndex()` in `refresh()` doesn't
    // come back here.
    connect(m_freq, &QComboBox::activated, this, [this](int index) {
        m_rule.freq = RepeatRule::allFreqs().value(index, RepeatRule::Freq::weekly);
        refresh();
    });
    // Needed for the "time" or "times" label; the number itself is read in `done()`.
    connect(m_times, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_interval, &QLineEdit::returnPressed, this, &CustomRepeat::done);
    connect(m_times, &QLineEdit::returnPressed, this, &CustomRepeat::done);
    connect(m_done, &TolvaButton::clicked, this, &CustomRepeat::done);
    appear();
}

QRadioButton* CustomRepeat::endButton(Ends ends) const
{
    return qobject_cast<QRadioButton*>(m_endGroup->button(int(ends)));
}

// Each showing resets the end controls from `m_rule`, dropping an end chosen but not finished.
// Interval, unit and weekdays are already in `m_rule` and survive.
void CustomRepeat::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    appear();
}

void CustomRepeat::keyPressEvent(QKeyEvent* event)
{
    // Return presses "Done" wherever the focus is, but in a text field: the
    // number fields press it themselves, and the day field reads its day.
    const bool inField = qobject_cast<QLineEdit*>(focusWidget()) != nullptr;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !inField) {
        event->accept();
        done();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Each time the form appears, its end follows the rule it edits.
void CustomRepeat::appear()
{
    // Set before the times text, whose change runs `refresh()`, which reads `m_ends`.
    m_ends = endsOf(m_rule);
    const QDateTime endDay = m_calendar.startOfDay(endDateOf(m_rule, m_day, m_calendar));
    m_endDate->setDay(endDay, { endDay, endDay }, m_calendar);
    m_times->setText(QString::number(timesOf(m_rule)));
    // Still needed, since setting the same text again sends no `textChanged`.
    refresh();
}

// Gives 0 for an empty field or a lone minus sign; `finished()` raises it to 1.
int CustomRepeat::typedInterval() const
{
    return m_interval->text().toInt();
}

int CustomRepeat::typedTimes() const
{
    return m_times->text().toInt();
}

// Moves state into the controls and never writes `m_rule` or `m_ends`, so any handler may call it
// after its own change.
void CustomRepeat::refresh()
{
    const int interval = typedInterval();
    for (int i = 0; i < RepeatRule::allFreqs().size(); ++i)
        m_freq->setItemText(i, RepeatRule::unit(RepeatRule::allFreqs()[i], interval));
    m_freq->setCurrentIndex(int(RepeatRule::allFreqs().indexOf(m_rule.freq)));
    m_weekdayRow->setVisible(m_rule.freq == RepeatRule::Freq::weekly);
    for (int i = 0; i < m_weekdays.size(); ++i)
        m_weekdays[i]->setChecked(m_rule.byDay.contains(RepeatRule::codes()[i]));
    if (QAbstractButton* chosen = m_endGroup->button(int(m_ends)))
        chosen->setChecked(true);
    m_endDate->setVisible(m_ends == Ends::on);
    m_afterRow->setVisible(m_ends == Ends::after);
    m_timesLabel->setText(typedTimes() == 1 ? u"time"_s : u"times"_s);
    // Rows were shown or hidden above, so the form takes its new height.
    adjustSize();
}

void CustomRepeat::done()
{
    // Midnight of the picked day in the form's calendar; if that can't be made, the rule's own or
    // suggested end is used. `finished()` ignores the date unless the end is "On".
    const std::optional<QDateTime> endDay = m_calendar.at(m_calendar.dateOf(m_endDate->day()), QTime(0, 0));
    const RepeatRule rule = finished(m_rule, typedInterval(), m_ends,
        endDay.value_or(endDateOf(m_rule, m_day, m_calendar)), typedTimes(), m_calendar);
    if (m_onDone) {
        // The hook may delete this form and `m_onDone` with it; the local copy keeps the running
        // function alive. Nothing after the call may touch the form.
        const Done onDone = m_onDone;
        onDone(rule);
    }
}
