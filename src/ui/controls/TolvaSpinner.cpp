// TolvaSpinner: the busy mark, turned by the frame clock.
#include "ui/controls/TolvaSpinner.h"

#include "ui/style/FrameClock.h"
#include "ui/style/TolvaPalette.h"

#include <QPainter>

TolvaSpinner::TolvaSpinner(Look look, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
{
    setFixedSize(m_look.side, m_look.side);
}

TolvaSpinner::~TolvaSpinner()
{
    FrameClock::shared().cancel(m_turn);
}

void TolvaSpinner::turnLater()
{
    m_turn = FrameClock::shared().schedule(0.08, [this] {
        m_step = (m_step + 1) % 12;
        update();
        turnLater();
    });
}

void TolvaSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const TolvaPalette palette = TolvaPalette::of(this);
    const QColor ink = m_look.ink ? (palette.*m_look.ink)() : palette.label();
    for (int spoke = 0; spoke < 12; ++spoke) {
        QColor colour = ink;
        // The spoke at the current step is darkest; the others fade behind it.
        colour.setAlphaF(0.15 + 0.85 * (((spoke - m_step + 12) % 12) / 11.0));
        painter.setPen(QPen(colour, m_look.pen, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -m_look.inner), QPointF(0, -m_look.outer));
        painter.rotate(30);
    }
}

void TolvaSpinner::showEvent(QShowEvent*)
{
    FrameClock::shared().cancel(m_turn);
    turnLater();
}

void TolvaSpinner::hideEvent(QHideEvent*)
{
    FrameClock::shared().cancel(m_turn);
    m_turn = 0;
}
