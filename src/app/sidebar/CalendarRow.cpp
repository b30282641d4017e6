// CalendarRow: the checkbox, the name and the ground of one calendar.
#include "app/sidebar/CalendarRow.h"

#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QContextMenuEvent>

// Holds what one calendar row shows and passes its clicks on to callbacks. setState stores the
// state and asks for a repaint, for which face and ground supply the name, box and tint. Clicks on
// the box or the row and requests for the context menu go out through std::function members, and
// one left unset is skipped.
CalendarRow::CalendarRow(double height, double fontSize, QWidget* parent)
    : ListCheckRow(height, fontSize, parent)
{
}

bool CalendarRow::accessiblePress()
{
    // This tests for the presence of a box, not for a tick: an unticked box holds false and still
    // passes.
    if (!m_on || !toggle)
        return false;
    return accessibleToggle();
}

void CalendarRow::setState(const CalendarEntry& entry, std::optional<bool> on, bool selected, bool selectable)
{
    if (entry == m_entry && on == m_on && selected == m_selected && selectable == m_selectable)
        return;
    m_entry = entry;
    m_on = on;
    m_selected = selected;
    m_selectable = selectable;
    update();
}

CalendarRow::Face CalendarRow::face() const
{
    Face f;
    f.name = m_entry.name;
    f.colour = m_entry.rgb;
    f.box = m_on;
    f.selectable = m_selectable;
    f.selected = m_selected;
    return f;
}

double CalendarRow::groundOpacity() const
{
    const bool dark = isDark();
    // Selection comes before hover, so a selected row keeps its tint under the pointer.
    if (m_selected)
        return Theme::chromeInk(0.16, 0.24, dark);
    if (hovered() && m_selectable)
        return Theme::chromeInk(0.05, 0.08, dark);
    return 0;
}

QColor CalendarRow::ground(bool dark) const
{
    const double opacity = groundOpacity();
    if (opacity <= 0)
        return Qt::transparent;
    return m_selected ? toColor(m_entry.rgb, opacity) : listInk(dark, opacity);
}

void CalendarRow::boxClicked(const QMouseEvent*)
{
    if (toggle)
        toggle();
}

void CalendarRow::rowClicked(const QMouseEvent* event)
{
    if (!m_selectable)
        return;
    flash();
    if (select)
        select(event);
}

void CalendarRow::contextMenuEvent(QContextMenuEvent* event)
{
    if (contextMenu)
        contextMenu(event->globalPos());
}
