/*
 * Works out how a tabbed page shares its width between strip and content, and provides the
 * drop-down used when the strip has no room. The menu widget keeps its own current index, builds a
 * fresh popup for each click, and updates its title before it emits chosen.
 */
#include "app/pages/TabbedColumn.h"

#include "ui/controls/TolvaDropdown.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>

#include <algorithm>
#include <cmath>

TabbedColumn::Layout TabbedColumn::layout(double W, double tabsWidth, double width, double minWidth)
{
    Layout layout;
    if (W >= tabsWidth + minWidth) {
        layout.wide = true;
        // With tabs of 150 and a width of 600, a page of 1000 gives content 600, side 200 and
        // clear 200, so the content is centred. A page of 700 gives content 550, side 150 and
        // clear 0.
        layout.content = std::min(width, W - tabsWidth);
        layout.side = std::max(tabsWidth, (W - layout.content) / 2);
        layout.clear = std::max(0.0, W - layout.side - layout.content);
        return layout;
    }
    layout.content = std::min(width, W);
    return layout;
}

double TabbedColumn::tabsWidth(const PageTabSet& set, const Measure& measure)
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const PageTabSet::Tab& tab : set.tabs)
        widest = std::max(widest, measure ? measure(tab.title) : metrics.horizontalAdvance(tab.title));
    // Rounding comes before the fixed 36 is added: a widest title of 83.2 gives 84 + 36 = 120.
    return std::ceil(widest) + 20 + 16;
}

PageTabMenu::PageTabMenu(PageTabSet set, int current, QWidget* parent)
    : QWidget(parent)
    , m_set(std::move(set))
    , m_current(current)
    , m_dropdown(new TolvaDropdown(m_set.tabs.value(current).title, false))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 8);
    layout->addWidget(m_dropdown);
    connect(m_dropdown, &TolvaDropdown::clicked, this, &PageTabMenu::popUp);
}

void PageTabMenu::setCurrent(int current)
{
    m_current = current;
    // An index out of range yields a default tab here instead of failing.
    m_dropdown->face()->setText(m_set.tabs.value(current).title);
}

QMenu* PageTabMenu::makeMenu(const PageTabSet& set, int current, std::function<void(int)> choose)
{
    auto* menu = new QMenu;
    for (qsizetype i = 0; i < set.tabs.size(); ++i) {
        if (i > 0 && set.tabs[i].group != set.tabs[i - 1].group)
            menu->addSeparator();
        QAction* action = menu->addAction(set.tabs[i].title);
        action->setCheckable(true);
        action->setChecked(i == current);
        const int index = int(i);
        // The menu is the connection's context, so the connection ends with it. Checking the
        // action above does not emit triggered, so building the menu never calls choose.
        QObject::connect(action, &QAction::triggered, menu, [choose, index] {
            if (choose)
                choose(index);
        });
    }
    return menu;
}

void PageTabMenu::popUp()
{
    QMenu* menu = makeMenu(m_set, m_current, [this](int index) {
        setCurrent(index);
        Q_EMIT chosen(index);
    });
    // popup returns at once and the menu has no parent, so it has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}
