/*
 * Reaches Gamma from a free function; the model must not be null.
 */
#include "model/Finder.h"

#include "model/CalendarModel.h"

void findGamma(CalendarModel* model)
{
    model->gamma().refresh();
}
