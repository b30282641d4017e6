/*
 * Softens what lies behind the focus by fading in backdrop layers over the body and the all-day
 * row, with a separate hour grid above them. syncBlur derives the wanted state and acts only on
 * changes; the layers are created at first need and stay transparent until blurEvents fades them.
 */
#include "canvas/BackdropLayer.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/Transaction.h"

#include <QPainterPath>

void CalendarCanvas::syncBlur()
{
    // Raising and softening are separate: with othersSharp set, a shown focus still raises its
    // layers but leaves the backdrop transparent.
    const bool blur = m_transitions.focusShown || m_snapshot.blurOthers;
    const bool soft = blur && !m_snapshot.othersSharp;
    if (soft != m_transitions.softened) {
        // Stored before blurEvents, because placing the backdrop and its grid depends on it.
        m_transitions.softened = soft;
        blurEvents(soft);
    }
    if (blur != m_transitions.blurred) {
        m_transitions.blurred = blur;
        setRaised(m_snapshot.raised, m_snapshot.blocksShown);
    }
}

// Returns a reference to one flag for the whole process, so callers can switch backdrops off.
bool& CalendarCanvas::backdropsAvailable()
{
    static bool available = true;
    return available;
}

std::shared_ptr<Layer> CalendarCanvas::makeBackdrop(Layer& parent, double z)
{
    // Without backdrops the others are faded further instead (setFades).
    if (!backdropsAvailable())
        return nullptr;
    std::shared_ptr<BackdropLayer> layer = BackdropLayer::make();
    layer->setName(QStringLiteral("backdrop"));
    layer->setScale(0.25);
    layer->setRadius(4);
    layer->setOpacity(0);
    layer->setZPosition(z);
    layer->setAction(LayerKey::Frame, nullptr);
    parent.addSublayer(layer);
    addBackdrop(layer);
    return layer;
}

// Tries only once. A failed try is remembered as null, so the flag being turned on later has no
// effect on this canvas.
Layer* CalendarCanvas::bodyBackdrop()
{
    if (!m_backdropTried) {
        m_backdropTried = true;
        backdrop = makeBackdrop(*bodyContent, 5.2);
        if (backdrop)
            allDayBackdrop = makeBackdrop(*headerContent, 1);
    }
    return backdrop.get();
}

void CalendarCanvas::blurEvents(bool on)
{
    if (!bodyBackdrop())
        return;
    placeBackdrop();
    layoutBlurGrid();
    {
        Transaction transaction;
        transaction.setAnimation(Animation::bezier(0.2, QPointF(0.16, 1.0), QPointF(0.3, 1.0)));
        backdrop->setOpacity(on ? 1 : 0);
        if (allDayBackdrop)
            allDayBackdrop->setOpacity(on ? 1 : 0);
        if (blurGrid)
            blurGrid->setOpacity(on ? 1 : 0);
    }
    dayLines->setZPosition(on ? 5.21 : 0);
}

// Skipped while neither softened nor visible. The frame starts at the scroll position, so it must
// be set again whenever the view moves.
void CalendarCanvas::placeBackdrop()
{
    if (!backdrop || !(m_transitions.softened || backdrop->opacity() > 0))
        return;
    backdrop->setFrame(QRectF(offset * dayWidth(), scrollY, bodyWidth(), bodyHeight()));
    if (allDayBackdrop)
        allDayBackdrop->setFrame(QRectF(offset * dayWidth(), dateRow, bodyWidth(), allDayExtent()));
}

void CalendarCanvas::layoutBlurGrid()
{
    if (!backdrop)
        return;
    if (!blurGrid) {
        blurGrid = ShapeLayer::make();
        blurGrid->setName(QStringLiteral("blurGrid"));
        blurGrid->setPathFillColor(QColor());
        blurGrid->setOpacity(0);
        blurGrid->setZPosition(5.21);
        bodyContent->addSublayer(blurGrid);
    }
    if (!(m_transitions.softened || blurGrid->opacity() > 0))
        return;
    // The lines reach one day past the loaded range on both sides.
    const double x0 = x(m_snapshot.loaded.lower - 1, 0, 0);
    const double x1 = x(m_snapshot.loaded.upper + 1, 0, 0);
    QPainterPath path;
    for (int h = 1; h < 24; ++h) {
        path.moveTo(x0, y(h * 60) + 0.5);
        path.lineTo(x1, y(h * 60) + 0.5);
    }
    Transaction transaction;
    transaction.setDisableActions(true);
    blurGrid->setFrame(QRectF(0, 0, bodyWidth(), contentHeight()));
    blurGrid->setPath(path);
    blurGrid->setStrokeColor(hourColor(m_snapshot.dark));
}
