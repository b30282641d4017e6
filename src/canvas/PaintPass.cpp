#include "canvas/PaintPass.h"

namespace {

// The layer tree is painted on the UI thread only.
PaintPass::Mode currentPaintPass = PaintPass::Paint;

} // namespace

PaintPass::Mode PaintPass::mode()
{
    return currentPaintPass;
}

PaintPass::Scope::Scope(Mode mode)
    : m_before(currentPaintPass)
{
    currentPaintPass = mode;
}

PaintPass::Scope::~Scope()
{
    currentPaintPass = m_before;
}
