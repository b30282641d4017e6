/*
 * Paints a line of colour swatches, runs a swatch's action on a click and floats a fading tooltip
 * above the hovered one. Pointer moves end in hover(), which writes the swatch's tip into the
 * view's hoveredColour; the view's changed signal then brings followHover(), which looks that tip
 * up among the row's own swatches and presents or dismisses the tooltip. Clicks take a separate
 * path, from m_pressed to the swatch's action.
 */
#include "app/panel/ColourRow.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/PanelGrab.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

const Animation& hoverCurve()
{
    static const Animation curve = Animation::easeOut(0.12);
    return curve;
}

// Shared by sizeHint() and paintEvent(): measured in one font and drawn in another, the text would
// not fit its plate.
QFont tipFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

// ---- Tooltip ----

SwatchTip::SwatchTip(QWidget* parent)
    : QWidget(parent)
{
    // The tip is raised over its siblings, so without this it could take the pointer from the
    // widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

QSize SwatchTip::sizeHint() const
{
    // Leaves 6 pixels at each side of the text and 3 above and below: a text 40 wide gives a tip
    // 52 wide.
    const QFontMetrics metrics(tipFont());
    return { metrics.horizontalAdvance(m_text) + 12, metrics.height() + 6 };
}

void SwatchTip::present(const QString& text, const QPointF& anchor)
{
    // The order matters: sizeHint() reads the new text, and move() centres by the new width. With
    // the anchor at x 100 and a width of 52 the left edge lands at 74.
    m_text = text;
    resize(sizeHint());
    move(QPoint(int(std::round(anchor.x() - width() / 2.0)), int(std::round(anchor.y()))));
    raise();
    show();
    m_opacity.animateTo(1, hoverCurve(), [this] { update(); });
    // The text can change while the opacity already stands at 1, so this repaint does not rely on
    // the animation.
    update();
}

void SwatchTip::dismiss()
{
    // The widget stays visible until the opacity has come down to 0; hidden at once, the fade
    // would never be seen.
    m_opacity.animateTo(0, hoverCurve(), [this] {
        update();
        if (m_opacity.value() <= 0 && !m_opacity.isRunning())
            hide();
    });
}

void SwatchTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity.value());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(255 * 0.82)));
    painter.drawRoundedRect(QRectF(rect()), 5, 5);
    painter.setFont(tipFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}

// ---- The row ----

ColourRow::ColourRow(InspectorView& view, QList<InspectorView::Swatch> swatches, QWidget* parent)
    : QWidget(parent)
    , m_view(&view)
    , m_swatches(std::move(swatches))
{
    controlaccessibility::ensureInstalled();
    setAccessibleName(u"Colour"_s);
    setMouseTracking(true);
    setFixedSize(sizeHint());
    PanelGrab::exempt(this);
    connect(&view, &InspectorView::changed, this, [this](InspectorView::Changes changes) {
        if (changes.test(InspectorView::DraftLookField))
            followHover();
    });
}

// The window is the tooltip's parent and may have deleted it already; the QPointer is null then,
// and deleting null does nothing.
ColourRow::~ColourRow()
{
    // The tooltip lives in the window, not in the row.
    delete m_tip;
}

// The hover is kept as a tip, not as an index, so it carries over to wherever the same tip stands
// in the new list.
void ColourRow::setSwatches(QList<InspectorView::Swatch> swatches)
{
    m_swatches = std::move(swatches);
    setFixedSize(sizeHint());
    update();
}

QSize ColourRow::sizeHint() const
{
    const qsizetype count = m_swatches.size();
    // Three swatches take 3 * 16 + 2 * 5 = 58. The max keeps an empty list at 0, where count - 1
    // would give a width of -5.
    const double width = count * diameter + std::max<qsizetype>(0, count - 1) * spacing;
    return { int(std::ceil(width)), int(diameter) };
}

QRectF ColourRow::swatchRect(int index) const
{
    return { index * (diameter + spacing), 0, diameter, diameter };
}

std::optional<int> ColourRow::indexAt(const QPointF& point) const
{
    // Tests the square around each circle, so its corners count as well. The gaps belong to no
    // swatch: x 18 lies between the first, ending at 16, and the second, starting at 21.
    for (int i = 0; i < m_swatches.size(); ++i)
        if (swatchRect(i).contains(point))
            return i;
    return std::nullopt;
}

