#include "app/AppLinks.h"

#include "model/core/CalendarModel.h"
#include "model/notifications/AppLink.h"
#include "model/notifications/LinksSection.h"

namespace applinks {

Outcome open(CalendarModel& model, const QUrl& link)
{
    if (!AppLink::read(link))
        return Outcome::Ignored;
    // Runs in a task of its own; what it finds is reported by the model.
    model.links().open(link);
    return Outcome::Opened;
}

} // namespace applinks
