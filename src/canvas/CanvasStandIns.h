#pragma once

// Minimal placeholders for pieces that are built in their own files elsewhere:
// the window-width animator. Each keeps only what the
// canvas's layout reads and writes, under the name the real piece has, so this
// file can be deleted once those land.

#include "canvas/CanvasHit.h"
#include "canvas/Drag.h"
#include "canvas/Held.h"
#include "canvas/Layer.h"
#include "grid/GridSnapshot.h"
#include "records/EventRef.h"
#include "ui/style/Color.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

/// The application's window-width animator: whether the application itself
/// is changing the main window's width right now.
class WindowWidth {
public:
    static WindowWidth& shared()
    {
        static WindowWidth value;
        return value;
    }
    bool moving = false;
};