void ColourRow::paintSwatch(QPainter& painter, const QRectF& circle, const RGB& colour, bool on)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(toColor(colour));
    painter.drawEllipse(circle);
    if (on) {
        const QRectF mark(circle.center().x() - 4, circle.center().y() - 4, 8, 8);
        IconView::paint(painter, Icon::checkBold(), mark, Qt::white);
    }
}

void ColourRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hovered swatch goes last, above its neighbours.
    std::optional<int> raised;
    for (int i = 0; i < m_swatches.size(); ++i) {
        if (m_hovered && m_swatches[i].tip == *m_hovered) {
            raised = i;
            continue;
        }
        paintSwatch(painter, swatchRect(i), m_swatches[i].colour, m_swatches[i].on);
    }
    if (raised)
        paintSwatch(painter, swatchRect(*raised), m_swatches[*raised].colour, m_swatches[*raised].on);
}

void ColourRow::mouseMoveEvent(QMouseEvent* event)
{
    hover(indexAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void ColourRow::leaveEvent(QEvent* event)
{
    hover(std::nullopt);
    QWidget::leaveEvent(event);
}

void ColourRow::hideEvent(QHideEvent* event)
{
    // The tooltip is a child of the window, so hiding the row does not hide it. It goes at once
    // here, without the fade of dismiss().
    if (m_tip)
        m_tip->hide();
    QWidget::hideEvent(event);
}

QAccessible::State ColourRow::accessibleItemState(int index) const
{
    QAccessible::State state;
    state.checkable = true;
    // value() returns a default swatch for an index out of range, where operator[] would read past
    // the list.
    state.checked = m_swatches.value(index).on;
    return state;
}

void ColourRow::accessibleItemPress(int index)
{
    // The action may rebuild the card, and this row with it: take a copy first.
    const std::function<void()> action = m_swatches.value(index).action;
    if (action)
        action();
}

void ColourRow::mousePressEvent(QMouseEvent* event)
{
    // A press with another button clears the index, so its release picks nothing. The base class
    // is not called: its handler would ignore the press and pass it on to the parent.
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position()) : std::nullopt;
}

void ColourRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Emptied before anything else, so each press counts for one release at most. Pressing one
    // swatch and releasing over another, or over a gap, runs no action.
    const std::optional<int> pressed = std::exchange(m_pressed, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed || indexAt(event->position()) != pressed)
        return;
    // The action may rebuild the card, and this row with it: take a copy first.
    const std::function<void()> action = m_swatches.value(*pressed).action;
    if (action)
        action();
}

void ColourRow::hover(std::optional<int> index)
{
    if (!m_view)
        return;
    // The index must come from indexAt(), as operator[] does no range check in a release build.
    const std::optional<QString> tip = index ? std::optional(m_swatches[*index].tip) : std::nullopt;
    if (tip) {
        m_view->setHoveredColour(tip);
    } else if (m_hovered && m_view->hoveredColour() == m_hovered) {
        // Only the swatch that set the tip clears it: a neighbour may have taken it already.
        m_view->setHoveredColour(std::nullopt);
    }
    // Changed only after the view was told: the test above needs the tip this row had set before.
    if (tip != m_hovered) {
        m_hovered = tip;
        update();
    }
}

void ColourRow::followHover()
{
    if (!m_view)
        return;
    const std::optional<QString> shown = m_view->hoveredColour();
    std::optional<int> index;
    for (int i = 0; shown && i < m_swatches.size(); ++i)
        if (m_swatches[i].tip == *shown)
            index = i;
    // A tip that is not among this row's swatches dismisses the tooltip just as an empty one does.
    if (!index || !isVisible()) {
        if (m_tip)
            m_tip->dismiss();
        return;
    }
    // The row can have moved to another window since the tooltip was made. setParent() hides a
    // widget, and present() shows it again.
    QWidget* host = window();
    if (!m_tip)
        m_tip = new SwatchTip(host);
    else if (m_tip->parentWidget() != host)
        m_tip->setParent(host);
    const QRectF circle = swatchRect(*index);
    // The anchor is the middle of the circle's top, 24 higher. In a row at (100, 200) of the
    // window, swatch 2 starts at x 42, which gives (150, 176).
    const QPointF top = QPointF(mapTo(host, circle.topLeft().toPoint())) + QPointF(diameter / 2, -tipRise);
    m_tip->present(*shown, top);
}

QString ColourRow::shownTip() const
{
    // A tooltip that is fading out still counts until its opacity is 0.
    return m_tip && m_tip->isVisible() && m_tip->opacity() > 0 ? m_tip->text() : QString();
}
