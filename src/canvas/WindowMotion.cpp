/*
 * Holds one process-wide flag, false until setMoving first sets it.
 */
#include "canvas/WindowMotion.h"

namespace {

bool s_moving = false;

} // namespace

bool WindowMotion::moving()
{
    return s_moving;
}

void WindowMotion::setMoving(bool moving)
{
    s_moving = moving;
}
