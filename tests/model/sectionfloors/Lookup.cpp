/*
 * Reaches Alpha in two steps: from the scope to its model, then the section.
 */
#include "model/Lookup.h"

#include "model/AlphaSection.h"
#include "model/CalendarModel.h"
#include "model/ServerScope.h"

void lookUp(const ServerScope& scope)
{
    scope.model()->alpha().find();
}
