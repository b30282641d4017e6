/*
 * Keeps a shadow widget aligned with its caster by filtering the caster's events and running
 * follow() on those that change its place, visibility or stacking.
 */
#include "ui/controls/ShadowUnder.h"

#include <QEvent>

ShadowUnder::ShadowUnder(QWidget* caster)
    : QWidget(caster->parentWidget())
    , m_caster(caster)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // follow() can't run here: it calls reach(), which is pure virtual until the subclass is
    // constructed.
    caster->installEventFilter(this);
}

void ShadowUnder::follow()
{
    if (!m_caster || !parentWidget())
        return;
    const int m = reach();
    const QRect frame = m_caster->geometry().adjusted(-m, -m, m, m);
    // Called before the geometry changes. A caster of 100 × 40 with a reach of 12 gives 124 × 64.
    if (frame.size() != size())
        resizing();
    setGeometry(frame);
    setVisible(!m_caster->isHidden());
    // Stacking again repaints the whole place, caster and all: only when it moved.
    const QObjectList& siblings = parentWidget()->children();
    // Children are listed in stacking order, so the caster should come right after this widget.
    if (siblings.indexOf(this) + 1 != siblings.indexOf(m_caster))
        stackUnder(m_caster);
}

bool ShadowUnder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_caster) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return false;
}

void ShadowUnder::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}
