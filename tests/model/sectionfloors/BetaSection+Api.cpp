#include "model/BetaSection.h"

#include "model/CalendarModel.h"

// A receiver that is not the model: the server's client has an alpha() too.
void BetaSection::hide(AdminAPI api)
{
    api.alpha();
    const auto kept = api.beta();
    kept.gamma();
}
