// StructureRow: the availability row, its click, its menu and its inline rename.
#include "app/sidebar/StructureRow.h"

#include "app/sidebar/RenameField.h"
#include "app/sidebar/ResourceMenuItems.h"
#include "model/bookings/BookingsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/PeeksSection.h"
#include "model/polls/PollsSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/list/ListMover.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

StructureRow::StructureRow(
    CalendarModel& model, const Structure& structure, double height, double fontSize, Open open, QWidget* parent)
    : ListCheckRow(height, fontSize, parent)
    , m_model(&model)
    , m_structure(structure)
    , m_open(std::move(open))
{
    // readLook uses the model, the structure and its id, so it runs after the members are set.
    m_look = readLook();
}

void StructureRow::setStructure(const Structure& structure)
{
    if (structure == m_structure)
        return;
    m_structure = structure;
    // The look depends on the structure's id, so it is read again before the repaint.
    m_look = readLook();
    update();
}

// Rereads the whole look, including preferences, and repaints only if something drawn from it has
// changed.
void StructureRow::refresh()
{
    const Look look = readLook();
    if (look == m_look)
        return;
    m_look = look;
    update();
}

// A narrower refresh for changes of picks, active structure or overlay. It keeps `shown` and
// `marquee` from the last full read, so a change of preferences needs refresh instead.
void StructureRow::refreshPicks()
{
    if (!m_model)
        return;
    // Starts from the stored look because readPicks uses its `marquee` value.
    Look look = m_look;
    readPicks(look);
    if (look == m_look)
        return;
    m_look = look;
    update();
}

// Without a model it returns the default look. `marquee` has to be set before readPicks, which
// depends on it.
StructureRow::Look StructureRow::readLook() const
{
    Look look;
    if (!m_model)
        return look;
    look.shown = !m_model->preferences().hiddenStructures().contains(m_structure.id);
    look.marquee = m_model->preferences().display(m_structure.id, m_model->structures().structure(m_structure.id))
        == StructureDisplay::Marquee;
    readPicks(look);
    return look;
}

void StructureRow::readPicks(Look& look) const
{
    look.current = current();
    look.lit = lit();
    // Reset first, since refreshPicks passes in a look that may still carry an old true.
    look.drawnAsMarquee = false;
    // The layers are searched only for a marquee row that is not current; a current row gets its
    // outline anyway.
    if (look.marquee && !look.current)
        for (const StructureLayer& layer : m_model->calendarLayersShown())
            look.drawnAsMarquee = look.drawnAsMarquee || layer.id() == m_structure.id;
}

RGB StructureRow::rowColor(const Structure& structure)
{
    return structure.rgb().value_or(Theme::structureDefault());
}

// A row counts as current when its structure is active or is the one being edited, which can be
// two different rows at once.
bool StructureRow::current() const
{
    if (!m_model)
        return false;
    if (m_model->editState().activeStructure() == m_structure.id)
        return true;
    const std::optional<Structure> editing = m_model->editState().editStructure();
    return editing && editing->id == m_structure.id;
}

// An explicit pick lights the row even if its structure is hidden. Otherwise the row lights while
// the overlay is on through being held, Shift or the latch, but only if overlayStructures holds
// nothing and the structure is not hidden.
bool StructureRow::lit() const
{
    if (!m_model)
        return false;
    const std::optional<QSet<QString>> shown = m_model->overlay().shownStructures();
    if (shown && shown->contains(m_structure.id))
        return true;
    const bool overlayOn = !m_model->overlay().overlayStructures()
        && (m_model->overlay().overlayHeld() || m_model->overlay().shiftHeld() || m_model->overlay().overlayLatched());
    return overlayOn && !m_model->preferences().hiddenStructures().contains(m_structure.id);
}

StructureRow::Face StructureRow::face() const
{
    Face f;
    f.name = m_structure.name;
    f.colour = rowColor(m_structure);
    f.box = m_look.shown;
    f.dashed = m_look.marquee;
    // The painted name gives way to the rename field, which would otherwise lie over it.
    f.nameShown = !m_rename;
    // Any status other than "live" draws the row at half opacity.
    f.opacity = m_structure.status == u"live"_s ? 1.0 : 0.5;
    f.selectable = true;
    f.selected = m_look.current;
    return f;
}

