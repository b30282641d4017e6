// BookingsRow: a resource's bookings row, its box, its click and its menu.
#include "app/sidebar/BookingsRow.h"

#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>

using namespace Qt::StringLiterals;

// Turns a click into a list of calls without touching the model, so the outcome depends on c
// alone; perform() carries the list out in order.
QList<BookingsRow::Call> BookingsRow::click(const Click& c)
{
    using Kind = Call::Kind;
    // The box lays the bookings over the calendar and does nothing else.
    if (c.onBox)
        return { { Kind::toggleBookings, c.resourceId, false } };
    // The flash comes first: it is the one step that uses the row itself, and perform() needs just
    // its local pointer and the list for the rest.
    QList<Call> calls { { Kind::flash, {}, false } };
    if (c.selectionPresent)
        calls.append({ Kind::closeSelection, {}, false });
    // A plain click on the sole pick undoes it. For layer A, picks {A} lead to letting go, while
    // {A, B} fall through to showStructures with adding false. With the command key even {A} falls
    // through, with adding true.
    if (!c.command && c.shownStructures && *c.shownStructures == QSet<QString> { c.layerId }) {
        calls.append({ Kind::letGoOfPicks, {}, false });
        return calls;
    }
    calls.append({ Kind::showStructures, c.layerId, c.command });
    return calls;
}

BookingsRow::BookingsRow(
    CalendarModel& model, const Resource& resource, double height, double fontSize, QWidget* parent)
    : ListCheckRow(height, fontSize, parent)
    , m_model(&model)
    , m_resource(resource)
    , m_layerId(resource.bookingsId())
{
    m_look = readLook();
}

void BookingsRow::setResource(const Resource& resource)
{
    if (resource == m_resource)
        return;
    m_resource = resource;
    // The layer id has to be renewed before readLook(), which looks it up among the picks.
    m_layerId = resource.bookingsId();
    m_look = readLook();
    update();
}

void BookingsRow::refresh()
{
    // Compared with the look last drawn, so a call that finds nothing changed costs no repaint.
    const Look look = readLook();
    if (look == m_look)
        return;
    m_look = look;
    update();
}

void BookingsRow::setLook(bool shown, bool picked)
{
    // Sets the look without reading the model; the next refresh() goes back to the model's state.
    const Look look { shown, picked };
    if (look == m_look)
        return;
    m_look = look;
    update();
}

BookingsRow::Look BookingsRow::readLook() const
{
    // Without a model the look stays at its defaults. An absent set of picks counts as not picked.
    Look look;
    if (!m_model)
        return look;
    look.shown = m_model->workspaces().shownBookings().contains(m_resource.id);
    const std::optional<QSet<QString>> picks = m_model->overlay().shownStructures();
    look.picked = picks && picks->contains(m_layerId);
    return look;
}

RGB BookingsRow::rowColor(const Resource& resource)
{
    return resource.rgb().value_or(Theme::structureDefault());
}

BookingsRow::Face BookingsRow::face() const
{
    Face f;
    f.name = m_resource.name;
    f.colour = rowColor(m_resource);
    f.box = m_look.shown;
    f.selectable = true;
    f.selected = m_look.picked;
    return f;
}

QColor BookingsRow::ground(bool dark) const
{
    // The tint follows the pick, not the box.
    if (m_look.picked)
        return toColor(rowColor(m_resource), 0.16);
    // Hover shows only on a row that is not picked, since the picked tint returns first.
    if (hovered())
        return listInk(dark, 0.05);
    return Qt::transparent;
}

void BookingsRow::hoverChanged(bool inside)
{
    if (!m_model)
        return;
    // Entering reports this row's layer and leaving reports none, so the overlay is told when the
    // pointer has gone.
    if (inside)
        m_model->overlay().hoverSidebar(QStringList { m_resource.bookingsId() }, false);
    else
        m_model->overlay().hoverSidebar(std::nullopt, false);
}

void BookingsRow::boxClicked(const QMouseEvent* event)
{
    perform(click(clickState(true, commandClick(event))));
}

void BookingsRow::rowClicked(const QMouseEvent* event)
{
    perform(click(clickState(false, commandClick(event))));
}

BookingsRow::Click BookingsRow::clickState(bool onBox, bool command) const
{
    Click c;
    c.resourceId = m_resource.id;
    c.layerId = m_resource.bookingsId();
    c.onBox = onBox;
    // click() also needs the command key, the selection and the picks; those are left to read(),
    // at the moment of the click.
    c.read(m_model, command);
    return c;
}

void BookingsRow::perform(const QList<Call>& calls)
{
    using Kind = Call::Kind;
    // A list can hold several model calls, and the model is tested before each because an earlier
    // one may have ended it.
    QPointer<CalendarModel> model = m_model;
    for (const Call& call : calls) {
        if (!model)
            return;
        switch (call.kind) {
        case Kind::toggleBookings:
            model->workspaces().toggleBookings(call.id);
            break;
        case Kind::flash:
            flash();
            break;
        case Kind::closeSelection:
            model->gridDrafts().closeSelection();
            break;
        case Kind::letGoOfPicks:
            model->navigation().letGoOfPicks();
            break;
        case Kind::showStructures:
            model->overlay().showStructures(QStringList { call.id }, call.adding);
            break;
        }
    }
}

void BookingsRow::fillMenu(QMenu* menu)
{
    if (!m_model)
        return;
    QPointer<CalendarModel> model = m_model;
    const QString id = m_resource.id;
    // The label is fixed when the menu is filled, while the action toggles whatever state holds
    // when it is chosen.
    const bool shown = m_model->workspaces().shownBookings().contains(id);
    menu->addAction(shown ? u"Hide"_s : u"Show"_s, menu, [model, id] {
        if (model)
            model->workspaces().toggleBookings(id);
    });
    menu->addAction(u"Setup"_s, menu, [model, id] {
        if (model)
            model->workspaces().openResource(id);
    });
    menu->addSeparator();
    menu->addSection(u"Show as"_s);
    auto* choice = new QActionGroup(menu);
    choice->setExclusive(true);
    const bool marquee = m_model->preferences().bookingsAsMarquee(id);
    // Events comes first, then Marquee, and exactly one matches: with marquee true, Events
    // compares false with true and stays unchecked. setChecked() does not emit triggered, so
    // filling the menu writes no preference.
    for (const bool value : { false, true }) {
        QAction* action = menu->addAction(value ? u"Marquee"_s : u"Events"_s, menu, [model, value, id] {
            if (model)
                model->preferences().setBookingsAsMarquee(value, id);
        });
        action->setCheckable(true);
        action->setChecked(value == marquee);
        choice->addAction(action);
    }
}

void BookingsRow::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(menu);
    menu->popup(event->globalPos());
}
