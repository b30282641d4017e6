/*
 * Keeps strip, menu and content in step with the page's size. Construction and each resize run
 * arrange, which replaces the menu and content only when the page crosses between wide and narrow.
 * A pick from strip or menu goes through choose, which updates both before emitting chosen.
 */
#include "app/pages/TabbedColumnView.h"

#include "app/pages/PageTab.h"
#include "app/pages/SettingsTab.h"
#include "app/pages/SettingsTabs.h"

#include <QResizeEvent>

#include <cmath>

TabbedColumnView::TabbedColumnView(
    PageTabSet set, int current, double width, Build build, double minWidth, QWidget* parent)
    : QWidget(parent)
    , m_set(std::move(set))
    , m_current(current)
    , m_width(width)
    , m_minWidth(minWidth)
    , m_build(std::move(build))
    , m_strip(new SettingsTabs(m_set, current, this))
{
    connect(m_strip, &SettingsTabs::chosen, this, &TabbedColumnView::choose);
    arrange();
}

void TabbedColumnView::setCurrent(int current)
{
    m_current = current;
    m_strip->setCurrent(current);
    if (m_menu)
        m_menu->setCurrent(current);
}

void TabbedColumnView::choose(int index)
{
    setCurrent(index);
    Q_EMIT chosen(index);
}

void TabbedColumnView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void TabbedColumnView::arrange()
{
    const TabbedColumn::Layout layout
        = TabbedColumn::layout(width(), TabbedColumn::tabsWidth(m_set), m_width, m_minWidth);
    // A default layout is already narrow, so a narrow first pass would look unchanged; m_built
    // forces that first build.
    if (!m_built || layout.wide != m_layout.wide) {
        // The content is given the menu only while there is no strip.
        delete m_content.data();
        // If the content had taken the menu as its child, the menu died with it and the guarded
        // pointer is null by now, so nothing is deleted twice.
        delete m_menu.data();
        if (!layout.wide) {
            m_menu = new PageTabMenu(m_set, m_current);
            connect(m_menu, &PageTabMenu::chosen, this, &TabbedColumnView::choose);
        }
        m_content = m_build ? m_build(m_menu) : nullptr;
        if (m_content) {
            m_content->setParent(this);
            // Setting a parent hides a widget, so the content has to be shown explicitly.
            m_content->show();
        }
        // A menu that the builder placed in a layout of its content may already have a parent.
        // Otherwise the view adopts it, so that it has an owner.
        if (m_menu && !m_menu->parent())
            m_menu->setParent(this);
        m_built = true;
    }
    m_layout = layout;
    m_strip->setVisible(layout.wide);
    if (layout.wide) {
        // The strip stands at the trailing edge of its side, centred in the page's height.
        const int stripWidth = int(std::ceil(TabbedColumn::tabsWidth(m_set)));
        const int stripHeight = std::min(height(), m_strip->sizeHint().height());
        m_strip->setGeometry(
            int(std::lround(layout.side)) - stripWidth, (height() - stripHeight) / 2, stripWidth, stripHeight);
        if (m_content)
            m_content->setGeometry(int(std::lround(layout.side)), 0, int(std::lround(layout.content)), height());
    } else if (m_content) {
        const int w = int(std::lround(layout.content));
        m_content->setGeometry((width() - w) / 2, 0, w, height());
    }
}
