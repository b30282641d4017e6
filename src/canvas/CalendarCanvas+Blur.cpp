#include "canvas/BackdropLayer.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/Transaction.h"

#include <QPainterPath>

void CalendarCanvas::syncBlur()
{
    const bool blur = m_transitions.focusShown || m_snapshot.blurOthers;
    const bool soft = blur && !m_snapshot.othersSharp;
    if (soft != m_transitions.softened) {
        m_transitions.softened = soft;
        blurEvents(soft);
    }
    if (blur != m_transitions.blurred) {
        m_transitions.blurred = blur;
        setRaised(m_snapshot.raised, m_snapshot.blocksShown);
    }
}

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

Layer* CalendarCanvas::bodyBackdrop()
{
    if (!m_backdropTried) {
        m_backdropTried = true;
        m_blur.backdrop = makeBackdrop(*m_layers.bodyContent, 5.2);
        if (m_blur.backdrop)
            m_blur.allDayBackdrop = makeBackdrop(*m_layers.headerContent, 1);
    }
    return m_blur.backdrop.get();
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
        m_blur.backdrop->setOpacity(on ? 1 : 0);
        if (m_blur.allDayBackdrop)
            m_blur.allDayBackdrop->setOpacity(on ? 1 : 0);
        if (m_blur.blurGrid)
            m_blur.blurGrid->setOpacity(on ? 1 : 0);
    }
    m_layers.dayLines->setZPosition(on ? 5.21 : 0);
}

void CalendarCanvas::placeBackdrop()
{
    if (!m_blur.backdrop || !(m_transitions.softened || m_blur.backdrop->opacity() > 0))
        return;
    m_blur.backdrop->setFrame(QRectF(m_viewport.offset * dayWidth(), m_viewport.scrollY, bodyWidth(), bodyHeight()));
    if (m_blur.allDayBackdrop)
        m_blur.allDayBackdrop->setFrame(QRectF(m_viewport.offset * dayWidth(), dateRow, bodyWidth(), allDayExtent()));
}

void CalendarCanvas::layoutBlurGrid()
{
    if (!m_blur.backdrop)
        return;
    if (!m_blur.blurGrid) {
        m_blur.blurGrid = ShapeLayer::make();
        m_blur.blurGrid->setName(QStringLiteral("blurGrid"));
        m_blur.blurGrid->setPathFillColor(QColor());
        m_blur.blurGrid->setOpacity(0);
        m_blur.blurGrid->setZPosition(5.21);
        m_layers.bodyContent->addSublayer(m_blur.blurGrid);
    }
    if (!(m_transitions.softened || m_blur.blurGrid->opacity() > 0))
        return;
    const double x0 = x(m_snapshot.loaded.lower - 1, 0, 0);
    const double x1 = x(m_snapshot.loaded.upper + 1, 0, 0);
    QPainterPath path;
    for (int h = 1; h < 24; ++h) {
        path.moveTo(x0, y(h * 60) + 0.5);
        path.lineTo(x1, y(h * 60) + 0.5);
    }
    Transaction transaction;
    transaction.setDisableActions(true);
    m_blur.blurGrid->setFrame(QRectF(0, 0, bodyWidth(), contentHeight()));
    m_blur.blurGrid->setPath(path);
    m_blur.blurGrid->setStrokeColor(hourColor(m_snapshot.dark));
}
