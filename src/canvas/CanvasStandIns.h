#pragma once

// Minimal placeholders for pieces that are built in their own files elsewhere:
// the grid edit value. It keeps only what the canvas reads and writes, under
// the name the real piece has, so this file can be deleted once it lands.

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

/// One change of an event's time made on the grid.
struct GridEdit {
    EventRef ref;
    QDateTime start;
    QDateTime end;
};
