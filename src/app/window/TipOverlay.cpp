/*
 * Draws the model's tip as one bubble on a layer kept at its parent's size. Changes of the tip
 * arrive in tipChanged(), which stores it and starts a fade; paintEvent() draws the stored tip at
 * the fade's opacity. The stored tip outlives the model's, since a bubble fading out still needs
 * its text and frame.
 */
#include "app/window/TipOverlay.h"

#include "app/window/WindowGeometry.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/TooltipBubble.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Motion.h"

#include <QEvent>
#include <QPainter>

TipOverlay::TipOverlay(CalendarModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    hide();
    model->observe(this, CalendarModel::Field::Tip, [this] { tipChanged(); });
    tipChanged();
}

QPointF TipOverlay::bubbleCenter(const QRectF& frame)
{
    return windowgeometry::tipCentre(frame);
}

bool TipOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Always the whole of the content it lies over.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void TipOverlay::tipChanged()
{
    if (!m_model)
        return;
    const std::optional<Tip> tip = m_model->tip();
    const Animation fade = Animation::easeOut(Motion::t(0.4));
    if (tip) {
        // Read before m_shown changes. A tip that directly replaces another starts no new fade,
        // while one arriving during a fade-out turns it back towards 1.
        const bool was = showing();
        m_shown = tip;
        show();
        raise();
        if (!was)
            m_fade.animateTo(1, fade, [this] { update(); });
    } else if (m_shown) {
        m_fade.animateTo(0, fade, [this] {
            // The tip is dropped only when the fade has ended at 0; any earlier, paintEvent()
            // would have nothing left to fade.
            if (m_fade.value() <= 0 && !m_fade.isRunning()) {
                m_shown.reset();
                hide();
            }
            update();
        });
    }
    update();
}

void TipOverlay::paintEvent(QPaintEvent*)
{
    if (!m_shown || m_fade.value() <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_fade.value());
    TooltipBubble::paint(painter, m_shown->text, bubbleCenter(m_shown->rect), true, ColorScheme::isDark(this));
}
