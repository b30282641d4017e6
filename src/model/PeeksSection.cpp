// PeeksSection: which availability layers the calendar draws, and the peeks.
#include "model/PeeksSection.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/OverlaySection.h"
#include "model/PeopleSection.h"
#include "model/PreferencesSection.h"
#include "model/WorkspacesSection.h"

#include "model/Selection.h"

using namespace Qt::StringLiterals;

PeeksSection::PeeksSection(CalendarModel& core)
    : ModelSection(core)
{
}

// ---- Peeks ----

void PeeksSection::setPeekPreview(const std::optional<PeekPreview>& preview)
{
    // The old preview is needed for the key comparison. A preview replaced by one with the same
    // key keeps its pills hidden; another key, or going to or from none, shows them again.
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
    // A preview can't outlast its structure. Clearing goes through the setter, so the hidden pills
    // are reset as well.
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

// Builds the list in three passes: choose layers by edit, peek, overlay or hidden state, put the
// combined layer in place of its parts, then reduce the marquees to one.
QList<StructureLayer> PeeksSection::calendarLayersShown() const
{
    const std::optional<EditState> edit = core().editState().edit();
    const QSet<QString> hidden = core().preferences().hiddenStructures();
    // An open edit suspends the peek, so every later use of it in this method falls away too.
    const std::optional<QString> peek = edit ? std::nullopt : m_peekStructure;
    const std::optional<QSet<QString>> overlay = core().overlay().overlayStructures();
    QList<StructureLayer> kept;
    // The first matching rule decides. With A in the overlay and also hidden, A is kept, and B is
    // dropped even if it isn't hidden. During an edit the overlay is ignored: the edited structure
    // shows even when hidden, and the rest follow the hidden set.
    const auto consider = [&](const StructureLayer& layer) {
        const QString id = layer.id();
        bool keep = false;
        if (edit && id == edit->structureId)
            keep = true;
        else if (peek && *peek == id)
            keep = true;
        else if (!edit && overlay)
            keep = overlay->contains(id);
        else
            keep = !hidden.contains(id);
        if (keep)
            kept.append(layer);
    };
    for (const StructureLayer& layer : core().layers())
        consider(layer);
    for (const StructureLayer& layer : core().workspaces().resourceLayers())
        consider(layer);

    // While a structure is hovered or edited, the separate layers stay as they are.
    if (!edit && !core().overlay().hoverStructures()) {
        if (const std::optional<StructureLayer>& combinedLayer = core().workspaces().combinedLayer()) {
            const QSet<QString>& resources = core().workspaces().resourceStructureIds();
            const std::optional<Structure>& availability = core().workspaces().pickedAvailability();
            kept.removeIf([&](const StructureLayer& layer) {
                // The resources' layers and the picked availability are already in the combined
                // layer, so they leave; a peeked one stays beside it.
                const bool combined
                    = resources.contains(layer.id()) || (availability && availability->id == layer.id());
                return combined && !(peek && *peek == layer.id());
            });
            kept.append(*combinedLayer);
        }
    }

    // Marquees are counted by structure id, so several layers of one structure count as one.
    QSet<QString> marquees;
    for (const StructureLayer& layer : kept)
        if (core().preferences().display(layer.id()) == StructureDisplay::Marquee)
            marquees.insert(layer.id());
    if (marquees.size() < 2)
        return kept;

    QString chosen;
    // In order of preference: the edited structure, the peeked one, the active one, the last
    // picked one. One that isn't among the marquees is passed over, so an active structure in
    // another display doesn't win.
    const std::optional<QString> candidates[] = { edit ? std::optional(edit->structureId) : std::nullopt, peek,
        core().editState().activeStructure(), core().overlay().lastPickedStructure() };
    for (const auto& candidate : candidates)
        if (candidate && marquees.contains(*candidate)) {
            chosen = *candidate;
            break;
        }
    // None of the preferred ones is a marquee, so the first in drawing order is taken.
    if (chosen.isEmpty())
        for (const StructureLayer& layer : kept)
            if (marquees.contains(layer.id())) {
                chosen = layer.id();
                break;
            }
    kept.removeIf([&](const StructureLayer& layer) { return marquees.contains(layer.id()) && layer.id() != chosen; });
    return kept;
}

// Adds the people's overlay to the calendar's layers. During an edit, or when there is no such
// overlay, the layers are returned unchanged.
QList<StructureLayer> PeeksSection::shownLayers() const
{
    QList<StructureLayer> layers = calendarLayersShown();
    if (core().editState().edit())
        return layers;
    const auto marquee = std::find_if(layers.cbegin(), layers.cend(), [&](const StructureLayer& layer) {
        return core().preferences().display(layer.id()) == StructureDisplay::Marquee;
    });
    const bool hasMarquee = marquee != layers.cend();
    // The marquee's open spans are handed over because the resulting layer takes that marquee's
    // place below; without a marquee it is simply added.
    const std::optional<StructureLayer> people
        = core().people().overlay(hasMarquee ? std::optional(marquee->open) : std::nullopt);
    if (!people)
        return layers;
    if (hasMarquee) {
        // The id is copied first, since removing from the list invalidates the iterator it is read
        // through.
        const QString id = marquee->id();
        layers.removeIf([&](const StructureLayer& layer) { return layer.id() == id; });
    }
    layers.append(*people);
    return layers;
}
