/*
 * Lays the current picks out as a row of small widgets in a sideways scroll area, with the clear
 * button fixed beside it. Data runs one way: the constructor and certain model changes call
 * rebuild, which empties the row and fills it from the workspaces section. Clicks don't touch the
 * row; a pill's action or the clear button tells the model, and the strip follows when the model
 * reports a change. The layout is the only record of what is shown, and pills and sequence read it
 * back.
 */
#include "app/chrome/CombinedPicks.h"

#include "model/core/CalendarModel.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Measured along the capsule in pixels: the dot spans 8 to 15 and the name starts at 20.
constexpr int picksDot = 7;
constexpr int picksPad = 8;
constexpr int picksDotGap = 5;

/// The primary ink of the widget's scheme at `opacity`.
QColor picksInk(const QWidget* widget, double opacity)
{
    QColor ink = ColorScheme::isDark(widget) ? QColor(Qt::white) : QColor(Qt::black);
    // Black ink is weakened by a further 0.85 in the light scheme, so an opacity of 0.06 gives an
    // alpha of 0.051 there and 0.06 in the dark one.
    ink.setAlphaF(opacity * (ColorScheme::isDark(widget) ? 1 : 0.85));
    return ink;
}

} // namespace

// ---- A pill ----

PickPill::PickPill(const QString& name, std::optional<RGB> rgb, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_rgb(std::move(rgb))
    , m_action(std::move(action))
{
    setObjectName(u"pickPill"_s);
    setAccessibleName(name);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // The name never changes after construction, so the size is measured once and fixed.
    setFixedSize(sizeHint());
}

// Measuring and painting both take the font from here; if they differed, the name could be elided
// in a pill sized to fit it.
QFont PickPill::nameFont() const
{
    QFont face = font();
    face.setPixelSize(12);
    face.setWeight(QFont::Medium);
    return face;
}

QSize PickPill::sizeHint() const
{
    const QFontMetrics metrics(nameFont());
    // The fixed parts add up to 28, so a name 40 pixels wide gives a pill 68 wide.
    return { picksPad + picksDot + picksDotGap + metrics.horizontalAdvance(m_name) + picksPad, height };
}

void PickPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.setPen(Qt::NoPen);
    // Only a pill that does something lights under the pointer.
    painter.setBrush(picksInk(this, highlighted() ? 0.1 : 0.06));
    painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    // A pill without a colour gets a dot in half-strength ink.
    painter.setBrush(m_rgb ? toColor(*m_rgb) : picksInk(this, 0.5));
    painter.drawEllipse(QRectF(picksPad, (frame.height() - picksDot) / 2, picksDot, picksDot));
    painter.setFont(nameFont());
    painter.setPen(picksInk(this, 1));
    const double left = picksPad + picksDot + picksDotGap;
    const QRectF text(left, 0, std::max(0.0, frame.width() - left - picksPad), frame.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont()).elidedText(m_name, Qt::ElideRight, int(text.width())));
}

void PickPill::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hover = true;
    update();
}

void PickPill::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hover = false;
    update();
}

void PickPill::mousePressEvent(QMouseEvent* event)
{
    // An ignored press would pass on to the parent, and the release that triggers the action would
    // not come to this pill.
    event->accept();
}

void PickPill::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // As with a button, dragging off the pill before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !m_action)
        return;
    // The strip is built again from inside the action: it runs once this pill is done with.
    const std::function<void()> action = m_action;
    // The queued call has this pill as its context, so Qt drops it if the pill is destroyed first.
    // The lambda carries its own copy of the action and doesn't rely on the member.
    QMetaObject::invokeMethod(
        this, [action] { action(); }, Qt::QueuedConnection);
}

// ---- The clear button ----

PicksClearButton::PicksClearButton(QWidget* parent)
    : TolvaAbstractButton(parent)
{
    setObjectName(u"clearPicks"_s);
    setToolTip(u"Clear"_s);
    setAccessibleName(u"Clear"_s);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(side, side);
}

void PicksClearButton::onStateChanged(State was)
{
    if (was != state())
        update();
}

void PicksClearButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = 10;
    const QRectF frame(rect());
    // The 10-pixel icon is centred in the 20-pixel square, from 5 to 15 each way. If the symbol
    // lookup gives nothing, the built-in x is drawn.
    IconView::paint(painter, SystemSymbol::icon(u"xmark"_s).value_or(Icon::x()),
        QRectF(frame.center().x() - size / 2, frame.center().y() - size / 2, size, size), picksInk(this, 0.55));
}

// ---- The strip ----