// The first match wins: current, then lit, then hovered. Hovering therefore does not change the
// ground of a current or lit row.
QColor StructureRow::ground(bool dark) const
{
    const RGB colour = rowColor(m_structure);
    if (m_look.current)
        return toColor(colour, 0.65);
    if (m_look.lit)
        return toColor(colour, Theme::chromeInk(0.2, 0.28, dark));
    if (hovered())
        return listInk(dark, Theme::chromeInk(0.05, 0.08, dark));
    return Qt::transparent;
}

QColor StructureRow::nameInk(bool dark, const Face& face) const
{
    const QColor ink = ListCheckRow::nameInk(dark, face);
    return m_look.current ? currentNameInk(ink, face.colour, dark, face.opacity) : ink;
}

// Adjusts the name's ink until it reads well on the current row's ground. The 0.65 mix with the
// window colour mirrors the 0.65 alpha in ground, so the two must change together. Opacity counts
// only towards the contrast: ink at alpha 1 on a row at 0.5 is judged at 0.5 against the dimmed
// ratio, but the returned colour keeps alpha 1.
QColor StructureRow::currentNameInk(const QColor& ink, const RGB& colour, bool dark, double opacity)
{
    const RGB under = colour.mixed(0.65, Theme::window(dark));
    const double alpha = ink.alphaF() * opacity;
    const double needed = alpha < 1 ? RGB::dimmedRatio : RGB::readableRatio;
    return toColor(toRGB(ink).readableOn(under, needed, alpha), ink.alphaF());
}

void StructureRow::paintOutline(QPainter& painter, const QRectF& whole, bool) const
{
    if (!m_look.current && !m_look.drawnAsMarquee)
        return;
    QPen pen(toColor(rowColor(m_structure), m_look.current ? 1.0 : 0.5), 2);
    // Dash lengths are in pen widths, so the 2 wide pen draws dashes of 4 with gaps of 3.
    pen.setDashPattern({ 2, 1.5 });
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(whole.adjusted(-1, -1, 1, 1), 12, 12);
}

// Places the rename field by hand between the checkbox and the right edge. With a width of 200 and
// a box ending at 24, it starts at 32 and is 160 wide, leaving 8 free. beginRename calls this with
// a null event, so the event must not be read here.
void StructureRow::resizeEvent(QResizeEvent*)
{
    if (m_rename) {
        const double start = checkboxFrame().right() + 8;
        m_rename->setGeometry(int(start), 3, int(width() - start - 8), height() - 6);
    }
}

// Entering reports this structure to the overlay; leaving passes nullopt, which takes the report
// back.
void StructureRow::hoverChanged(bool inside)
{
    if (!m_model)
        return;
    if (inside)
        m_model->overlay().hoverSidebar(QStringList { m_structure.id }, false);
    else
        m_model->overlay().hoverSidebar(std::nullopt, false);
}

void StructureRow::boxClicked(const QMouseEvent*)
{
    // The present hidden state is passed as the new shown state, which makes this a toggle: a
    // hidden structure becomes shown.
    if (m_model)
        m_model->preferences().setShown(m_model->preferences().hiddenStructures().contains(m_structure.id),
            m_structure.id, m_model->workspaces().marquees(m_structure.id));
}

void StructureRow::rowClicked(const QMouseEvent* event)
{
    perform(SidebarRules::structureClick(clickState(commandClick(event))));
}

// Reads everything the click rules need before the first call runs, so changes made by those calls
// cannot alter the decision. Without a model, only the row's own values are filled in.
SidebarRules::StructureClick StructureRow::clickState(bool command) const
{
    SidebarRules::StructureClick c;
    c.id = m_structure.id;
    c.renaming = m_rename != nullptr;
    c.command = command;
    c.openPresent = bool(m_open);
    c.resourcePresent = m_resource.has_value();
    if (!m_model)
        return c;
    const std::optional<Structure> editing = m_model->editState().editStructure();
    c.editPresent = m_model->editState().edit().has_value();
    // An editing structure alone is not enough: an edit must be present too.
    c.editingThis = c.editPresent && editing && editing->id == m_structure.id;
    c.drafting = m_model->gridDrafts().drafting();
    c.draftStructurePresent = m_model->structures().draftStructure().has_value();
    c.showsCombination = m_model->workspaces().showsCombination();
    c.resourceStructure = m_model->workspaces().resourceStructureIds().contains(m_structure.id);
    const std::optional<Selection> selection = m_model->editState().selection();
    c.selectionIsEvent = selection && std::holds_alternative<Selection::Event>(selection->item);
    c.overlayHeld = m_model->overlay().overlayHeld();
    c.shownStructures = m_model->overlay().shownStructures();
    c.activeStructure = m_model->editState().activeStructure();
    for (const Structure& structure : m_model->structures().list())
        c.structures.append(structure.id);
    return c;
}

