#pragma once

#include "ui/controls/TolvaAbstractButton.h"
#include "ui/icons/Icon.h"
#include "ui/style/Animator.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CalendarModel;
class HoverTip;

/// What a toolbar button shows; every field but the icon and the tip has the
/// plain button's value by default.
struct ToolbarButtonLook {
    Icon icon;
    QString tip;
    std::optional<QString> key;
    bool active = false;
    bool wide = false;
    std::optional<double> width;
    double iconSize = 20;
    std::optional<QColor> color;
    bool inverted = false;
    bool shiftKey = false;
    bool hoverFill = true;

    static constexpr double height = 31;
    /// The face's width: `width` when set, else 54 when wide, else 46.
    double faceWidth() const;
    /// The opacity of the fill for a state (the first row that matches wins).
    static double fillOpacity(bool inverted, bool active, bool hovered, bool dark);
    /// Whether the key badge shows while these keys are held.
    bool keyShown(bool commandHeld, bool shiftHeld) const;
};

/// The top bar's icon button: a square-cornered face 31 high with a hover fill
/// (at once on entering, fading out over 0.15 s on leaving), an "on" fill, an
/// inverted look for a coloured group ground, the window's hover tip and a key
/// badge that grows in while Ctrl (or Shift, for `shiftKey`) is held. It
/// installs no shortcut: the badge is a hint. Disabled, it is drawn at 0.4,
/// shows no tip and takes no clicks. Inside a ToolbarGroup its fill is cut to
/// the group's rounded ends.
class ToolbarButton : public TolvaAbstractButton {
    Q_OBJECT

public:
    ToolbarButton(
        CalendarModel& model, ToolbarButtonLook look, std::function<void()> action, QWidget* parent = nullptr);

    const ToolbarButtonLook& look() const { return m_look; }
    void setLook(const ToolbarButtonLook& look);
    /// The ink of an inverted button's key badge: the window's red, on the
    /// badge's light ground deepened only as far as it takes to read (3:1).
    static QColor invertedKeyInk();

    /// The drawing values (tests): the fill's colour with its opacity, the
    /// hover share (1 while over, fading to 0) and the badge's share.
    QColor fill() const;
    double hoverAmount() const { return m_hover.value(); }
    double badgeAmount() const { return m_badge.value(); }
    bool dark() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void onStateChanged(State was) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followKeys(bool animated);
    void paintBadge(QPainter& painter, const QColor& ink, bool dark) const;

    QPointer<CalendarModel> m_model;
    ToolbarButtonLook m_look;
    Animator m_hover;
    Animator m_badge;
    HoverTip* m_tip;
};