CombinedPicks::CombinedPicks(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_scroll(new QScrollArea(this))
    , m_strip(new QWidget)
    , m_row(new QHBoxLayout(m_strip))
    , m_clear(new PicksClearButton(this))
{
    setObjectName(u"combinedPicks"_s);
    setFixedHeight(int(height));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // Clear by filling nothing: a style sheet would cut the strip off from the
    // window's palette, and its view would fill with the application's.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    // The strip takes the size its layout asks for instead of the viewport's, so a long row
    // overflows and can be scrolled.
    m_row->setSizeConstraint(QLayout::SetFixedSize);
    m_scroll->setWidget(m_strip);
    m_scroll->setFixedHeight(int(height));
    // A mouse wheel turns the pills sideways.
    m_scroll->viewport()->installEventFilter(this);
    outer->addWidget(m_scroll, 1);
    outer->addWidget(m_clear, 0, Qt::AlignVCenter);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->navigation().letGoOfPicks();
    });
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        // These are the fields that cause a rebuild; anything new that the pills draw from the
        // model needs its field here, or the strip goes stale.
        if (changes.intersects({ CalendarModel::Field::ShownStructures, CalendarModel::Field::Workspaces,
                CalendarModel::Field::RawStructures, CalendarModel::Field::Overview, CalendarModel::Field::Layers }))
            rebuild();
    });
    rebuild();
}

bool CombinedPicks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint pixels = wheel->pixelDelta();
        const QPoint angle = wheel->angleDelta();
        // Pixel deltas are used when the device sends them, otherwise a quarter of the angle
        // delta. The axis with the larger movement wins, and a tie goes to the vertical one. A
        // wheel notch of -120 gives -30, which moves the bar 30 pixels towards the end; the bar
        // itself clamps the value to its range.
        const int along = !pixels.isNull() ? (std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y())
                                           : (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) / 4;
        QScrollBar* bar = m_scroll->horizontalScrollBar();
        bar->setValue(bar->value() - along);
        // Consuming the event keeps the scroll area from handling the same wheel turn again.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* CombinedPicks::mark(const QString& text)
{
    auto* label = new QLabel(text, m_strip);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(u"pickMark"_s);
    QFont face = label->font();
    face.setPixelSize(12);
    face.setWeight(QFont::Medium);
    label->setFont(face);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, picksInk(this, 0.55));
    label->setPalette(ink);
    // As tall as a pill, so the marks line up with the names beside them.
    label->setFixedHeight(PickPill::height);
    return label;
}

void CombinedPicks::rebuild()
{
    // Taking an item out of the layout hands over its ownership, so the item is deleted here. Its
    // widget is hidden at once but deleted later, since a rebuild can be reached while one of
    // these widgets is still handling an event.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Once the model is gone the row stays empty.
    if (!m_model)
        return;
    // The actions outlive this call and run from the event loop, so they hold a guarded pointer
    // and the structure's id, not references to the model or to the local list of picks.
    QPointer<CalendarModel> model = m_model;
    const QList<Resource> picked = m_model->workspaces().pickedResources();
    for (qsizetype i = 0; i < picked.size(); ++i) {
        const Resource& resource = picked[i];
        if (i > 0)
            m_row->addWidget(mark(u"+"_s), 0, Qt::AlignVCenter);
        const QString structureId = m_model->workspaces().structure(resource).id;
        m_row->addWidget(new PickPill(
                             resource.name, resource.rgb().value_or(Theme::structureDefault()),
                             [model, structureId] {
                                 if (model)
                                     model->workspaces().unpick(structureId);
                             },
                             m_strip),
            0, Qt::AlignVCenter);
    }
    // Two picks A and B without an availability of one's own read "A + B ∩ Me". This mark and the
    // pill after it are added even when nothing is picked.
    m_row->addWidget(mark(u"∩"_s), 0, Qt::AlignVCenter);
    if (const std::optional<Structure> own = m_model->workspaces().pickedAvailability()) {
        const QString id = own->id;
        m_row->addWidget(new PickPill(
                             own->name, own->rgb().value_or(Theme::structureDefault()),
                             [model, id] {
                                 if (model)
                                     model->workspaces().unpick(id);
                             },
                             m_strip),
            0, Qt::AlignVCenter);
    } else {
        // The empty action makes this pill unclickable and keeps it from lighting under the
        // pointer.
        m_row->addWidget(new PickPill(u"Me"_s, std::nullopt, {}, m_strip), 0, Qt::AlignVCenter);
    }
    // Settles the layout now, so that the strip's size and the scroll range fit the new pills
    // without waiting for the event loop.
    m_row->activate();
    m_strip->adjustSize();
}

QList<PickPill*> CombinedPicks::pills() const
{
    QList<PickPill*> found;
    // Walks the layout instead of the strip's children, because replaced pills remain children
    // until their deferred deletion.
    for (int i = 0; i < m_row->count(); ++i)
        if (auto* pill = qobject_cast<PickPill*>(m_row->itemAt(i)->widget()))
            found.append(pill);
    return found;
}

QStringList CombinedPicks::sequence() const
{
    QStringList out;
    for (int i = 0; i < m_row->count(); ++i) {
        QWidget* widget = m_row->itemAt(i)->widget();
        // Pills and marks are told apart by type, in layout order; a widget of another kind would
        // be passed over.
        if (auto* pill = qobject_cast<PickPill*>(widget))
            out.append(pill->name());
        else if (auto* label = qobject_cast<QLabel*>(widget))
            out.append(label->text());
    }
    return out;
}
