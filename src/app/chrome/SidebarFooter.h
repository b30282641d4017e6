#pragma once

#include "model/core/ViewOptions.h"
#include "ui/controls/TolvaAbstractButton.h"
#include "ui/icons/Icon.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class QMenu;

/// A compact footer button: an icon and an optional title (medium, one line,
/// natural width) in the chrome ink, at least `height` square, on a
/// highlight of the ink (active 0.26 / 0.16, hovered 0.1 / 0.08) whose
/// bottom-left corner may be rounder than its other three (6).
class FooterButton : public TolvaAbstractButton {
    Q_OBJECT

public:
    struct Sizes {
        double iconSize = 14;
        double fontSize = 12;
        double height = 28;
    };

    FooterButton(const Icon& icon, const std::optional<QString>& title, bool active, Sizes sizes,
        std::optional<double> bottomLeading, std::function<void()> action, QWidget* parent = nullptr);

    /// The highlight's opacity for a state.
    static double highlightOpacity(bool active, bool hovered, bool dark);
    /// The highlight's outline: radius 6 but at the bottom-left, `bottomLeading`.
    static QPainterPath highlightPath(const QRectF& frame, double bottomLeading);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    double bottomLeading() const { return m_bottomLeading.value_or(6); }
    std::optional<QString> title() const { return m_title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void onStateChanged(State was) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    Icon m_icon;
    std::optional<QString> m_title;
    bool m_active;
    Sizes m_sizes;
    std::optional<double> m_bottomLeading;
};

/// The footer's "Polls" pull-down: a label like a footer button (no active
/// state) over a menu of one entry, "Create Poll", disabled while offline.
class PollsMenu : public TolvaAbstractButton {
    Q_OBJECT

public:
    PollsMenu(CalendarModel& model, FooterButton::Sizes sizes, QWidget* parent = nullptr);

    /// Builds the menu as it stands now (the caller owns it).
    QMenu* makeMenu(QWidget* parent) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void onStateChanged(State was) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    QPointer<CalendarModel> m_model;
    FooterButton::Sizes m_sizes;
};

/// The bar of compact buttons at the foot of the editor column: an optional
/// Back, Links, Bookings, the polls menu, then at the trailing edge the
/// notifications bell and Settings; a 1-point line across its top edge.
class SidebarFooter : public QWidget {
    Q_OBJECT

public:
    SidebarFooter(CalendarModel& model, FooterButton::Sizes sizes = {}, std::function<void()> picked = {},
        std::function<void()> back = {}, QWidget* parent = nullptr);

    /// The bottom-left radius that matches the window's corner.
    static double outerCorner();

    FooterButton* backButton() const { return m_back; }
    FooterButton* links() const { return m_links; }
    FooterButton* bookings() const { return m_bookings; }
    FooterButton* settings() const { return m_settings; }
    PollsMenu* polls() const { return m_polls; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FooterButton* item(
        const Icon& icon, const std::optional<QString>& title, Sheet sheet, std::optional<double> corner);
    void follow();

    QPointer<CalendarModel> m_model;
    FooterButton::Sizes m_sizes;
    std::function<void()> m_picked;
    FooterButton* m_back = nullptr;
    FooterButton* m_links;
    FooterButton* m_bookings;
    PollsMenu* m_polls;
    FooterButton* m_settings;
};
