#include "base/Clock.h"
#include "base/TimeText.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/Transaction.h"
#include "ui/style/Color.h"
#include "ui/style/Motion.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPointer>

#include <cmath>

using namespace Qt::StringLiterals;

void CalendarCanvas::layoutNow()
{
    const QDateTime present = Clock::shared().now().toTimeZone(m_snapshot.timeZone);
    const int today = canvasgeometry::daysBetween(m_snapshot.first, present, m_snapshot.timeZone);
    m_timeMarks.nowInView = m_snapshot.loaded.contains(today);
    nowBadge->setHidden(!m_timeMarks.nowInView);
    if (!m_timeMarks.nowInView) {
        now->setHidden(true);
        nowDot->setHidden(true);
        placeNowDot();
        return;
    }
    now->setHidden(false);
    const int minute = present.time().hour() * 60 + present.time().minute();

    Transaction transaction;
    transaction.setDisableActions(true);
    const QColor red = toColor(RGB::now());
    const int loadedDays = m_snapshot.loaded.upper - m_snapshot.loaded.lower;
    nowAcross->setFrame(QRectF(x(m_snapshot.loaded.lower, 0, 0), y(minute) - 0.5, dayWidth() * loadedDays, 1));
    nowAcross->setFillColor(toColor(RGB::now(), 0.23));

    const QString text = clock(present);
    QFont font;
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    const double w = std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 8;
    nowBadge->setFrame(QRectF(gutter - 6 - w, y(minute) - 8, w, 16));
    // The badge is the ground of white text: the red deep enough for it.
    nowBadge->setFillColor(toColor(RGB::nowUnderText()));
    nowBadgeText->setContentsScale(scale());
    nowBadgeText->setString(text);
    nowBadgeText->setForegroundColor(Qt::white);
    nowBadgeText->setFontSize(10);
    nowBadgeText->setFrame(QRectF(0, 1.5, w, 14));

    now->setFrame(QRectF(x(today, 0, 0), y(minute) - 1, dayWidth(), 2));
    now->setFillColor(red);
    nowDot->setFillColor(red);
    m_timeMarks.nowAt = std::pair(today, double(minute));
    placeNowDot();
}

void CalendarCanvas::placeNowDot()
{
    nowDotClip->setFrame(QRectF(0, headerHeight(), width(), bodyHeight()));
    if (!m_timeMarks.nowAt || now->isHidden()) {
        nowDot->setHidden(true);
        showNowAcross(false);
        return;
    }
    const auto [day, minute] = *m_timeMarks.nowAt;
    const double left = x(day, 0, 0) - offset * dayWidth();
    showNowAcross(m_timeMarks.nowInView && left + dayWidth() > 0 && left < bodyWidth());
    const double dotX = gutter + left;
    nowDot->setHidden(dotX < gutter - 4 || dotX > width() + 4);
    // Positions are in the clip, which starts at the top of the body.
    nowDot->setFrame(QRectF(dotX - 4, y(minute) - scrollY - 4, 8, 8));
}

void CalendarCanvas::showNowAcross(bool show)
{
    if (show == m_timeMarks.nowAcrossShown)
        return;
    m_timeMarks.nowAcrossShown = show;
    for (Layer* layer : { nowAcross.get(), nowBadge.get() }) {
        if (show) {
            layer->removeAnimation(LayerKey::Opacity);
            Transaction transaction;
            transaction.setDisableActions(true);
            layer->setOpacity(1);
            continue;
        }
        const double from = layer->presentation().opacity;
        {
            Transaction transaction;
            transaction.setDisableActions(true);
            layer->setOpacity(0);
        }
        if (!Motion::reduced())
            layer->addAnimation(LayerKey::Opacity, LayerAnimation { from, 0.0, Animation::easeOut(0.2) });
    }
}
