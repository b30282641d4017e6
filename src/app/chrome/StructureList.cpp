/*
 * Lists the model's structures as rows that can be opened, renamed, deleted and dragged into a new
 * order, above a button that makes a new one. The list works on its own copy (m_list, with m_ids
 * and m_names parallel to it), which follow() refreshes from the model except during a drag. Rows
 * report through callbacks keyed by structure id. A drag leaves the copy's order alone and only
 * shifts rows through one Animator each; dragEnded() then reorders the copy, slides the rows home
 * and sends the order to the model. place() turns slots and shifts into geometry.
 */
#include "app/chrome/StructureList.h"

#include "base/BlankText.h"

#include "app/chrome/StructureListRow.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/Animation.h"
#include "ui/style/Animator.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

/// The rows that make room for a dragged one slide into place this fast.
const Animation& structureShiftCurve()
{
    static const Animation curve = Animation::easeOut(0.2);
    return curve;
}

} // namespace

// ---- "New availability" ----

StructureNewButton::StructureNewButton(QWidget* parent)
    : TolvaAbstractButton(parent)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(13);
    setFont(font);
    setText(u"New availability"_s);
    setFixedHeight(int(buttonHeight));
    setFocusPolicy(Qt::NoFocus);
}

QSize StructureNewButton::sizeHint() const
{
    return { int(StructureList::listWidth - 2 * StructureList::padding), int(buttonHeight) };
}

void StructureNewButton::onStateChanged(State was)
{
    // Only the hover changes the ink, so a press alone needs no repaint.
    if (was.over != state().over)
        update();
}

