/*
 * Drives a widget's opacity and visibility from one animated value. Both setShown and the
 * animation's callback go through apply, which brings the effect and the visibility into line with
 * that value.
 */
#include "app/chrome/ChromeFade.h"

#include <QGraphicsOpacityEffect>

ChromeFade::ChromeFade(QWidget* widget, bool shown)
    : QObject(widget)
    , m_widget(widget)
    , m_opacity(shown ? 1 : 0)
    , m_shown(shown)
{
    apply();
}

void ChromeFade::setShown(bool shown, const Animation& curve)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_opacity.animateTo(shown ? 1 : 0, curve, [this] { apply(); });
    apply();
}

void ChromeFade::apply()
{
    if (!m_widget)
        return;
    const double value = m_opacity.value();
    const bool partial = value > 0 && value < 1;
    if (partial && !m_effect) {
        m_effect = new QGraphicsOpacityEffect(m_widget);
        m_widget->setGraphicsEffect(m_effect);
    }
    if (m_effect)
        m_effect->setOpacity(value);
    if (!partial && m_effect) {
        // At rest the piece draws without the effect's offscreen pass.
        m_widget->setGraphicsEffect(nullptr);
        // Qt deletes an effect when it is replaced, so the pointer must be dropped with it.
        m_effect = nullptr;
    }
    // A fade in shows the widget even while the value is 0; a fade out keeps it visible until the
    // value gets there.
    m_widget->setVisible(m_shown || value > 0);
}
