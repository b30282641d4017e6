#pragma once

class CalendarModel;

// A helper no section includes (the application's): its call is in no edge.
void findGamma(CalendarModel* model);
