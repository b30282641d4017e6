#pragma once

#include "app/pages/PageTab.h"
#include "ui/style/Animator.h"

#include "ui/controls/AccessibleItems.h"

#include <QWidget>

/// The column of a tab set: the titles one under another at the trailing
/// edge, a hairline between groups, and a rounded highlight behind the
/// current title. A press picks the tab under the pointer and a drag along
/// the column moves the pick from tab to tab; beyond either end it holds the
/// first or the last. The highlight flows to a new tab with the edge facing
/// the way it travels leading and the other following.
class SettingsTabs : public QWidget, public AccessibleItems {
    Q_OBJECT

public:
    // A screen reader's tab list: a tab per title, the current one selected.
    int accessibleItemCount() const override { return int(m_set.tabs.size()); }
    QString accessibleItemName(int index) const override;
    QRect accessibleItemRect(int index) const override { return rowRect(index); }
    QAccessible::State accessibleItemState(int index) const override;
    void accessibleItemPress(int index) override;
    QAccessible::Role accessibleItemRole(int) const override { return QAccessible::PageTab; }
    QAccessible::Role containerRole() const override { return QAccessible::PageTabList; }

    static constexpr int rowHeight = 34;
    static constexpr int groupGap = 13;
    static constexpr double pressedScale = 0.97;
    static constexpr double fillOpacity = 0.11;
    static constexpr double pressedFillOpacity = 0.15;

    // The column's geometry as plain functions of the tab set.
    /// Whether tab `index` starts a new group (never the first, nor one out of range).
    static bool startsGroup(const PageTabSet& set, int index);
    /// The top of tab `index`'s row, from the column's top (0 for one out of range).
    static int top(const PageTabSet& set, int index);
    /// Where the pointer starts to mean tab `index`: the middle of the gap
    /// above a tab that starts a group, else its row's top.
    static double zoneTop(const PageTabSet& set, int index);
    /// The tab the pointer at height `y` means: the last whose zone starts at
    /// or above it, the first when none does.
    static int tabAt(const PageTabSet& set, double y);
    /// The column's height.
    static int columnHeight(const PageTabSet& set);

    SettingsTabs(PageTabSet set, int current, QWidget* parent = nullptr);
    int current() const { return m_current; }
    /// Selects `current`; the highlight flows there once the titles are measured.
    void setCurrent(int current);
    /// The row of `index` in the strip's coordinates.
    QRect rowRect(int index) const;
    QSize sizeHint() const override;

    // What is drawn now (tests).
    bool pressed() const { return m_pressed; }
    double fillTop() const { return m_fillTop.value(); }
    double fillBottom() const { return m_fillBottom.value(); }
    double fillWidth() const { return m_fillWidth.value(); }
    /// The highlight's and the current title's scale (1, or 0.97 pressed).
    double drawnScale() const { return m_press.value(); }
    /// The measured width of tab `index`'s title with its insets.
    double measuredWidth(int index) const;

Q_SIGNALS:
    /// The user picked tab `index` (a press, or a drag onto it).
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measure();
    void place(int index);
    void flow(int from, int to);
    void pointerAt(double y);
    void setPressed(bool pressed);
    QFont titleFont() const;

    PageTabSet m_set;
    int m_current;
    bool m_pressed = false;
    QList<double> m_widths;
    Animator m_fillTop;
    Animator m_fillBottom;
    Animator m_fillWidth;
    Animator m_press { 1.0 };
};
