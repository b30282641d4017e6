#pragma once

class CalendarModel;

// A helper only Gamma includes: its calls are Gamma's.
void drawAlpha(CalendarModel& model);
