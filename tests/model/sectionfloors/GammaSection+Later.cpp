#include "model/GammaSection.h"

#include "model/CalendarModel.h"

void GammaSection::later()
{
    // The member declared in Gamma's header: one call.
    m_beta->hide();
    // A lambda's capture bound to core(): one call.
    after([model = &core()]() { model->beta().show(); });
}

// A parameter typed as another section: its uses count within the body (two).
void showBoth(const BetaSection& shown)
{
    shown.show();
    shown.hide();
}

// A declaration only: the parameter binds nothing after it.
void declared(BetaSection& other);

void nothing()
{
    other.show();
}
