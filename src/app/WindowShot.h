#pragma once

#include <QString>

class CalendarModel;
class QWidget;

/// Saves one picture of `window` to `path` (PNG) once the model has shown
/// what it loaded: a moment after the first finished load, or after 30 s at
/// the latest. Prints where it went. For trying the program without a screen
/// ("TOLVA_SCREENSHOT" names the file).
void saveWindowShot(QWidget& window, CalendarModel& model, const QString& path);