// Runs the calls in order on the live model and must have a case for each kind the rules can
// produce.
void StructureRow::perform(const QList<SidebarRules::Call>& calls)
{
    using Kind = SidebarRules::Call::Kind;
    // A local guard is tested before each call, so the rest is dropped if an earlier call ended
    // the model.
    QPointer<CalendarModel> model = m_model;
    for (const SidebarRules::Call& call : calls) {
        if (!model)
            return;
        // For calls that take a plain string. The setters below get `call.id` itself, so that an
        // absent id can clear the active structure.
        const QString id = call.id.value_or(QString());
        switch (call.kind) {
        case Kind::flash:
            flash();
            break;
        case Kind::switchOverlay:
            // True means the overlay switch has used up the click, so the remaining calls are
            // skipped.
            if (model->bookings().switchOverlay(id))
                return;
            break;
        case Kind::moveSelectedToStructure:
            // True means the selection was moved to this structure, so the click must not change
            // the picks as well.
            if (model->gridEdits().moveSelectedToStructure(id))
                return;
            break;
        case Kind::setDraftStructure:
            model->structures().setDraftStructure(call.id);
            break;
        case Kind::setActiveStructure:
            model->editState().setActiveStructure(call.id);
            break;
        case Kind::setLastPickedStructure:
            model->overlay().setLastPickedStructure(call.id);
            break;
        case Kind::closeSelection:
            model->gridDrafts().closeSelection();
            break;
        case Kind::showResources:
            model->workspaces().showResources(call.ids, call.adding);
            break;
        case Kind::showAvailability:
            model->workspaces().showAvailability(id);
            break;
        case Kind::pressedSetup:
            pressedSetup();
            break;
        case Kind::letGoOfPicks:
            model->navigation().letGoOfPicks();
            break;
        case Kind::keepPicks:
            model->overlay().keepPicks();
            break;
        case Kind::showStructures:
            model->overlay().showStructures(call.ids, call.adding);
            break;
        }
    }
}

void StructureRow::pressedSetup()
{
    // The editor opens once the press flash is over, with the row's values of the click.
    QPointer<StructureRow> self(this);
    const Structure structure = m_structure;
    // The wait adds 0.05 to the length of the press, and the guard drops the opening if the row
    // has gone by then.
    FrameClock::shared().schedule(Press::seconds + 0.05, [self, structure] {
        if (self)
            self->setup(structure);
    });
}

void StructureRow::setup(const Structure& structure)
{
    if (m_open)
        m_open(structure);
}

