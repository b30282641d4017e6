#pragma once

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

/// The device pixels a point covers where `painter` draws now: the scale of
/// its transform when that is a plain scale (a widget rendered into an image
/// of another density draws on the widget's own device, scaled), else its
/// device's pixel ratio. Images kept for a painter are drawn at this scale so
/// that laying them on neither scales nor blurs them.
inline double paintScale(const QPainter& painter)
{
    const QTransform transform = painter.deviceTransform();
    if (transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m11() == transform.m22())
        return transform.m11();
    return painter.device() ? painter.device()->devicePixelRatio() : 1.0;
}
