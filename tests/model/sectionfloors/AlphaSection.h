#pragma once

#include "model/ModelSection.h"

class AlphaSection : public ModelSection {
public:
    static int draftId();
    void find();
    // A name in a comment: core().gamma()
    int count() const { return 1; }
};
