#include "model/CalendarModel.h"

// The core's calls: listed apart, in no cycle.
void CalendarModel::refresh()
{
    gamma().refresh();
    this->beta().show();
}
