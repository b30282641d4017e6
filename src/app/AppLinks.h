#pragma once

#include <QUrl>

class CalendarModel;

/// What a "tolva" link does once it reaches the application. The host names
/// the form: "invite" hands its code to the sign-in screen (opening it over
/// the calendar when a server is connected); the hosts of features still to
/// come (`waiting::linkHosts`) and any other host are dropped, as is a link of
/// another scheme. Nothing is reported to the user.
namespace applinks {

enum class Outcome {
    Opened, ///< the link did its work
    Waiting, ///< its feature is still to come
    Ignored, ///< not a link this application reads, or one without its argument
};

Outcome open(CalendarModel& model, const QUrl& link);

} // namespace applinks
