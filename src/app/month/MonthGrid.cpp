// MonthGrid: the weekday header over the month canvas.
#include "app/month/MonthGrid.h"

#include "app/month/MonthCanvas.h"
#include "app/month/MonthPainter.h"
#include "base/Clock.h"
#include "base/SkeletonText.h"
#include "model/core/CalendarModel.h"
#include "ui/style/Color.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"

#include <QPainter>

MonthGrid::MonthGrid(CalendarModel& model, bool shelved, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_canvas(new MonthCanvas(model, false, this, shelved))
{
    setObjectName(QStringLiteral("monthGrid"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QStringList MonthGrid::weekdayNames() const
{
    const Calendar calendar = m_model.calendar();
    const QDateTime first = m_model.weekStart(Clock::shared().now());
    QStringList names;
    for (int i = 0; i < 7; ++i) {
        const QDate date = calendar.dateOf(calendar.addDays(first, i).value_or(first));
        names.append(skeletonText(date.startOfDay(), "EEE"));
    }
    return names;
}

void MonthGrid::refresh(bool dark)
{
    // The header is a 28-point strip: repainting it on every change keeps its
    // names in step with the first weekday and the locale.
    m_dark = dark;
    update(0, 0, width(), headerHeight);
    m_canvas->setDark(dark);
    m_canvas->follow(m_model.anchor(), m_model.scrollKey());
}

void MonthGrid::resizeEvent(QResizeEvent*)
{
    m_canvas->setGeometry(0, headerHeight, width(), std::max(0, height() - headerHeight));
}

void MonthGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toColor(Theme::surface(m_dark)));
    painter.setFont(MonthTextLines::font(MonthFontKind::Date));
    // The weekday names are in the secondary ink, dimmed on purpose.
    const QColor secondary = MonthLook::secondaryFor(m_dark);
    painter.setPen(secondary);
    const QStringList names = weekdayNames();
    const double colW = width() / 7.0;
    {
        const TextInk::Dim dimmed(secondary);
        for (int i = 0; i < 7; ++i)
            painter.drawText(QRectF(i * colW, 0, colW, headerHeight), Qt::AlignCenter, names[i]);
    }
    painter.fillRect(QRectF(0, headerHeight - 1, width(), 1), toColor(m_dark ? RGB::white() : RGB::black(), 0.1));
}
