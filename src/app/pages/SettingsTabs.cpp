/*
 * Draws a column of tab titles and moves a highlight between them. Static functions turn the tab
 * set into row positions, and painting, hit testing and animation targets all read them, so the
 * three agree. A press or drag passes through pointerAt, which changes the current tab and then
 * emits chosen, while setCurrent by itself emits nothing. Animators hold the highlight's edges,
 * width and press scale, and paintEvent draws whatever values they have at that moment. The titles
 * must be measured before the highlight can flow, so the constructor measures them.
 */
#include "app/pages/SettingsTabs.h"

#include "ui/controls/ControlAccessibility.h"

#include "ui/style/Motion.h"
#include "ui/style/TolvaPalette.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

/// The highlight's edges: a spring of the given nominal duration.
Animation settingsTabsEdge(double seconds)
{
    return Animation::spring(Motion::t(seconds), 0.82);
}

Animation settingsTabsPress()
{
    return Animation::spring(0.22, 0.6);
}

constexpr double settingsTabsInset = 10;

} // namespace

bool SettingsTabs::startsGroup(const PageTabSet& set, int index)
{
    if (index <= 0 || index >= set.tabs.size())
        return false;
    return set.tabs[index - 1].group != set.tabs[index].group;
}

int SettingsTabs::top(const PageTabSet& set, int index)
{
    // An index out of range counts as tab 0, so the loop below adds nothing and never reads past
    // the list, even for an empty set.
    if (index < 0 || index >= set.tabs.size())
        index = 0;
    int starts = 0;
    for (int i = 1; i <= index; ++i)
        starts += startsGroup(set, i) ? 1 : 0;
    // With groups 0, 0, 1 the third tab has one group start at or before it: 2 * 34 + 1 * 13 = 81.
    return index * rowHeight + starts * groupGap;
}

double SettingsTabs::zoneTop(const PageTabSet& set, int index)
{
    // The gap is split between its neighbours. For a group start at 81 the zone begins at 81 - 6.5
    // = 74.5, and a pointer above that still means the previous tab.
    return top(set, index) - (startsGroup(set, index) ? groupGap / 2.0 : 0.0);
}

int SettingsTabs::tabAt(const PageTabSet& set, double y)
{
    // Starting from 0 makes a pointer above the column pick the first tab. Zone tops grow with the
    // index, so the last match wins, and a pointer below the column keeps the last tab.
    int found = 0;
    for (int i = 0; i < set.tabs.size(); ++i)
        if (zoneTop(set, i) <= y)
            found = i;
    return found;
}

int SettingsTabs::columnHeight(const PageTabSet& set)
{
    const int count = int(set.tabs.size());
    // The gaps are already inside the last tab's top, so only its own row is added: 81 + 34 = 115
    // for three tabs in two groups.
    return count ? top(set, count - 1) + rowHeight : 0;
}

SettingsTabs::SettingsTabs(PageTabSet set, int current, QWidget* parent)
    : QWidget(parent)
    , m_set((controlaccessibility::ensureInstalled(), std::move(set)))
    , m_current(current)
{
    measure();
}

QFont SettingsTabs::titleFont() const
{
    // TabbedColumn::tabsWidth measures with the same size and weight. Change both together, or the
    // strip's width no longer fits the titles drawn here.
    QFont font = QApplication::font();
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    return font;
}

double SettingsTabs::measuredWidth(int index) const
{
    return index >= 0 && index < m_widths.size() ? m_widths[index] : 0;
}

void SettingsTabs::measure()
{
    const bool first = m_widths.isEmpty();
    const QFontMetricsF metrics(titleFont());
    QList<double> widths;
    for (const PageTabSet::Tab& tab : std::as_const(m_set.tabs))
        widths.append(std::ceil(metrics.horizontalAdvance(tab.title)) + 2 * settingsTabsInset);
    // Equal widths leave a running animation undisturbed. An empty tab set also returns here,
    // since both lists are empty.
    if (widths == m_widths)
        return;
    m_widths = widths;
    if (first) {
        // The first measurement shows the highlight at once, without motion.
        place(m_current);
        return;
    }
    // The callback holds a guarded pointer, so a call that comes after the widget is gone does
    // nothing.
    QPointer<SettingsTabs> self = this;
    if (Motion::reduced())
        m_fillWidth.jumpTo(measuredWidth(m_current));
    else
        m_fillWidth.animateTo(measuredWidth(m_current), settingsTabsEdge(0.32), [self] {
            if (self)
                self->update();
        });
    update();
}

void SettingsTabs::place(int index)
{
    m_fillTop.jumpTo(top(m_set, index));
    m_fillBottom.jumpTo(top(m_set, index) + rowHeight);
    m_fillWidth.jumpTo(measuredWidth(index));
    update();
}

