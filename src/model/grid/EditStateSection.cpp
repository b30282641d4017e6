// EditStateSection: what the edit column edits and the state that hangs off it.
#include "model/grid/EditStateSection.h"

#include "model/core/CalendarModel.h"
#include "model/structures/StructuresSection.h"

using namespace Qt::StringLiterals;

// The three sections are held by reference and must outlive this one.
EditStateSection::EditStateSection(CalendarModel& core, PickedRangesSection& pickedRanges,
    EditCursorSection& editCursor, StructuresSection& structures)
    : ModelSection(core)
    , m_pickedRanges(pickedRanges)
    , m_editCursor(editCursor)
    , m_structures(structures)
{
    // The keys `isSelected` reads follow the picked items.
    followMarks(ModelField::Picked, [this](ModelChanges) { keepSelectedKeys(); });
    // Picked ranges clear the cursor and the selection.
    followMarks(ModelField::EditRanges, [this](ModelChanges) { rangesPicked(); });
}

void EditStateSection::assignEdit(const std::optional<EditState>& edit)
{
    // The overlay follows every assignment first (its pick and its week).
    const std::optional<EditState> old = assign(m_edit, edit, Field::Edit);
    // The old value is needed to tell which of structure, page, poll or open state changed.
    editChanged(old);
}

// Runs after every assignment, also of the same target.
void EditStateSection::editChanged(const std::optional<EditState>& old)
{
    // Closing the editor keeps the last structure, which `toggleEdit` reopens and `editColor`
    // falls back on.
    if (m_edit)
        setLastStructureId(m_edit->structureId);
    // Only opening or closing changes the sidebar; moving from one structure to another leaves it
    // as it is.
    if (old.has_value() != m_edit.has_value())
        core().setSidebarFollowsEdit(!m_edit.has_value());
    const auto pageOf = [](const std::optional<EditState>& e) { return e ? e->pageId : std::nullopt; };
    const auto structureOf
        = [](const std::optional<EditState>& e) { return e ? std::optional(e->structureId) : std::nullopt; };
    const auto pollOf = [](const std::optional<EditState>& e) { return e ? e->pollId : std::nullopt; };
    // A closed editor and an open one without a page both give no page, so the structure is
    // compared too. Assigning none always resets, even when the editor was already closed.
    if (pageOf(old) != pageOf(m_edit) || structureOf(old) != structureOf(m_edit) || !m_edit) {
        m_structures.setPageSlots({});
        setEditLength(std::nullopt);
        core().setLoadedRange(std::nullopt);
        // `setEditLength` asks for a reload only when the length changed, so one is requested here
        // in every case.
        core().reloadDebounced();
    }
    // Options belong to one poll on one page; emptying them also takes the mark toolbar down.
    if (pollOf(old) != pollOf(m_edit) || pageOf(old) != pageOf(m_edit))
        setSelectedOptions({});
    // Any difference in the target, even the view alone, drops the selection; assigning the same
    // target keeps it.
    if (old != m_edit)
        setSelection(std::nullopt);
}

void EditStateSection::setLastStructureId(const std::optional<QString>& id)
{
    store(m_lastStructureId, id, Field::LastStructureId);
    const QString key = core().savedKey(SavedState::Setting::LastStructure);
    // None removes the saved entry rather than saving an empty id.
    if (m_lastStructureId)
        core().defaults().set(key, *m_lastStructureId);
    else
        core().defaults().remove(key);
}

void EditStateSection::restoreLastStructure()
{
    const QString key = core().savedKey(SavedState::Setting::LastStructure);
    // Storing directly, not through `setLastStructureId`, avoids writing the value just read back
    // to the defaults.
    store(m_lastStructureId, core().defaults().string(key), Field::LastStructureId);
}

void EditStateSection::setMarkToolbar(const std::optional<QRectF>& rect)
{
    store(m_markToolbar, rect, Field::MarkToolbar);
}

void EditStateSection::placeMarkToolbar(const std::optional<QRectF>& rect)
{
    // An unchanged rectangle stops here, before anything is stored.
    if (rect != m_markToolbar)
        setMarkToolbar(rect);
}

void EditStateSection::setSelectedOptions(const QSet<QString>& options)
{
    store(m_selectedOptions, options, Field::SelectedOptions);
    // The toolbar does not outlast the last selected option.
    if (m_selectedOptions.isEmpty())
        setMarkToolbar(std::nullopt);
}

void EditStateSection::setActiveStructure(const std::optional<QString>& id)
{
    // The overlay holds a new active structure for a while (it follows the field).
    store(m_activeStructure, id, Field::ActiveStructure);
}

void EditStateSection::setOwnBooking(const std::optional<OwnBooking>& booking)
{
    store(m_ownBooking, booking, Field::OwnBooking);
}

void EditStateSection::setEditLength(const std::optional<Length>& length)
{
    const std::optional<Length> old = store(m_editLength, length, Field::EditLength);
    // The comparison comes after the store, so setting the same length again causes no reload.
    if (old != m_editLength)
        core().reloadDebounced();
}

RGB EditStateSection::editColor() const
{
    std::optional<Structure> found = editStructure();
    // The last edited structure stands in only when the editor names none that exists. An edited
    // structure without a colour goes straight to the default, not to the last one's colour.
    if (!found)
        found = m_structures.structure(m_lastStructureId);
    if (found)
        if (const auto rgb = found->rgb())
            return *rgb;
    // Parsed once, on first use; the literal must stay a valid colour because the result is
    // dereferenced unchecked.
    static const RGB structureDefault = *RGB::fromHex(QStringView(u"#238be6"));
    return structureDefault;
}

std::optional<AdminPage> EditStateSection::editPage() const
{
    if (!m_edit || !m_edit->pageId)
        return std::nullopt;
    const std::optional<Structure> structure = editStructure();
    if (!structure)
        return std::nullopt;
    // Only live pages are searched, so a page id that is no longer live gives none even while the
    // editor still names it.
    for (const AdminPage& page : structure->livePages())
        if (page.stableId() == *m_edit->pageId)
            return page;
    return std::nullopt;
}
