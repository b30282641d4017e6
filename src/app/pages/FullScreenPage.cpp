/*
 * Frames one column of content as a page and sorts the presses that land on the window while a
 * page is open. Each page owns a marker stretched over its whole area, and click() finds pages
 * through the markers' shared registry, so it needs no pointer to a page. place() refits marker,
 * strip and column together, once at construction and again on each resize.
 */
#include "app/pages/FullScreenPage.h"

#include "app/pages/ChromeShield.h"
#include "app/window/WindowChrome.h"
#include "app/window/WindowDragArea.h"
#include "ui/style/Color.h"
#include "ui/style/TolvaPalette.h"

#include <QPainter>
#include <QShortcut>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Holds guarded pointers, which turn null when a marker is destroyed, so a marker needs no
// destructor to sign itself off.
QList<QPointer<PageMarker>>& registry()
{
    static QList<QPointer<PageMarker>> markers;
    return markers;
}

} // namespace

PageMarker::PageMarker(QWidget* parent)
    : QWidget(parent)
{
    // Never hit: it hides nothing behind it from a press.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Null entries are dropped here, so the list does not grow with every page opened; markers()
    // merely skips them.
    registry().removeIf([](const QPointer<PageMarker>& marker) { return !marker; });
    registry().append(this);
}

QList<PageMarker*> PageMarker::markers()
{
    QList<PageMarker*> live;
    for (const QPointer<PageMarker>& marker : std::as_const(registry()))
        if (marker)
            live.append(marker);
    return live;
}

FullScreenPage::Click FullScreenPage::click(const QPoint& windowPos, QWidget* window)
{
    if (!window || window->objectName() != u"main"_s)
        return Click::passed;
    // Pages are tested first: a press on a page's own drag strip counts as `page`, although the
    // strip is a WindowDragArea.
    for (PageMarker* marker : PageMarker::markers()) {
        if (marker->window() != window || !marker->isVisibleTo(window))
            continue;
        const QRect frame(marker->mapTo(window, QPoint(0, 0)), marker->size());
        if (frame.contains(windowPos))
            return Click::page;
    }
    // The window's own buttons handle their presses.
    for (const WindowButton* button : window->findChildren<WindowButton*>()) {
        if (button->window() != window || !button->isVisibleTo(window))
            continue;
        if (QRect(button->mapTo(window, QPoint(0, 0)), button->size()).contains(windowPos))
            return Click::passed;
    }
    QWidget* hit = window->childAt(windowPos);
    // Only the deepest child is tested, not its parents, so a widget lying on a drag area counts
    // as chrome. A null hit fails both casts and is chrome too.
    if (qobject_cast<WindowDragArea*>(hit) || qobject_cast<ChromeShield*>(hit))
        return Click::passed;
    return Click::chrome;
}

QString FullScreenPage::workspaceTitle(const QString& workspace)
{
    return u"Workspace: "_s + workspace;
}

FullScreenPage::Header FullScreenPage::resourceHeader(const QString& resource, const std::optional<QString>& workspace)
{
    if (!workspace)
        return { resource, false };
    return { workspaceTitle(*workspace) + u'/' + resource, true };
}

FullScreenPage::FullScreenPage(QWidget* column, double columnWidth, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , m_column(column)
    , m_columnWidth(columnWidth)
    , m_strip(new WindowDragArea(false, this))
    , m_marker(new PageMarker(this))
    , m_close(std::move(close))
{
    m_marker->lower();
    m_strip->raise();
    if (m_column) {
        m_column->setParent(this);
        m_column->raise();
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape acts only while the focus is in the page or a child; the click focus set below lets a
    // press on bare ground bring it there.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_close)
            m_close();
    });
    setFocusPolicy(Qt::ClickFocus);
    place();
}

void FullScreenPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TolvaPalette::of(this).ground());
}

void FullScreenPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void FullScreenPage::place()
{
    m_marker->setGeometry(rect());
    m_strip->setGeometry(0, 0, width(), int(dragBand));
    if (m_column) {
        // With a column width of 640, a page 900 wide puts the column at x 130; a page 500 wide
        // gives it all 500 at x 0.
        const int w = int(std::min<double>(m_columnWidth, width()));
        m_column->setGeometry((width() - w) / 2, 0, w, height());
    }
}
