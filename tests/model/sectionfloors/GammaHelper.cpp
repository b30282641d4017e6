/*
 * Reaches Alpha from a free function, by a model reference.
 */
#include "model/GammaHelper.h"

#include "model/AlphaSection.h"
#include "model/CalendarModel.h"

void drawAlpha(CalendarModel& model)
{
    model.alpha().find();
}
