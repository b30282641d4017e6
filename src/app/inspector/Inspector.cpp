/*
 * Creates the one shared inspector on first use and returns that same object afterwards.
 */
#include "app/inspector/Inspector.h"

Inspector& Inspector::shared()
{
    static Inspector inspector;
    return inspector;
}

void Inspector::flushTyping(QWidget*) { }

void Inspector::fit() { }