void StructureNewButton::paintEvent(QPaintEvent*)
{
    const bool dark = ColorScheme::isDark(this);
    const TolvaPalette palette = TolvaPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, width(), 1), toColor(dark ? Theme::darkScale()[4] : Theme::gray()[3]));
    const QColor ink = isOver() ? palette.header1() : palette.caption();
    IconView::paint(painter, Icon::plusBold(), QRectF(10, (height() - 14) / 2.0, 14, 14), ink);
    painter.setPen(ink);
    painter.setFont(font());
    // The text starts at 32, after the margin, icon and gap; taking 42 off the width leaves 10
    // free at the right.
    painter.drawText(QRectF(10 + 14 + 8, 0, width() - 42, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// ---- The pure rules of dragging and renaming ----

std::optional<int> StructureList::dragTarget(std::optional<int> from, int count, double dragOffset, double pitch)
{
    if (!from || count <= 0 || pitch <= 0)
        return std::nullopt;
    // The row changes slot once it is dragged past half a pitch, and the result is held inside the
    // list. With a pitch of 40, row 1 of 3 dragged by 60 gives 1.5, rounded to 2 steps; slot 3 is
    // then clamped to 2.
    const int steps = int(std::lround(dragOffset / pitch));
    return std::clamp(*from + steps, 0, count - 1);
}

double StructureList::offset(
    int index, std::optional<int> from, std::optional<int> target, double dragOffset, double pitch)
{
    if (!from || !target)
        return 0;
    if (index == *from)
        return dragOffset;
    // The rows between the old and the new slot close the gap by moving one pitch toward the old
    // one. Dragging 1 to 3 moves rows 2 and 3 up; dragging 3 to 1 moves rows 1 and 2 down. The
    // rest stay.
    if (*from < *target && *from < index && index <= *target)
        return -pitch;
    if (*target < *from && *target <= index && index < *from)
        return pitch;
    return 0;
}

std::optional<QString> StructureList::renamedTo(const std::optional<QString>& text, const QString& stored)
{
    // Nothing is returned when there is no change to save: no text given, a name that is blank
    // after trimming, or the stored name again.
    if (!text)
        return std::nullopt;
    const QString name = trimmedBlanks(*text);
    if (name.isEmpty() || name == stored)
        return std::nullopt;
    return name;
}

// ---- The list ----

StructureList::StructureList(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_newButton(new StructureNewButton(this))
{
    setFixedWidth(int(listWidth));
    connect(m_newButton, &QAbstractButton::clicked, this, [this] {
        // The callback below captures this weak pointer and not the list, so it stays valid even
        // if the list is gone by the time the new structure is made.
        QPointer<CalendarModel> model = m_model;
        if (!model)
            return;
        model->setStructureListShown(false);
        model->structureCommands().askNewStructure(false, [model](const Structure& made) {
            if (model)
                model->navigation().openStructure(made.id);
        });
    });
    using Field = CalendarModel::Field;
    // Overview, order and raw structure changes can alter the rows, while an edit change moves the
    // mark of the current row; follow() handles them all.
    model.observe(this, CalendarModel::Changes { Field::Overview, Field::Order, Field::RawStructures, Field::Edit },
        [this] { follow(); });
    takeStructures();
}

StructureList::~StructureList() = default;

QSize StructureList::sizeHint() const
{
    const qsizetype count = m_list.size();
    // There is one gap fewer than rows, so an empty list is treated apart; otherwise it would come
    // out one gap too short.
    const double rows = count > 0 ? count * rowHeight + (count - 1) * gap : 0;
    return { int(listWidth), int(padding + rows + 4 + StructureNewButton::buttonHeight + padding) };
}

StructureListRow* StructureList::row(const QString& id) const
{
    for (StructureListRow* row : m_rows)
        if (row->structure().id == id)
            return row;
    return nullptr;
}

void StructureList::takeStructures()
{
    // With the model gone the list becomes empty, which also removes the rows.
    m_list = m_model ? m_model->structures().list() : QList<Structure>();
    m_ids.clear();
    m_names.clear();
    for (const Structure& structure : std::as_const(m_list)) {
        m_ids.append(structure.id);
        m_names.append(structure.name);
    }
    rebuildRows();
}

void StructureList::follow()
{
    if (!m_model)
        return;
    // A change of ids or names reaches the copy unless a drag is under way
    // (then it is dropped, not taken later); other fields wait for one.
    if (!m_dragging) {
        const QList<Structure> now = m_model->structures().list();
        QStringList ids;
        QStringList names;
        for (const Structure& structure : now) {
            ids.append(structure.id);
            names.append(structure.name);
        }
        // Ids are compared in order, so a reordering counts as a change. An order that dragEnded()
        // has already applied here compares equal when the model reports it, and nothing is
        // rebuilt.
        if (ids != m_ids || names != m_names)
            takeStructures();
    }
    // The current row is marked even during a drag, since this touches neither the order nor the
    // copy.
    const std::optional<EditState> edit = m_model->editState().edit();
    for (StructureListRow* row : std::as_const(m_rows))
        row->setCurrent(edit && edit->structureId == row->structure().id);
}

void StructureList::rebuildRows()
{
    // Existing rows are reused by id, so a row keeps its widget and callbacks across a rebuild.
    // Whatever is still in `kept` after the loop has no structure any more.
    QHash<QString, StructureListRow*> kept;
    for (StructureListRow* row : std::as_const(m_rows))
        kept.insert(row->structure().id, row);
    QList<StructureListRow*> rows;
    const std::optional<EditState> edit = m_model ? m_model->editState().edit() : std::nullopt;
    for (const Structure& structure : std::as_const(m_list)) {
        StructureListRow* row = kept.take(structure.id);
        if (row) {
            row->setStructure(structure);
        } else {
            row = new StructureListRow(structure, this);
            // The callbacks hold the id and not an index or the structure, because a reused row
            // can change its place and its contents.
            const QString id = structure.id;
            row->onOpen = [this, id] {
                if (m_model)
                    m_model->navigation().openStructure(id);
            };
            row->onRename = [this, id] {
                // Set before the rows are told, so that only this id counts: renamed() ignores a
                // report from any other row.
                m_renaming = id;
                for (StructureListRow* each : std::as_const(m_rows))
                    each->setRenaming(each->structure().id == id);
            };
            row->onRenamed = [this, id](const std::optional<QString>& text) { renamed(id, text); };
            row->onDelete = [this, id] {
                QPointer<CalendarModel> model = m_model;
                const auto found
                    = std::find_if(m_list.begin(), m_list.end(), [&](const Structure& s) { return s.id == id; });
                if (!model || found == m_list.end())
                    return;
                // A copy is taken before the list is hidden, as `found` points into m_list, which
                // a refresh replaces.
                const Structure structure = *found;
                model->setStructureListShown(false);
                model->structureCommands().askDeleteStructure(structure);
            };
            row->onDragChanged = [this, id](double translation) { dragChanged(id, translation); };
            row->onDragEnded = [this, id](double translation) { dragEnded(id, translation); };
            // A child made after its parent was shown stays hidden until it is shown itself.
            row->show();
        }
        row->setCurrent(edit && edit->structureId == structure.id);
        row->setRenaming(m_renaming == structure.id);
        row->setDragging(m_dragging == structure.id);
        rows.append(row);
        // A surviving row keeps its Animator, so a slide under way goes on; a new row starts
        // without a shift.
        if (!m_shifts.contains(structure.id))
            m_shifts.insert(structure.id, std::make_shared<Animator>(0.0));
    }
    for (StructureListRow* gone : std::as_const(kept)) {
        m_shifts.remove(gone->structure().id);
        // Deletion is deferred, so a row survives until control returns to the event loop even if
        // one of its own callbacks led to this rebuild.
        gone->deleteLater();
    }
    m_rows = rows;
    updateGeometry();
    // A change of size calls place() through resizeEvent(), so m_rows has to be set by now. The
    // call below covers a rebuild that leaves the size as it was.
    resize(sizeHint());
    place();
}

std::optional<int> StructureList::draggedIndex() const
{
    if (!m_dragging)
        return std::nullopt;
    // The dragged structure may no longer be in the list; the callers then treat it as no drag.
    const qsizetype at = m_ids.indexOf(*m_dragging);
    if (at < 0)
        return std::nullopt;
    return int(at);
}

void StructureList::place()
{
    const double rowWidth = width() - 2 * padding;
    // Moving the rows does not by itself repaint the shadow, which the list paints under the
    // dragged row.
    update();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        StructureListRow* row = m_rows[i];
        const std::shared_ptr<Animator> shift = m_shifts.value(row->structure().id);
        const double y = padding + double(i) * pitch + (shift ? shift->value() : 0);
        row->setGeometry(int(padding), int(std::lround(y)), int(rowWidth), int(rowHeight));
        // The dragged row is kept on top, so it passes over its neighbours.
        if (m_dragging == row->structure().id)
            row->raise();
    }
    const qsizetype count = m_rows.size();
    // Worked out from the slots alone, without the shifts, so the button stays put while rows
    // move.
    const double rowsBottom = padding + (count > 0 ? count * rowHeight + (count - 1) * gap : 0);
    m_newButton->setGeometry(int(padding), int(rowsBottom + 4), int(rowWidth), int(StructureNewButton::buttonHeight));
}

void StructureList::animateShifts()
{
    const std::optional<int> from = draggedIndex();
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        const std::shared_ptr<Animator> shift = m_shifts.value(m_list[i].id);
        if (!shift)
            continue;
        const double to = offset(int(i), from, m_target, m_dragOffset, pitch);
        // The dragged row follows the pointer at once, the others slide. Comparing with the target
        // keeps each further pointer move from restarting a slide that is already heading there.
        if (from && int(i) == *from)
            shift->jumpTo(to);
        else if (shift->target() != to)
            shift->animateTo(to, structureShiftCurve(), [this] { place(); });
    }
    place();
}

void StructureList::dragChanged(const QString& id, double translation)
{
    // The first report for an id starts the drag; there is no separate call for it.
    if (m_dragging != id) {
        m_dragging = id;
        for (StructureListRow* row : std::as_const(m_rows))
            row->setDragging(row->structure().id == id);
    }
    // The translation counts from the start of the drag, so it replaces the last one and is not
    // added to it. The order stays untouched until the drop, so the dragged index still names the
    // old slot.
    m_dragOffset = translation;
    m_target = dragTarget(draggedIndex(), int(m_list.size()), m_dragOffset, pitch);
    animateShifts();
}

void StructureList::dragEnded(const QString& id, double translation)
{
    const qsizetype index = m_ids.indexOf(id);
    if (index < 0)
        return;
    // The index was found, so the list is not empty and there is a target to read.
    const int target = *dragTarget(int(index), int(m_list.size()), translation, pitch);
    // Where each row is drawn now, so the drop slides from there.
    QHash<QString, double> drawnAt;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        drawnAt.insert(m_rows[i]->structure().id, m_rows[i]->y());
    m_dragging.reset();
    m_dragOffset = 0;
    m_target.reset();
    for (StructureListRow* row : std::as_const(m_rows))
        row->setDragging(false);
    if (target != index) {
        // All four lists move alike, since they are matched by position. Moving 0 to 2 turns A, B,
        // C, D into B, C, A, D.
        m_list.move(index, target);
        m_rows.move(index, target);
        m_ids.move(index, target);
        m_names.move(index, target);
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QString rowId = m_rows[i]->structure().id;
        const std::shared_ptr<Animator> shift = m_shifts.value(rowId);
        if (!shift)
            continue;
        // Each shift starts as the distance from the row's new slot to where it was drawn, so the
        // reordering itself causes no jump. With a padding of 8 and a pitch of 40, a row dropped
        // at 95 into slot 2 (at 88) starts at 7 and slides to 0.
        shift->jumpTo(drawnAt.value(rowId) - (padding + double(i) * pitch));
        shift->animateTo(0, structureShiftCurve(), [this] { place(); });
    }
    place();
    // A drop on the row's own place sends nothing.
    if (target != index && m_model)
        m_model->structureCommands().setOrderCommand(m_ids);
}

void StructureList::renamed(const QString& id, const std::optional<QString>& text)
{
    // Only the rename under way is accepted. It is cleared before the rows are told, so a second
    // report for the same edit ends here.
    if (m_renaming != id)
        return;
    m_renaming.reset();
    for (StructureListRow* row : std::as_const(m_rows))
        row->setRenaming(false);
    const auto found = std::find_if(m_list.begin(), m_list.end(), [&](const Structure& s) { return s.id == id; });
    if (found == m_list.end() || !m_model)
        return;
    const std::optional<QString> name = renamedTo(text, found->name);
    if (!name)
        return;
    const QString newName = *name;
    // Only the name is replaced in the raw object. The list's copy is left alone and takes the new
    // name through follow() once the model has it.
    m_model->structureCommands().saveStructure(id, [newName](QJsonObject& raw) { raw.insert(u"name"_s, newName); });
}

void StructureList::resizeEvent(QResizeEvent*)
{
    place();
}

void StructureList::paintEvent(QPaintEvent*)
{
    // The popover draws the ground; the list draws only the dragged row's
    // shadow (black at 12 %, 6 points of blur, 4 down), in rings that fade out.
    for (const StructureListRow* row : std::as_const(m_rows)) {
        if (!row->dragging())
            continue;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF frame = QRectF(row->geometry()).translated(0, 4);
        constexpr int rings = 6;
        // The rings are filled shapes on top of each other, from the widest inward. Each has an
        // alpha of int(5.1) = 5 out of 255, so the outer edge gets one faint layer and the middle
        // six, about 11 % in all. The corner radius grows with the spread to keep the corners
        // concentric.
        for (int ring = rings; ring >= 1; --ring) {
            const double spread = ring;
            painter.setBrush(QColor(0, 0, 0, int(255 * 0.12 / rings)));
            painter.drawRoundedRect(frame.adjusted(-spread, -spread, spread, spread), 8 + spread, 8 + spread);
        }
    }
}
