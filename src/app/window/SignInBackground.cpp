/*
 * Fills its widget through one painter function shared by all backdrops, or with black while none
 * is installed.
 */
#include "app/window/SignInBackground.h"

#include <QPainter>

namespace {

SignInBackground::Painter& installedPainter()
{
    static SignInBackground::Painter painter;
    return painter;
}

} // namespace

SignInBackground::SignInBackground(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Tells Qt that paintEvent() covers every pixel, so an installed painter has to fill the whole
    // size.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void SignInBackground::setPainter(Painter painter)
{
    installedPainter() = std::move(painter);
}

void SignInBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (installedPainter()) {
        installedPainter()(painter, size());
        return;
    }
    painter.fillRect(rect(), Qt::black);
}
