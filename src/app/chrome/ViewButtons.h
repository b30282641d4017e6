#pragma once

#include "app/chrome/ToolbarGroup.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/TolvaAbstractButton.h"
#include "ui/style/Animator.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

class EyeButton;
class QHBoxLayout;
class QMenu;
class ToolbarButton;

/// A text segment of a toolbar group ("Month", the day count, "Today"): 13
/// medium in the chrome ink, the side inset left and right, 31 high, lit with
/// the ink at 0.26 (dark) or 0.16 (light); an optional caret after the text.
/// A segment that is ever lit reads as a toggle, checked while lit.
class SegmentButton : public TolvaAbstractButton {
    Q_OBJECT

public:
    SegmentButton(const QString& title, bool caret, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setLit(bool lit);
    bool isLit() const { return m_lit; }
    void setSideInset(double inset);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont segmentFont() const;

    bool m_caret;
    bool m_lit = false;
    double m_inset = 14;
};

/// A toolbar group whose ground lights (the theme's hover ground) at once
/// when the pointer enters and fades back over 0.15 s when it leaves.
class HoverGroup : public ToolbarGroup {
    Q_OBJECT

public:
    explicit HoverGroup(QWidget* parent = nullptr);
    double hoverAmount() const { return m_hover.value(); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintHover();

    Animator m_hover;
};

/// The trailing cluster of the top bar: the eye, the "Month" / day-count
/// switcher with its pull-down of 1 to `menuDays` days, "Today" and the
/// arrows. Small widths drop the switcher, compact ones the eye too (and show
/// "Today" only while today is off screen). Every click calls the model.
class ViewButtons : public QWidget {
    Q_OBJECT

public:
    explicit ViewButtons(CalendarModel& model, QWidget* parent = nullptr);

    /// "N days", with N in the locale's integer format.
    static QString countText(int count, const QLocale& locale = QLocale());
    /// The day-count segment's label: "Day", "Week" or the count text.
    static QString dayLabel(int count, const QLocale& locale = QLocale());
    /// A menu entry's title: "1 day" or the count text (never "Week").
    static QString menuTitle(int count, const QLocale& locale = QLocale());

    /// Builds the day-count menu for the model's count (the caller owns it).
    QMenu* makeDayMenu(QWidget* parent) const;

    EyeButton* eye() const { return m_eye; }
    ToolbarGroup* switcher() const { return m_switcher; }
    SegmentButton* monthSegment() const { return m_month; }
    SegmentButton* daySegment() const { return m_day; }
    HoverGroup* today() const { return m_todayGroup; }
    SegmentButton* todayButton() const { return m_today; }
    ToolbarButton* previous() const { return m_previous; }
    ToolbarButton* next() const { return m_next; }

private:
    void follow();
    void dayClicked();

    QPointer<CalendarModel> m_model;
    QHBoxLayout* m_row;
    EyeButton* m_eye;
    ToolbarGroup* m_switcher;
    SegmentButton* m_month;
    SegmentButton* m_day;
    HoverGroup* m_todayGroup;
    SegmentButton* m_today;
    ToolbarGroup* m_arrows;
    ToolbarButton* m_previous;
    ToolbarButton* m_next;
};
