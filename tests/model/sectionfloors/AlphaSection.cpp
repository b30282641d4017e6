#include "model/AlphaSection.h"

#include "model/CalendarModel.h"

// A definition at file level is no call: AlphaSection::draftId() is its own.
int AlphaSection::draftId()
{
    return 7;
}

void AlphaSection::find()
{
    // Its own accessor is no call of another section.
    core().alpha().count();
    /* core().beta().show(); in a block comment */
    const char* text = "core().gamma().refresh()";
    const char* raw = R"(model->beta().show())";
    (void)text;
    (void)raw;
}
