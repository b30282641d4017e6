#pragma once

#include "base/Calendar.h"
#include "phrase/RepeatRule.h"

#include <QWidget>

#include <functional>

class DayField;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TolvaButton;

/// The small form that composes a repeat rule the presets do not offer:
/// every n days, weeks, months or years, on chosen weekdays, ending never,
/// on a day or after a number of times. "Done" hands the finished rule on.
class CustomRepeat : public QWidget {
    Q_OBJECT

public:
    enum class Ends { never, on, after };

    using Done = std::function<void(const RepeatRule& rule)>;

    CustomRepeat(const QDateTime& day, const RepeatRule& rule, Done onDone, QWidget* parent = nullptr);

    // What the form shows of a rule when it appears.
    static Ends endsOf(const RepeatRule& rule);
    static QDateTime endDateOf(const RepeatRule& rule, const QDateTime& day, const Calendar& calendar);
    static int timesOf(const RepeatRule& rule);

    /// The finished rule from a copy of `rule` and the form's interval and
    /// end: the interval at least 1, plain weekday codes dropped unless
    /// weekly, and the chosen end. An end left as the rule came (an UNTIL as
    /// the server wrote it included) is kept as it was, and so is whatever
    /// else the form does not show.
    static RepeatRule finished(RepeatRule rule, int interval, Ends ends, const QDateTime& endDate, int times,
        const Calendar& calendar = Calendar::current());

    /// Switches weekday `index` (0 = Sunday) of `rule`; the last one cannot
    /// go off: `day`'s own weekday is switched on instead.
    static void toggle(
        RepeatRule& rule, int index, const QDateTime& day, const Calendar& calendar = Calendar::current());

    const RepeatRule& rule() const { return m_rule; }
    Ends ends() const { return m_ends; }

    // The form's parts (tests, the gallery).
    QLineEdit* intervalField() const { return m_interval; }
    QComboBox* freqPicker() const { return m_freq; }
    QAbstractButton* weekdayButton(int index) const { return m_weekdays.value(index); }
    QRadioButton* endButton(Ends ends) const;
    DayField* endDateField() const { return m_endDate; }
    QLineEdit* timesField() const { return m_times; }
    QLabel* timesLabel() const { return m_timesLabel; }
    TolvaButton* doneButton() const { return m_done; }

    /// Presses "Done".
    void done();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void appear();
    void refresh();
    int typedInterval() const;
    int typedTimes() const;

    QDateTime m_day;
    Calendar m_calendar;
    RepeatRule m_rule;
    Done m_onDone;
    Ends m_ends = Ends::never;
    QLineEdit* m_interval;
    QComboBox* m_freq;
    QWidget* m_weekdayRow;
    QList<QAbstractButton*> m_weekdays;
    QButtonGroup* m_endGroup;
    DayField* m_endDate;
    QWidget* m_afterRow;
    QLineEdit* m_times;
    QLabel* m_timesLabel;
    TolvaButton* m_done;
};
