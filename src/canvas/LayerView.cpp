#include "canvas/LayerView.h"

#include "canvas/LayerRenderer.h"
#include "canvas/Transaction.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

LayerView::LayerView(QWidget* parent)
    : QWidget(parent)
    , m_root(Layer::make())
{
    m_root->setName(QStringLiteral("root"));
    m_root->setHost(this);
}

LayerView::~LayerView()
{
    m_root->setHost(nullptr);
}

void LayerView::layerTreeChanged(const QRectF& rootRect)
{
    const QRect rect = rootRect.toAlignedRect().intersected(this->rect());
    if (rect.isEmpty())
        return;
    m_pending += rect;
    update(rect);
}

void LayerView::paintEvent(QPaintEvent* event)
{
    ++m_paintCount;
    m_lastPainted = event->region();
    m_pending = {};
    QPainter painter(this);
    painter.setClipRegion(event->region());
    LayerRenderer::render(*m_root, painter, QRectF(event->region().boundingRect()));
}

void LayerView::resizeEvent(QResizeEvent* event)
{
    Transaction transaction;
    transaction.setDisableActions(true);
    m_root->setFrame(QRectF(QPointF(0, 0), QSizeF(event->size())));
    QWidget::resizeEvent(event);
}
