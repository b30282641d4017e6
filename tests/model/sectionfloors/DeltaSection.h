/*
 * Declares a section with one method and no reference to another section.
 */
#pragma once

#include "model/ModelSection.h"

class DeltaSection : public ModelSection {
public:
    void rest();
};
