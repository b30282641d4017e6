#pragma once

// Section titles of the sidebar and of its popovers.

#include "ui/controls/AccessibleControl.h"

#include <QWidget>

#include <functional>

/// The title of a sidebar section ("Calendars", "Availability"), optionally led by a symbol.
class SectionHeading : public QWidget {
    Q_OBJECT

public:
    SectionHeading(
        const QString& text, std::optional<QString> symbol, double size, double bottom = 4, QWidget* parent = nullptr);

    static constexpr double leading = 7;
    /// The ink opacity: 0.68 on the translucent light sidebar, else 0.5 light and 0.81 dark.
    static double inkOpacity(bool dark);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    std::optional<QString> m_symbol;
    double m_size;
    double m_bottom;
};

/// A plain semibold secondary title inside popover lists.
class ListHeading : public QWidget {
    Q_OBJECT

public:
    ListHeading(const QString& text, double size, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    double m_size;
};

/// A small-capitals subheading that selects what it heads on a click and
/// carries a trailing accessory.
class ListSubheading : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    // A screen reader's list item: the heading's text, selected as drawn.
    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleText() const override { return m_text; }
    QAccessible::State accessibleState() const override;

    ListSubheading(const QString& text, double height, double fontSize, QWidget* accessory = nullptr,
        std::function<void(const QMouseEvent*)> select = {}, QWidget* parent = nullptr);

    /// The text opacity for the state, on the translucent material or not.
    static double inkOpacity(bool selected, bool hovered, bool selectable, bool onMaterial);

    void setText(const QString& text);
    void setSelected(bool selected);
    void setSelectable(bool selectable);
    bool selected() const { return m_selected; }
    bool selectable() const { return m_selectable; }
    bool hovered() const { return m_hover; }
    QString text() const { return m_text; }
    QWidget* accessory() const { return m_accessory; }
    QSize sizeHint() const override;

    /// Called when the pointer enters (true) or leaves (false).
    std::function<void(bool)> hoverChanged;
    /// A right click, at the global position.
    std::function<void(QPoint)> contextMenu;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_text;
    double m_height;
    double m_fontSize;
    QWidget* m_accessory;
    std::function<void(const QMouseEvent*)> m_select;
    bool m_selected = false;
    bool m_selectable = false;
    bool m_hover = false;
};
