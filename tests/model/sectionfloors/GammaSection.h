#pragma once

#include "model/BetaSection.h"
#include "model/ModelSection.h"

class GammaSection : public ModelSection {
public:
    void refresh();
    void draw();
    void later();

private:
    // A member bound to another section: its uses count in every file of Gamma.
    BetaSection* m_beta = nullptr;
    BetaSection::Kind m_kind = BetaSection::Kind::Plain;
};
