/*
 * One shared instance folds overlapping slides into a single end. Each begin replaces the pending
 * end on the frame clock, and the one left clears the active flag and emits settled.
 */
#include "ui/style/PanelSlide.h"

#include "ui/style/Motion.h"

PanelSlide& PanelSlide::shared()
{
    static PanelSlide* slide = new PanelSlide; // emits to views for the whole run
    return *slide;
}

bool PanelSlide::active()
{
    return shared().m_active;
}

void PanelSlide::setActive(bool active)
{
    shared().m_active = active;
}

void PanelSlide::begin(double seconds)
{
    PanelSlide& slide = shared();
    const double duration = Motion::t(seconds);
    slide.m_active = true;
    // A nominal 0.3 s becomes 0.2 s, so redraws are held for 0.25 s, slightly past the end.
    if (slide.m_redrawHold)
        slide.m_redrawHold(duration + 0.05);
    FrameClock& clock = FrameClock::shared();
    if (slide.m_settle)
        clock.cancel(slide.m_settle);
    slide.m_settle = clock.schedule(duration, [&slide] {
        slide.m_active = false;
        // Cleared before emitting, so a slot may call begin again without its new id being
        // overwritten.
        slide.m_settle = 0;
        Q_EMIT slide.settled();
    });
}

void PanelSlide::setRedrawHold(std::function<void(double)> hold)
{
    shared().m_redrawHold = std::move(hold);
}

void PanelSlide::resetForTesting()
{
    PanelSlide& slide = shared();
    if (slide.m_settle)
        FrameClock::shared().cancel(slide.m_settle);
    slide.m_settle = 0;
    slide.m_active = false;
    slide.m_redrawHold = nullptr;
}
