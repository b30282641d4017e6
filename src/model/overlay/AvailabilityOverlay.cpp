// AvailabilityOverlay: the overlay's keys, picks, week and holds.
#include "model/overlay/AvailabilityOverlay.h"

#include <utility>

bool AvailabilityOverlay::setShownStructures(const std::optional<QSet<QString>>& ids)
{
    // An empty pick is no pick.
    return update(m_shownStructures, ids && ids->isEmpty() ? std::nullopt : ids);
}

std::optional<QSet<QString>> AvailabilityOverlay::overlayStructures() const
{
    // A hover replaces the pick instead of adding to it: with {a, b} picked and {c} hovered, only
    // {c} shows, and {a, b} returns once the hover is cleared.
    return m_hoverStructures ? m_hoverStructures : m_shownStructures;
}

bool AvailabilityOverlay::eyeOpen() const
{
    return pickModeOn() || overlayStructures().has_value();
}

void AvailabilityOverlay::takeOverlayPick(const std::optional<QString>& before)
{
    m_overlayPick = true;
    m_pickBeforeOverlay = before;
}

std::optional<QString> AvailabilityOverlay::giveBackOverlayPick()
{
    m_overlayPick = false;
    return std::exchange(m_pickBeforeOverlay, std::nullopt);
}

bool AvailabilityOverlay::renewHolds(const QDateTime& now)
{
    // The first call passes because the time is still invalid. After that a gap of exactly 500 ms
    // is refused and 501 ms renews.
    if (m_keptAt.isValid() && m_keptAt.msecsTo(now) <= renewEvery.count())
        return false;
    m_keptAt = now;
    return true;
}

void AvailabilityOverlay::reset()
{
    m_shownStructures.reset();
    m_hoverStructures.reset();
    cancelTask(m_structureRevert);
    // Moving the turn on makes `isHoverTurn` false for a clear already waiting, which can't be
    // cancelled like the task above.
    ++m_hoverTurn;
}
