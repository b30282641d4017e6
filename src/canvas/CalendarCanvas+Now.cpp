/*
 * Draws the current time: a line across today's column, a fainter one across the loaded days, a
 * badge in the gutter and a dot at the column's edge. layoutNow places what moves with time and
 * stores day and minute; placeNowDot derives the dot from these and the viewport, and decides
 * whether the faint line and badge show. It therefore has to run after nowInView, nowAt and the
 * line's hidden state are set.
 */
#include "base/Clock.h"
#include "base/TimeText.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/Transaction.h"
#include "ui/style/Color.h"
#include "ui/style/Motion.h"
#include "ui/style/TolvaFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPointer>

#include <cmath>

using namespace Qt::StringLiterals;

void CalendarCanvas::layoutNow()
{
    // A valid m_twinNow takes the place of the clock.
    m_timeMarks.nowLaidAt = m_twinNow.isValid() ? m_twinNow : Clock::shared().now();
    const QDateTime present = m_timeMarks.nowLaidAt.toTimeZone(m_snapshot.timeZone);
    const int today = canvasgeometry::daysBetween(m_snapshot.first, present, m_snapshot.timeZone);
    m_timeMarks.nowInView = m_snapshot.loaded.contains(today);
    m_layers.nowBadge->setHidden(!m_timeMarks.nowInView);
    if (!m_timeMarks.nowInView) {
        m_layers.now->setHidden(true);
        m_layers.nowDot->setHidden(true);
        // Still called with today not loaded: it sees the hidden line and turns the faint line and
        // badge off, whatever nowAt still holds.
        placeNowDot();
        return;
    }
    m_layers.now->setHidden(false);
    const int minute = present.time().hour() * 60 + present.time().minute();

    Transaction transaction;
    // Without this the layers could glide to their new frames at each layout.
    transaction.setDisableActions(true);
    const QColor red = toColor(RGB::now());
    const int loadedDays = m_snapshot.loaded.upper - m_snapshot.loaded.lower;
    m_layers.nowAcross->setFrame(QRectF(x(m_snapshot.loaded.lower, 0, 0), y(minute) - 0.5, dayWidth() * loadedDays, 1));
    m_layers.nowAcross->setFillColor(toColor(RGB::now(), 0.23));

    const QString text = clock(present);
    // Semibold with digits of one width, measured and drawn in the same font.
    const QFont font = TolvaFont::digits(10, QFont::DemiBold);
    const double w = std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 8;
    // The right edge stays 6 left of the gutter's edge and the badge grows leftwards: a text 31.2
    // wide gives w = 40.
    m_layers.nowBadge->setFrame(QRectF(gutter - 6 - w, y(minute) - 8, w, 16));
    m_layers.nowBadge->setFillColor(red);
    m_layers.nowBadgeText->setContentsScale(scale());
    m_layers.nowBadgeText->setString(text);
    m_layers.nowBadgeText->setForegroundColor(Qt::white);
    m_layers.nowBadgeText->setFontSize(10);
    // Set again only when it differs: a new font draws the text again.
    if (m_layers.nowBadgeText->font() != font)
        m_layers.nowBadgeText->setFont(font);
    m_layers.nowBadgeText->setFrame(QRectF(0, 1.5, w, 14));

    m_layers.now->setFrame(QRectF(x(today, 0, 0), y(minute) - 1, dayWidth(), 2));
    m_layers.now->setFillColor(red);
    m_layers.nowDot->setFillColor(red);
    m_timeMarks.nowAt = std::pair(today, double(minute));
    placeNowDot();
}

void CalendarCanvas::placeNowDot()
{
    m_layers.nowDotClip->setFrame(QRectF(0, headerHeight(), width(), bodyHeight()));
    if (!m_timeMarks.nowAt || m_layers.now->isHidden()) {
        m_layers.nowDot->setHidden(true);
        showNowAcross(false);
        return;
    }
    const auto [day, minute] = *m_timeMarks.nowAt;
    // Left edge of today's column measured from the body's left edge; a column at 300 with the
    // view scrolled by 250 gives 50.
    const double left = x(day, 0, 0) - m_viewport.offset * dayWidth();
    showNowAcross(m_timeMarks.nowInView && left + dayWidth() > 0 && left < bodyWidth());
    const double dotX = gutter + left;
    // The dot has a radius of 4, so it is hidden only once it lies wholly outside the body.
    m_layers.nowDot->setHidden(dotX < gutter - 4 || dotX > width() + 4);
    // Positions are in the clip, which starts at the top of the body.
    m_layers.nowDot->setFrame(QRectF(dotX - 4, y(minute) - m_viewport.scrollY - 4, 8, 8));
}

void CalendarCanvas::showNowAcross(bool show)
{
    // An unchanged state returns early, so repeated calls do not restart a fade that is running.
    if (show == m_timeMarks.nowAcrossShown)
        return;
    m_timeMarks.nowAcrossShown = show;
    for (Layer* layer : { m_layers.nowAcross.get(), m_layers.nowBadge.get() }) {
        if (show) {
            // A fade still running would cover the opacity set below.
            layer->removeAnimation(LayerKey::Opacity);
            Transaction transaction;
            transaction.setDisableActions(true);
            layer->setOpacity(1);
            continue;
        }
        // Read before the opacity is set to 0, so that the fade starts from what is on screen,
        // even half-way through another.
        const double from = layer->presentation().opacity;
        {
            Transaction transaction;
            transaction.setDisableActions(true);
            layer->setOpacity(0);
        }
        // With reduced motion the layer simply vanishes, as its opacity is already 0.
        if (!Motion::reduced())
            layer->addAnimation(LayerKey::Opacity, LayerAnimation { from, 0.0, Animation::easeOut(0.2) });
    }
}
