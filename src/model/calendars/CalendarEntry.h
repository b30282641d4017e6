#pragma once

#include "base/RGB.h"

#include <QString>

/// One calendar of the sidebar's calendar list.
struct CalendarEntry {
    QString id;
    QString name;
    RGB rgb;
    bool availability = false;

    friend bool operator==(const CalendarEntry&, const CalendarEntry&) = default;
};
