#include "app/AppLinks.h"

#include "model/AppLink.h"
#include "model/CalendarModel.h"
#include "model/LinksSection.h"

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
