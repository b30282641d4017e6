// HeadingRow: a workspace group's subheading, its looks and its click.
#include "app/sidebar/HeadingRow.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/list/ListKit.h"

// Turns a click on a group's subheading into a list of model calls and runs them. clickState
// gathers what the click depends on, click decides from that alone which calls follow and in what
// order, and perform carries them out. setState stores the entry and ids that later clicks and
// hovers use, and refresh sets the selected look from the model.
QList<HeadingRow::Call> HeadingRow::click(const Click& c)
{
    using Kind = Call::Kind;
    QList<Call> calls;
    if (c.selectionPresent)
        calls.append({ Kind::closeSelection, {}, {}, false });
    // A command click skips this block: the active calendar and structure stay, and the last call
    // goes out with adding set.
    if (!c.command) {
        // A resource heading's pick is left to the model's resource picks.
        const bool picked
            = !c.resources && c.shownStructures && *c.shownStructures == QSet<QString>(c.ids.cbegin(), c.ids.cend());
        // A plain click on a group already picked undoes the pick. With ids a and b it counts as
        // picked when exactly those two are shown, in whatever order. A heading without rows also
        // counts as picked when its entry is the active calendar.
        if (picked || (c.ids.isEmpty() && c.activeCalendar == c.entryId)) {
            calls.append({ Kind::letGoOfPicks, {}, {}, false });
            return calls;
        }
        if (c.calendar) {
            calls.append({ Kind::setActiveCalendar, c.entryId, {}, false });
            // selectedFor refuses the selected look while a structure is active, so the structure
            // is let go along with the change of calendar.
            if (!c.resources)
                calls.append({ Kind::clearActiveStructure, {}, {}, false });
        }
    }
    calls.append({ c.resources ? Kind::showResources : Kind::showStructures, {}, c.ids, c.command });
    return calls;
}

bool HeadingRow::selectedFor(
    bool calendar, bool structureActive, const std::optional<QString>& activeCalendar, const QString& entryId)
{
    return calendar && !structureActive && activeCalendar == entryId;
}

// The title stays empty until setState. The click handler reaches the base before this class's
// members exist, so it must not run during construction.
HeadingRow::HeadingRow(
    CalendarModel& model, double height, double fontSize, bool resources, QWidget* accessory, QWidget* parent)
    : ListSubheading(
        QString(), height, fontSize, accessory,
        [this](const QMouseEvent* event) { perform(click(clickState(commandClick(event)))); }, parent)
    , m_model(&model)
    , m_resources(resources)
{
    hoverChanged = [this](bool inside) {
        if (!m_model)
            return;
        if (inside)
            m_model->overlay().hoverSidebar(m_ids, true);
        else
            m_model->overlay().hoverSidebar(std::nullopt, true);
    };
}

void HeadingRow::setState(const CalendarEntry& entry, const QStringList& ids, bool calendar)
{
    m_entry = entry;
    m_ids = ids;
    m_calendar = calendar;
    setText(entry.name);
    setSelectable(selectableFor(ids, calendar));
    refresh();
}

void HeadingRow::refresh()
{
    if (!m_model)
        return;
    setSelected(selectedFor(m_calendar, m_model->editState().activeStructure().has_value(),
        m_model->calendars().activeCalendar(), m_entry.id));
}

HeadingRow::Click HeadingRow::clickState(bool command) const
{
    Click c;
    c.entryId = m_entry.id;
    c.ids = m_ids;
    c.resources = m_resources;
    c.calendar = m_calendar;
    c.read(m_model, command);
    if (m_model)
        c.activeCalendar = m_model->calendars().activeCalendar();
    return c;
}

void HeadingRow::perform(const QList<Call>& calls)
{
    using Kind = Call::Kind;
    // The loop works from a local guarded pointer and checks it before each call, as an earlier
    // call may have led to the model's end.
    QPointer<CalendarModel> model = m_model;
    for (const Call& call : calls) {
        if (!model)
            return;
        switch (call.kind) {
        case Kind::closeSelection:
            model->gridDrafts().closeSelection();
            break;
        case Kind::letGoOfPicks:
            model->navigation().letGoOfPicks();
            break;
        case Kind::setActiveCalendar:
            model->calendars().setActiveCalendar(call.id);
            break;
        case Kind::clearActiveStructure:
            model->editState().setActiveStructure(std::nullopt);
            break;
        case Kind::showResources:
            model->workspaces().showResources(call.ids, call.adding);
            break;
        case Kind::showStructures:
            model->overlay().showStructures(call.ids, call.adding);
            break;
        }
    }
}
