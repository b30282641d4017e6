/*
 * Shows a date and time on a drop-down face and offers pickers for it in a popover. A pick is
 * turned into a whole date by onDay() or atTime() and sent out through picked(), without touching
 * m_date. Only setDate() changes m_date afterwards, and refresh() then brings the face and any
 * live pickers up to date. The popover and pickers are made for each opening and held in
 * QPointers, which turn null when those widgets are destroyed.
 */
#include "app/editor/DateTimeField.h"
#include "base/TimeText.h"

#include "app/when/MonthPicker.h"
#include "app/when/TimeField.h"
#include "base/Clock.h"
#include "base/SkeletonText.h"
#include "phrase/WhenTyping.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/style/TolvaFont.h"

#include <QVBoxLayout>

DateTimeField::DateTimeField(const QDateTime& date, const Calendar& calendar, QWidget* parent)
    : QWidget(parent)
    , m_date(date)
    , m_calendar(calendar)
    , m_face(new TolvaDropdown(QString()))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_face, &QAbstractButton::clicked, this, &DateTimeField::open);
    refresh();
}

DateTimeField::~DateTimeField()
{
    // The pointer is null if the field was never opened or its popover is already gone, and
    // deleting null does nothing.
    delete m_popover;
}

QString DateTimeField::faceText(const QDateTime& date, const QLocale& locale, const QTimeZone& zone)
{
    return dayAndTimeText(date, "EEEdMMM", locale, zone);
}

QString DateTimeField::faceText() const
{
    return faceText(m_date, m_calendar.locale, m_calendar.zone);
}

QDateTime DateTimeField::onDay(const QDateTime& date, const QDateTime& day, const Calendar& calendar)
{
    // The day comes from one value and the time from the other, both read through the calendar: 15
    // Dec 09:30 moved to 20 Dec gives 20 Dec 09:30.
    const QDateTime moved(calendar.dateOf(day), calendar.timeOf(date), calendar.zone);
    // If Qt finds the combined day and time invalid, the old date is returned, so no invalid date
    // goes out through picked().
    return moved.isValid() ? moved : date;
}

QDateTime DateTimeField::atTime(const QDateTime& date, QTime time, const Calendar& calendar)
{
    const QDateTime moved(calendar.dateOf(date), time, calendar.zone);
    return moved.isValid() ? moved : date;
}

void DateTimeField::setDate(const QDateTime& date)
{
    // QDateTime compares moments, so the same moment given in another zone changes nothing here.
    // The face is written in the calendar's zone either way.
    if (date == m_date)
        return;
    m_date = date;
    refresh();
}

void DateTimeField::refresh()
{
    m_face->face()->setText(faceText());
    // Null before the first opening and again once the popover's content is destroyed; then only
    // the face needs the new date.
    if (m_month) {
        const QDateTime day = m_calendar.startOfDay(m_date);
        m_month->update(m_date, m_date, { day, day }, m_calendar,
            [this](const QDateTime& picked) { Q_EMIT this->picked(onDay(m_date, picked, m_calendar)); });
    }
    // The quarter hours are worked out again because they belong to the day of m_date, which may
    // have changed.
    if (m_time)
        m_time->setTime(m_date, TimeField::quarters(m_date, m_calendar), std::nullopt, m_calendar);
}

bool DateTimeField::isOpen() const
{
    return m_popover && m_popover->isOpen();
}

QWidget* DateTimeField::pickers()
{
    // Made without a parent: the caller has to take it over, as open() does by handing it to the
    // popover.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    const QDateTime day = m_calendar.startOfDay(m_date);
    // The callback reads m_date when a day is picked, not when the grid is made, so a time changed
    // earlier in the same popover is kept.
    m_month = new MonthPicker(m_date, m_date, { day, day }, m_calendar,
        [this](const QDateTime& picked) { Q_EMIT this->picked(onDay(m_date, picked, m_calendar)); });
    // The hour and minutes: typed ("11:45", "2pm") or picked from the
    // quarter hours of the day, each going out at once as the whole date.
    TimeField::Reading reading = [this](const QString& text) -> std::optional<QDateTime> {
        const std::optional<WhenTyping::TypedStart> typed
            = WhenTyping::start(text, m_date, m_calendar, Clock::shared().now());
        return typed ? std::optional(typed->start) : std::nullopt;
    };
    // Only the time of day is taken from the typed start and put on the field's own day, even if
    // the text was read as another day. Text that cannot be read emits nothing.
    TimeField::Read read = [this](const QString& text) {
        if (const std::optional<WhenTyping::TypedStart> typed
            = WhenTyping::start(text, m_date, m_calendar, Clock::shared().now()))
            Q_EMIT picked(atTime(m_date, m_calendar.timeOf(typed->start), m_calendar));
    };
    TimeField::Pick pick
        = [this](const QDateTime& time) { Q_EMIT picked(atTime(m_date, m_calendar.timeOf(time), m_calendar)); };
    m_time = new TimeField(m_date, TimeField::quarters(m_date, m_calendar), std::nullopt, m_calendar,
        std::move(reading), std::move(read), std::move(pick));
    column->addWidget(m_month, 0, Qt::AlignLeft);
    column->addWidget(m_time, 0, Qt::AlignLeft);
    return content;
}

void DateTimeField::open()
{
    // A second popover would overwrite m_popover, and the destructor could no longer reach the
    // first.
    if (isOpen())
        return;
    m_popover = new TolvaPopover(pickers(), m_face);
    connect(m_popover, &TolvaPopover::closed, this, [this] {
        // Deleted later because the popover is still in the middle of emitting closed at this
        // point.
        if (m_popover)
            m_popover->deleteLater();
    });
    m_popover->open();
}
