#include "app/editor/DateTimeField.h"

#include "app/when/MonthPicker.h"
#include "base/SkeletonText.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/style/TolvaFont.h"

#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The locale's hour-and-minute form for the time field: 24 or 12 hours as the locale has it.
QString dateTimeFieldTimeFormat(const QLocale& locale)
{
    const QString pattern = skeletonPattern("jmm", locale);
    const bool twelve = pattern.contains(u'h') || pattern.contains(u'K');
    return twelve ? QStringLiteral("h:mm AP") : QStringLiteral("HH:mm");
}

} // namespace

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
    delete m_popover;
}

QString DateTimeField::faceText(const QDateTime& date, const QLocale& locale, const QTimeZone& zone)
{
    return skeletonText(date, "EEEdMMMjmm", locale, zone);
}

QString DateTimeField::faceText() const
{
    return faceText(m_date, m_calendar.locale, m_calendar.zone);
}

QDateTime DateTimeField::onDay(const QDateTime& date, const QDateTime& day, const Calendar& calendar)
{
    const QDateTime moved(calendar.dateOf(day), calendar.timeOf(date), calendar.zone);
    return moved.isValid() ? moved : date;
}

QDateTime DateTimeField::atTime(const QDateTime& date, QTime time, const Calendar& calendar)
{
    const QDateTime moved(calendar.dateOf(date), time, calendar.zone);
    return moved.isValid() ? moved : date;
}

void DateTimeField::setDate(const QDateTime& date)
{
    if (date == m_date)
        return;
    m_date = date;
    refresh();
}

void DateTimeField::refresh()
{
    m_face->face()->setText(faceText());
    if (m_month) {
        const QDateTime day = m_calendar.startOfDay(m_date);
        m_month->update(m_date, m_date, { day, day }, m_calendar,
            [this](const QDateTime& picked) { Q_EMIT this->picked(onDay(m_date, picked, m_calendar)); });
    }
    if (m_time) {
        m_showing = true;
        m_time->setTime(m_calendar.timeOf(m_date));
        m_showing = false;
    }
}

bool DateTimeField::isOpen() const
{
    return m_popover && m_popover->isOpen();
}

QWidget* DateTimeField::pickers()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    const QDateTime day = m_calendar.startOfDay(m_date);
    m_month = new MonthPicker(m_date, m_date, { day, day }, m_calendar,
        [this](const QDateTime& picked) { Q_EMIT this->picked(onDay(m_date, picked, m_calendar)); });
    m_time = new QTimeEdit;
    m_time->setDisplayFormat(dateTimeFieldTimeFormat(m_calendar.locale));
    m_time->setFont(TolvaFont::field());
    m_time->setTime(m_calendar.timeOf(m_date));
    connect(m_time, &QTimeEdit::timeChanged, this, [this](QTime time) {
        if (!m_showing)
            Q_EMIT picked(atTime(m_date, time, m_calendar));
    });
    column->addWidget(m_month, 0, Qt::AlignLeft);
    column->addWidget(m_time, 0, Qt::AlignLeft);
    return content;
}

void DateTimeField::open()
{
    if (isOpen())
        return;
    m_popover = new TolvaPopover(pickers(), m_face);
    connect(m_popover, &TolvaPopover::closed, this, [this] {
        if (m_popover)
            m_popover->deleteLater();
    });
    m_popover->open();
}
