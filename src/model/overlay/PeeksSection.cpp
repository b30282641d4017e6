// PeeksSection: the peeks over the calendar.
#include "model/overlay/PeeksSection.h"

#include "model/core/CalendarModel.h"

#include "model/grid/Selection.h"

using namespace Qt::StringLiterals;

PeeksSection::PeeksSection(CalendarModel& core, StructuresSection& structures)
    : ModelSection(core)
    , m_structures(structures)
{
    // The pages may have changed: previews are asked for again.
    followRefresh([this] { forgetPagePreviews(); }, {});
}

// ---- Peeks ----

void PeeksSection::setPeekPreview(const std::optional<PeekPreview>& preview)
{
    const auto old = store(m_peekPreview, preview, ModelField::PeekPreview);
    const auto keyOf = [](const std::optional<PeekPreview>& p) { return p ? std::optional(p->key()) : std::nullopt; };
    if (keyOf(old) != keyOf(m_peekPreview))
        setPeekPillsHidden(false);
}

void PeeksSection::setPeekPillsHidden(bool hidden)
{
    store(m_peekPillsHidden, hidden, ModelField::PeekPillsHidden);
}

void PeeksSection::setPeekStructure(const std::optional<QString>& id)
{
    store(m_peekStructure, id, ModelField::PeekStructure);
    if (!m_peekStructure && m_peekPreview)
        setPeekPreview(std::nullopt);
}

// ---- Layers ----

QString PeeksSection::spanKey(const QDateTime& start, const QDateTime& end)
{
    // Whole milliseconds are exact in a double, so equal texts mean equal instants.
    return Selection::secondsText(double(start.toMSecsSinceEpoch()) / 1000.0) + u'|'
        + Selection::secondsText(double(end.toMSecsSinceEpoch()) / 1000.0);
}
