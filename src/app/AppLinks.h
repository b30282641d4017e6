#pragma once

#include <QUrl>

class CalendarModel;

/// What a "tolva" link does once it reaches the application: a link that
/// reads (`AppLink::read`) goes to the model's `open`, which shows a day or a
/// notification, joins, or hands an invitation to the sign-in screen; any
/// other host, a link without its argument and a link of another scheme are
/// dropped. Nothing is reported to the user.
namespace applinks {

enum class Outcome {
    Opened, ///< the link did its work
    Ignored, ///< not a link this application reads, or one without its argument
};

Outcome open(CalendarModel& model, const QUrl& link);

} // namespace applinks
