#pragma once

// The view reload's merge of the held events and layers with those read again
// for the laid-out days [first, after) (CalendarModel::reloadView); defined in
// CalendarModel+ViewReload.cpp.
#include "model/core/StructureLayer.h"
#include "records/CalendarEvent.h"

#include <QDateTime>
#include <QList>

/// What lies wholly outside [first, after) stays in its order (touching an
/// edge counts as outside), the fetched copies follow.
QList<CalendarEvent> viewMerge(const QList<CalendarEvent>& held, const QList<CalendarEvent>& fetched,
    const QDateTime& first, const QDateTime& after);
/// The same for layers: a held layer whose structure was not fetched goes, the
/// others keep their listings and open spans outside the view; new layers are
/// appended. Not yet ordered.
QList<StructureLayer> viewMerge(const QList<StructureLayer>& held, const QList<StructureLayer>& fetched,
    const QDateTime& first, const QDateTime& after);