void SettingsTabs::flow(int from, int to)
{
    // Without measured widths there is no highlight to flow from, so it is placed directly, as it
    // is with reduced motion.
    if (Motion::reduced() || m_widths.isEmpty()) {
        place(to);
        return;
    }
    // Going from a top of 0 to one of 81, the bottom edge takes the 0.24 spring and the top edge
    // the 0.4 one, so the highlight stretches on the way and then closes up.
    const bool down = top(m_set, from) < top(m_set, to);
    QPointer<SettingsTabs> self = this;
    const auto repaint = [self] {
        if (self)
            self->update();
    };
    // The edge facing the way of travel leads; the other follows.
    m_fillBottom.animateTo(top(m_set, to) + rowHeight, settingsTabsEdge(down ? 0.24 : 0.4), repaint);
    m_fillTop.animateTo(top(m_set, to), settingsTabsEdge(down ? 0.4 : 0.24), repaint);
    m_fillWidth.animateTo(measuredWidth(to), settingsTabsEdge(0.32), repaint);
}

void SettingsTabs::setCurrent(int current)
{
    if (m_current == current)
        return;
    const int from = m_current;
    // The index changes at once and only the drawing lags behind, so current() is right during the
    // whole flow.
    m_current = current;
    flow(from, current);
    update();
}

QRect SettingsTabs::rowRect(int index) const
{
    return { 0, top(m_set, index), width(), rowHeight };
}

QSize SettingsTabs::sizeHint() const
{
    double widest = 0;
    for (double w : m_widths)
        widest = std::max(widest, w);
    return { int(std::ceil(widest)), columnHeight(m_set) };
}

void SettingsTabs::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    const double scale = pressed && !Motion::reduced() ? pressedScale : 1.0;
    QPointer<SettingsTabs> self = this;
    if (Motion::reduced())
        m_press.jumpTo(scale);
    else
        m_press.animateTo(scale, settingsTabsPress(), [self] {
            if (self)
                self->update();
        });
    update();
}

void SettingsTabs::pointerAt(double y)
{
    const int tab = tabAt(m_set, y);
    // Moving within the current tab's zone, or pressing it again, emits nothing.
    if (tab == m_current)
        return;
    // The tab is set before the signal goes out, so a listener that calls setCurrent with the same
    // index returns early and does not restart the flow.
    setCurrent(tab);
    Q_EMIT chosen(tab);
}

void SettingsTabs::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setPressed(true);
    pointerAt(event->position().y());
}

void SettingsTabs::mouseMoveEvent(QMouseEvent* event)
{
    // Only a left press sets the flag, so a drag with another button alone picks nothing.
    if (!m_pressed)
        return;
    pointerAt(event->position().y());
}

QString SettingsTabs::accessibleItemName(int index) const
{
    return index >= 0 && index < m_set.tabs.size() ? m_set.tabs.at(index).title : QString();
}

QAccessible::State SettingsTabs::accessibleItemState(int index) const
{
    QAccessible::State state;
    state.selectable = true;
    state.selected = index == m_current;
    return state;
}

void SettingsTabs::accessibleItemPress(int index)
{
    // Only the signal goes out here. The highlight moves once the listener calls setCurrent, and
    // pressing the current tab emits as well.
    if (index >= 0 && index < m_set.tabs.size())
        Q_EMIT chosen(index);
}

void SettingsTabs::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setPressed(false);
}

void SettingsTabs::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        measure();
}

void SettingsTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    const double right = width();

    // The highlight, anchored at the trailing edge and scaled towards it.
    const double scale = m_press.value();
    // The edges move on separate springs and may cross for a moment; the clamp then gives no
    // height and nothing is drawn.
    const double fillHeight = std::max(0.0, m_fillBottom.value() - m_fillTop.value());
    if (m_fillWidth.value() > 0 && fillHeight > 0) {
        painter.save();
        // With the origin on the trailing edge, at half the highlight's height, scaling leaves
        // that edge in place. A highlight 100 wide shrinks to 97 from its left side only.
        painter.translate(right, m_fillTop.value() + fillHeight / 2);
        painter.scale(scale, scale);
        QColor fill = palette.header2();
        fill.setAlphaF(m_pressed ? pressedFillOpacity : fillOpacity);
        QPainterPath path;
        path.addRoundedRect(QRectF(-m_fillWidth.value(), -fillHeight / 2, m_fillWidth.value(), fillHeight), 11, 11);
        painter.fillPath(path, fill);
        painter.restore();
    }

    painter.setFont(titleFont());
    for (int i = 0; i < m_set.tabs.size(); ++i) {
        if (startsGroup(m_set, i)) {
            // The line sits in the middle of the gap: for a top of 81, y is 74.5 and the one-pixel
            // line covers 74 to 75.
            const double y = top(m_set, i) - groupGap / 2.0;
            painter.fillRect(QRectF(settingsTabsInset, y - 0.5, right - 2 * settingsTabsInset, 1), palette.divider());
        }
        const QRectF row(0, top(m_set, i), right, rowHeight);
        painter.save();
        if (i == m_current) {
            painter.translate(right, row.center().y());
            painter.scale(scale, scale);
            // Moves the origin back after scaling, because the row is given in the widget's
            // coordinates. The title thus shrinks towards the same edge as the highlight.
            painter.translate(-right, -row.center().y());
        }
        painter.setPen(palette.header1());
        painter.drawText(
            row.adjusted(0, 0, -settingsTabsInset, 0), Qt::AlignVCenter | Qt::AlignRight, m_set.tabs[i].title);
        painter.restore();
    }
}
