#pragma once

#include <QRectF>
#include <QString>

/// A hover tip, with the frame of the view it belongs to.
struct Tip {
    QString text;
    QRectF rect;

    friend bool operator==(const Tip&, const Tip&) = default;
};
