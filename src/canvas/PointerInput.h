#pragma once

#include <QPointF>

/// One pointer event as the canvas's gesture handling reads it: the point in
/// view coordinates and the keys that matter. Qt's handlers only fill these
/// in, so the gesture rules can be driven directly.
struct PointerInput {
    QPointF point;
    bool shift = false;
    bool command = false; ///< Ctrl
    bool option = false; ///< Alt
    int clicks = 1;
};
