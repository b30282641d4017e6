#pragma once

#include "app/when/TimeField.h"
#include <QDateTime>
#include <QPointer>

#include <QWidget>

#include <functional>

class AvoidOverlapField;
class CalendarModel;
class SEMultiSelect;
class SwitchRow;
class TolvaOptionsDropdown;
class TolvaSegmented;

/// A time of day as text ("08:00"), typed or picked from the quarter hours in
/// the typed time field of the when rows, shown in the locale's clock. Every
/// change the user makes reports the new text through changed(); the field
/// shows a value once it is passed back (setValue).
class HourField : public TimeField {
    Q_OBJECT

public:
    explicit HourField(const QString& value, QWidget* parent = nullptr);
    /// Today at the time of day that `text` names, read as far as it goes.
    static QDateTime date(const QString& text);
    /// The "%02d:%02d" text of a moment's time of day.
    static QString text(const QDateTime& moment);
    void setValue(const QString& value);

Q_SIGNALS:
    void changed(const QString& value);

private:
    void take(const QDateTime& moment);

    QDateTime m_moment;
};

/// The user's own settings for sharing availability: work hours, non-work
/// hours, the events dodged, how far ahead, whether others find the user,
/// and what each friend sees. Every change goes to the server at once as the
/// whole record. Disabled until the settings are read, and without a
/// connection (a change there would be neither sent nor told).
class SharingSettings : public QWidget {
    Q_OBJECT

public:
    explicit SharingSettings(CalendarModel& model, QWidget* parent = nullptr);
    SEMultiSelect* work() const { return m_work; }
    TolvaSegmented* mode() const { return m_mode; }
    SEMultiSelect* nonWork() const { return m_nonWork; }
    SwitchRow* subtract() const { return m_subtract; }
    HourField* dayStart() const { return m_dayStart; }
    HourField* dayEnd() const { return m_dayEnd; }
    AvoidOverlapField* dodge() const { return m_dodge; }
    TolvaOptionsDropdown* horizon() const { return m_horizon; }
    SwitchRow* findable() const { return m_findable; }
    /// Whether the controls take input.
    bool live() const;

private:
    void refresh();

    QPointer<CalendarModel> m_model;
    QWidget* m_group;
    SEMultiSelect* m_work;
    TolvaSegmented* m_mode;
    QWidget* m_availabilities;
    SEMultiSelect* m_nonWork;
    SwitchRow* m_subtract;
    QWidget* m_outside;
    HourField* m_dayStart;
    HourField* m_dayEnd;
    AvoidOverlapField* m_dodge;
    TolvaOptionsDropdown* m_horizon;
    SwitchRow* m_findable;
};
