#pragma once

#include "app/pages/PageTab.h"
#include "app/pages/TabbedColumn.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class PageTabMenu;
class SettingsTabs;

/// A tabbed page's column as a widget, laid out by `TabbedColumn::layout` on
/// every resize: wide, the tab strip beside the content; narrow, the content
/// alone with a tab menu at its top. The content is built by `build`, given
/// the menu when narrow and none when wide, and built again when the page
/// switches between the two.
class TabbedColumnView : public QWidget {
    Q_OBJECT

public:
    using Build = std::function<QWidget*(PageTabMenu* menu)>;

    TabbedColumnView(PageTabSet set, int current, double width, Build build,
        double minWidth = TabbedColumn::defaultMinWidth, QWidget* parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int current);
    /// The layout last applied.
    const TabbedColumn::Layout& layout() const { return m_layout; }
    SettingsTabs* strip() const { return m_strip; }
    /// The menu while narrow.
    PageTabMenu* menu() const { return m_menu; }
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    /// The user chose a tab (also the current one).
    void chosen(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void choose(int index);

    PageTabSet m_set;
    int m_current;
    double m_width;
    double m_minWidth;
    Build m_build;
    SettingsTabs* m_strip;
    QPointer<PageTabMenu> m_menu;
    QPointer<QWidget> m_content;
    TabbedColumn::Layout m_layout;
    bool m_built = false;
};
