#include "model/CalendarModel.h"

// The core's calls: listed apart, in no cycle.
void CalendarModel::reload()
{
    gamma().refresh();
    this->beta().show();
}
