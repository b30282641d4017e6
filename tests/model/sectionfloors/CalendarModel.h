#pragma once

// A model of four sections for the section-call reader: Alpha at the bottom,
// Beta above it, Gamma on top; Delta calls and is called by nothing.
#include "model/ModelSections.h"

#include <memory>

class CalendarModel {
public:
    AlphaSection& alpha() { return *m_alpha; }
    const AlphaSection& alpha() const { return *m_alpha; }
    BetaSection& beta() { return *m_beta; }
    GammaSection& gamma() { return *m_gamma; }
    DeltaSection& delta() { return *m_delta; }

    void refresh();

private:
    std::unique_ptr<AlphaSection> m_alpha;
    std::unique_ptr<BetaSection> m_beta;
    std::unique_ptr<GammaSection> m_gamma;
    std::unique_ptr<DeltaSection> m_delta;
};
