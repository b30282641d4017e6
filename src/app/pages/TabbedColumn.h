#pragma once

#include "app/pages/PageTab.h"

#include <QWidget>

#include <functional>

class QMenu;
class TolvaDropdown;

/// How a tabbed page lays out its column: with the tab strip beside the
/// content while the page is wide enough for the strip and `minWidth` of
/// content, otherwise the content alone (at most `width`, centred) with a
/// tab menu at its top.
class TabbedColumn {
public:
    static constexpr double defaultMinWidth = 340;

    struct Layout {
        /// The strip stands beside the content.
        bool wide = false;
        /// Wide: the strip's frame (its tabs at its trailing edge), the
        /// content column and the clear space after it. Narrow: the content
        /// width only.
        double side = 0;
        double content = 0;
        double clear = 0;
        friend bool operator==(const Layout&, const Layout&) = default;
    };

    /// The layout at page width `W`.
    static Layout layout(double W, double tabsWidth, double width, double minWidth = defaultMinWidth);

    /// The strip's width: the widest title in the 14-point system font,
    /// rounded up, plus 36. `measure` replaces the font (tests).
    using Measure = std::function<double(const QString&)>;
    static double tabsWidth(const PageTabSet& set, const Measure& measure = {});
};

/// The tab menu of a narrow tabbed page: a drop-down showing the current
/// tab's title that pops up every tab, checked on the current one.
class PageTabMenu : public QWidget {
    Q_OBJECT

public:
    PageTabMenu(PageTabSet set, int current, QWidget* parent = nullptr);

    void setCurrent(int current);
    int current() const { return m_current; }
    TolvaDropdown* dropdown() const { return m_dropdown; }

    /// The menu of `set`: a checkable action per tab, the current one checked,
    /// a separator at each change of group; choosing one calls `choose` with
    /// its index. The caller owns the menu.
    static QMenu* makeMenu(const PageTabSet& set, int current, std::function<void(int)> choose);

Q_SIGNALS:
    /// The user chose a tab (also the current one).
    void chosen(int index);

private:
    void popUp();

    PageTabSet m_set;
    int m_current;
    TolvaDropdown* m_dropdown;
};
