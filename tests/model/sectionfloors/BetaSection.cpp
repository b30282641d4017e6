#include "model/BetaSection.h"

#include "model/AlphaSection.h"
#include "model/CalendarModel.h"
#include "model/ServerScope.h"

#include <QPointer>

namespace {

// A free function's model parameter: two calls.
void fill(CalendarModel* model)
{
    model->alpha().find();
    if (model)
        model->alpha().count();
}

} // namespace

void BetaSection::load()
{
    // Through a guarded model in a lambda, and through a scope: two calls.
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    run([self, begun]() {
        self->alpha().find();
        begun->alpha().count();
    });
    // A static member called in a body: one call.
    const int id = AlphaSection::draftId();
    (void)id;
    fill(&core());
}

void BetaSection::show() { }
void BetaSection::hide() { }
