/*
 * Defines the section in full, because Gamma's header uses its nested Kind.
 */
#pragma once

#include "model/Lookup.h"
#include "model/ModelSection.h"

class BetaSection : public ModelSection {
public:
    enum class Kind { Plain };
    void show();
    void hide();
    void load();
};
