#pragma once

#include "model/calendars/CalendarEntry.h"

#include <QIcon>

#include <functional>

class CalendarModel;
class QMenu;

/// The context menu of a calendar row: rename, recolour from the palette,
/// and hide from or show in the sidebar.
class CalendarMenu {
public:
    CalendarMenu() = delete;

    /// Fills `menu`; `rename` absent offers no renaming.
    static void fill(
        QMenu* menu, CalendarModel& model, const CalendarEntry& entry, bool hidden, std::function<void()> rename);
    /// A 12-point image of a 10-point circle in the colour of `hex` (grey when it does not parse).
    static QIcon swatch(const QString& hex);
    /// Pops a filled menu at `at` (global), deleted once closed.
    static void popup(QWidget* parent, QPoint at, CalendarModel& model, const CalendarEntry& entry, bool hidden,
        std::function<void()> rename);
};