// Builds the menu from the row's state at this moment. The actions hold copies and guarded
// pointers, so a later setStructure does not change what an open menu acts on, and entries do
// nothing once the row or model they need has gone.
void StructureRow::fillMenu(QMenu* menu)
{
    if (!m_model)
        return;
    QPointer<CalendarModel> model = m_model;
    QPointer<StructureRow> self(this);
    const Structure structure = m_structure;
    const QString id = structure.id;
    if (m_open)
        menu->addAction(u"Edit availability “"_s + structure.name + u"”…"_s, menu, [self, structure] {
            if (self)
                self->setup(structure);
        });
    // The temporary may end with this statement, because fill gives the actions their own copies.
    if (m_resource)
        ResourceMenuItems(*m_model, *m_resource, m_model->workspaces().isShown(*m_resource), [self] {
            if (self)
                self->beginRename();
        }).fill(menu);
    if (m_open) {
        menu->addSeparator();
        menu->addSection(u"Bookable Slots"_s);
        for (const AdminPage& page : structure.livePages()) {
            // The id is taken now, so the action does not need to keep the whole page.
            const QString pageId = page.stableId();
            menu->addAction(page.title, menu, [model, pageId, id] {
                if (model)
                    model->navigation().openPage(pageId, id);
            });
        }
        menu->addAction(u"New Bookable Slots…"_s, menu, [model, id] {
            if (!model)
                return;
            model->navigation().openStructure(id);
            model->structures().setNewSlotsFor(id);
        });
        // The owner's own booking of a page, and a look at its slots over the calendar.
        if (!structure.livePages().isEmpty()) {
            menu->addSection(u"Own Booking"_s);
            for (const AdminPage& page : structure.livePages()) {
                menu->addAction(u"Preview “"_s + page.title + u"”"_s, menu, [model, page, id] {
                    if (model)
                        model->peeks().previewPage(page, id, std::nullopt);
                });
                menu->addAction(u"Book “"_s + page.title + u"”…"_s, menu, [model, page, id] {
                    if (model)
                        model->bookings().startBooking(page, id);
                });
            }
        }
        const QList<Poll> polls = m_model->polls().of(structure);
        if (!polls.isEmpty()) {
            menu->addSection(u"Polls"_s);
            for (const Poll& poll : polls)
                menu->addAction(poll.title, menu, [model, poll] {
                    if (model)
                        model->polls().openPollEditor(poll);
                });
        }
    }
    menu->addSeparator();
    menu->addSection(u"Show as"_s);
    auto* looks = new QActionGroup(menu);
    looks->setExclusive(true);
    // Asks for the display the same way readLook does, so the checked entry agrees with the look
    // of the row.
    const StructureDisplay chosen = m_model->preferences().display(id, m_model->structures().structure(id));
    for (StructureDisplay display : allCases<StructureDisplay>()) {
        QAction* action = menu->addAction(title(display), menu, [model, display, id] {
            if (model)
                model->preferences().setDisplay(display, id, model->workspaces().marquees(id));
        });
        action->setCheckable(true);
        action->setChecked(display == chosen);
        looks->addAction(action);
    }
    menu->addSeparator();
    // A resource is renamed through its own entries above, and deleted only by
    // those who may edit it.
    if (!m_resource)
        menu->addAction(u"Rename"_s, menu, [self] {
            if (self)
                self->beginRename();
        });
    // Nothing but the delete entry may follow this return; an entry added below would be missing
    // for people who cannot edit the resource.
    if (m_resource && !m_resource->canEdit())
        return;
    // Decides at fill time which deletion the entry runs: the resource's if there is one,
    // otherwise the structure's.
    const std::optional<QString> resourceId = m_resource ? std::optional(m_resource->id) : std::nullopt;
    QAction* remove = menu->addAction(u"Delete…"_s, menu, [model, structure, resourceId] {
        if (!model)
            return;
        if (resourceId)
            askDeleteResource(model, *resourceId, structure.name);
        else
            model->structureCommands().askDeleteStructure(structure);
    });
    remove->setData(u"destructive"_s);
}

// Takes its arguments by value because it is suspended while the question is open, after the menu
// action has returned. It does not use the row, so the answer still counts if the row has gone.
QCoro::Task<void> StructureRow::askDeleteResource(QPointer<CalendarModel> model, QString resourceId, QString name)
{
    Questions* questions = model ? model->questions() : nullptr;
    if (!questions)
        co_return;
    const QString title = u"Delete "_s + name;
    const std::optional<QString> subtitle;
    QCoro::Task<bool> asking = questions->askDelete(title, subtitle);
    const bool sure = co_await std::move(asking);
    // The model is checked again, since it may have ended during the wait.
    if (sure && model)
        model->workspaces().deleteResource(resourceId);
}

void StructureRow::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu lives on the heap and deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(menu);
    menu->popup(event->globalPos());
}

// Opens the field over the name, filled with the resource's name if the row has one. A second call
// while a field is open does nothing, which keeps the text typed so far.
void StructureRow::beginRename()
{
    if (m_rename)
        return;
    m_rename = new RenameField(
        m_resource ? m_resource->name : m_structure.name, fontSize(), [this](bool commit) { finish(commit); },
        u"Name"_s, this);
    // No layout places the field, so it gets its geometry here, before it is shown.
    resizeEvent(nullptr);
    m_rename->show();
    update();
}

// Called by the field when editing ends. It closes the field in either case and sends a new name
// only on commit, and only if the name has changed.
void StructureRow::finish(bool commit)
{
    if (!m_rename)
        return;
    const QString name = m_rename->text();
    // The field is still running its own handler when it calls this, so it is deleted later, not
    // at once. Its text has to be read before.
    m_rename->deleteLater();
    // Cleared before the model is called, so a repeated call returns early and the row paints its
    // name again.
    m_rename = nullptr;
    update();
    if (!commit || !m_model)
        return;
    // A resource's availability carries the resource's name: the resource is renamed.
    if (m_resource) {
        if (name != m_resource->name)
            m_model->workspaces().renameResource(m_resource->id, name);
        return;
    }
    if (name != m_structure.name)
        m_model->structureCommands().renameStructure(m_structure.id, name);
}
