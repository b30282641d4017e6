// BookingsRow: a resource's bookings row, its box, its click and its menu.
#include "app/sidebar/BookingsRow.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/OverlaySection.h"
#include "model/PreferencesSection.h"
#include "model/WorkspacesSection.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

QList<BookingsRow::Call> BookingsRow::click(const Click& c)
{
    using Kind = Call::Kind;
    // The box lays the bookings over the calendar and does nothing else.
    if (c.onBox)
        return { { Kind::toggleBookings, c.resourceId, false } };
    QList<Call> calls { { Kind::flash, {}, false } };
    if (c.selectionPresent)
        calls.append({ Kind::closeSelection, {}, false });
    if (!c.command && c.shownStructures && *c.shownStructures == QSet<QString> { c.layerId }) {
        calls.append({ Kind::letGoOfPicks, {}, false });
        return calls;
    }
    calls.append({ Kind::showStructures, c.layerId, c.command });
    return calls;
}

BookingsRow::BookingsRow(
    CalendarModel& model, const Resource& resource, double height, double fontSize, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_resource(resource)
    , m_layerId(resource.bookingsId())
    , m_height(height)
    , m_fontSize(fontSize)
{
    setAttribute(Qt::WA_Hover);
    setFixedHeight(int(std::round(height)));
    m_rowSpring.attach(this);
    m_look = readLook();
}

QAccessible::State BookingsRow::accessibleState() const
{
    QAccessible::State state;
    state.checkable = true;
    state.checked = m_look.shown;
    state.selectable = true;
    state.selected = m_look.picked;
    return state;
}

void BookingsRow::setResource(const Resource& resource)
{
    if (resource == m_resource)
        return;
    m_resource = resource;
    m_layerId = resource.bookingsId();
    m_look = readLook();
    update();
}

void BookingsRow::refresh()
{
    const Look look = readLook();
    if (look == m_look)
        return;
    m_look = look;
    update();
}

void BookingsRow::setLook(bool shown, bool picked)
{
    const Look look { shown, picked };
    if (look == m_look)
        return;
    m_look = look;
    update();
}

BookingsRow::Look BookingsRow::readLook() const
{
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

QRectF BookingsRow::checkboxFrame() const
{
    // Pulled 4 points into the leading padding of 10.
    return { 10 - 4, 0, m_fontSize + 8, m_height };
}

bool BookingsRow::event(QEvent* event)
{
    m_scheme.heard(event);
    return QWidget::event(event);
}

void BookingsRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = m_scheme.isDark(this);
    const RGB colour = rowColor(m_resource);
    const QRectF whole(rect());
    // The tint follows the pick, not the box.
    if (m_look.picked)
        ListGround::paint(painter, whole, 11, toColor(colour, 0.16));
    else if (m_hover)
        ListGround::paint(painter, whole, 11, listInk(dark, 0.05));
    const QRectF frame = checkboxFrame();
    const QRectF box(frame.center().x() - m_fontSize / 2, frame.center().y() - m_fontSize / 2, m_fontSize, m_fontSize);
    const double scale = m_boxSpring.value();
    painter.save();
    if (scale != 1) {
        painter.translate(box.center());
        painter.scale(scale, scale);
        painter.translate(-box.center());
    }
    ListCheckbox::paint(painter, box, m_look.shown, colour);
    painter.restore();
    const double start = frame.right() + 8;
    QColor ink = TolvaPalette(dark).label();
    ink.setAlphaF(float(ink.alphaF() * ListName::opacity(m_look.shown)));
    FadeTruncated::paint(
        painter, QRectF(start, 0, width() - start - 8, height()), m_resource.name, ListName::font(m_fontSize), ink);
}

void BookingsRow::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
    if (m_model)
        m_model->overlay().hoverSidebar(QStringList { m_resource.bookingsId() }, false);
}

void BookingsRow::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
    if (m_model)
        m_model->overlay().hoverSidebar(std::nullopt, false);
}

void BookingsRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && checkboxFrame().contains(event->position())) {
        m_boxDown = true;
        m_boxSpring.setPressed(true, [this] { update(); });
    }
}

void BookingsRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_boxDown) {
        m_boxDown = false;
        m_boxSpring.setPressed(false, [this] { update(); });
        if (checkboxFrame().contains(event->position()))
            perform(click(clickState(true, commandClick(event))));
        return;
    }
    if (rect().contains(event->position().toPoint()))
        perform(click(clickState(false, commandClick(event))));
}

BookingsRow::Click BookingsRow::clickState(bool onBox, bool command) const
{
    Click c;
    c.resourceId = m_resource.id;
    c.layerId = m_resource.bookingsId();
    c.onBox = onBox;
    c.command = command;
    if (!m_model)
        return c;
    c.selectionPresent = m_model->editState().selection().has_value();
    c.shownStructures = m_model->overlay().shownStructures();
    return c;
}

void BookingsRow::perform(const QList<Call>& calls)
{
    using Kind = Call::Kind;
    QPointer<CalendarModel> model = m_model;
    for (const Call& call : calls) {
        if (!model)
            return;
        switch (call.kind) {
        case Kind::toggleBookings:
            model->workspaces().toggleBookings(call.id);
            break;
        case Kind::flash:
            Press::click(this, [this](bool on) {
                m_pressed = on;
                m_rowSpring.setPressed(on, {});
            });
            break;
        case Kind::closeSelection:
            model->editState().closeSelection();
            break;
        case Kind::letGoOfPicks:
            model->overlay().letGoOfPicks();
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
