#include "model/GammaSection.h"

#include "model/CalendarModel.h"
#include "model/GammaHelper.h"
#include "model/Lookup.h"

void GammaSection::refresh()
{
    // Straight through core(): one call.
    core().beta().show();
    // A name set from an accessor: each use is a call (two).
    auto& beta = core().beta();
    beta.show();
    beta.hide();
    // A name set from an accessor and never used: the accessor's one call.
    const BetaSection& unused = core().beta();
}

void GammaSection::draw()
{
    // The name `beta` ended with its block: this one is a number.
    int beta = 2;
    (void)beta;
    // The member: one call.
    m_beta->show();
}
