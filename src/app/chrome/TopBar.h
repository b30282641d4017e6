#pragma once

#include "app/window/WindowButtonLayout.h"
#include "app/window/WindowGeometry.h"
#include "model/core/CalendarModel.h"
#include "ui/style/Animator.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

class ChromeFade;
class ChromeGround;
class EditingPill;
class GoogleLapseTag;
class MiniMonthControls;
class OfflineTag;
class RefreshCloud;
class NotificationsAnchor;
class StructureListAnchor;
class TolvaBackPill;
class ToolbarGroup;
class UnderPills;
class UpdatePill;
class ViewButtons;
class WindowDragArea;

/// The strip across the top of the main window, 46 high: the structure
/// list's anchor, the sidebar button (or "Back" while a page hides the
/// sidebar), the mini-month controls at the sidebar's edge, the calendar
/// title, the status tags, the refresh cloud, the update pill and the view
/// switcher; while an editor is open, "Back" and the editing pill float in
/// the middle. Every empty part of the bar is its title row: a press that no
/// control takes (on the ground, the title, a gap between pieces) moves the
/// window, and a double click there does what the desktop says, as on the
/// drag area beneath the pieces.
class TopBar : public QWidget {
    Q_OBJECT

public:
    static constexpr double height = windowmetrics::rowHeight;
    static constexpr double columnWidth = 400;
    /// Where the bar's two clusters sit, from the sidebar's and the editor's state.
    struct Insets {
        /// Before the leading cluster's content.
        double leading = 0;
        /// The leading cluster's least width, while the sidebar shows.
        std::optional<double> minWidth;
        /// Between the leading cluster and the title.
        double trailingLeading = 10;
        /// After the trailing cluster, to the bar's end: the window buttons'
        /// room when they are on that side.
        double trailing = 7;
        friend bool operator==(const Insets&, const Insets&) = default;
    };
    /// The width of sidebar the bar keeps clear.
    static double revealWidth(bool away, std::optional<double> reveal, bool sidebarShown);
    static double editorRoom(bool editorDocked);
    /// The window buttons' room follows the side the desktop puts them on;
    /// they show but in full screen and in a compact window without the sidebar out.
    static Insets insets(double reveal, double editorRoom, bool fullScreen, CalendarModel::WidthClass widthClass,
        bool sidebarOut, const WindowButtonLayout& buttons);
    /// The mini-month controls' opacity at a reveal width; they take clicks above 0.5.
    static double edgeFade(double width);
    static bool edgeTakesClicks(double width) { return edgeFade(width) > 0.5; }
    static constexpr double trailingInset = 7;

    explicit TopBar(CalendarModel& model, QWidget* parent = nullptr);

    /// Puts the calendar's title in its slot (the bar takes it); nullptr empties it.
    void setTitleWidget(QWidget* title);
    QWidget* titleWidget() const;
    WindowDragArea* dragArea() const { return m_drag; }

    // The pieces and the drawing values (tests, screenshots).
    bool fullScreen() const { return m_fullScreen; }
    double revealNow() const { return m_reveal.value(); }
    double roomNow() const { return m_room.value(); }
    /// Where the leading cluster's content starts and where the cluster ends.
    double leadingStart() const { return m_leadingStart; }
    double leadingEnd() const { return m_leadingEnd; }
    QRectF titleSlot() const;
    std::optional<QRectF> pillsFrame() const { return m_pillsFrame; }
    ToolbarGroup* sidebarButton() const { return m_sidebarGroup; }
    TolvaBackPill* pageBack() const { return m_pageBack; }
    TolvaBackPill* editBack() const { return m_editBack; }
    EditingPill* editingPill() const { return m_editing; }
    MiniMonthControls* miniMonthControls() const { return m_miniMonth; }
    StructureListAnchor* structureListAnchor() const { return m_anchor; }
    OfflineTag* offlineTag() const { return m_offline; }
    GoogleLapseTag* lapseTag() const { return m_lapse; }
    RefreshCloud* refreshCloud() const { return m_cloud; }
    ViewButtons* viewButtons() const { return m_viewButtons; }
    UnderPills* underPills() const { return m_under; }
    UpdatePill* updatePill() const { return m_update; }
    /// Whether a piece is shown or fading in (not fading out).
    bool showing(const QWidget* piece) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Presses the pieces over the drag area leave (the title and its slot,
    // the gaps inside the clusters) come up to the bar.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void follow(CalendarModel::Changes changes, bool animated);
    void followReach(bool animated);
    void followUpdates(bool animated);
    void watchWindow();
    void layoutChildren();
    void layoutLeading();
    void layoutTrailing();
    void layoutPills();
    void backFromEdit();
    bool dark() const;

    QPointer<CalendarModel> m_model;
    ChromeGround* m_ground;
    WindowDragArea* m_drag;
    StructureListAnchor* m_anchor;
    ToolbarGroup* m_sidebarGroup;
    TolvaBackPill* m_pageBack;
    MiniMonthControls* m_miniMonth;
    UnderPills* m_under;
    OfflineTag* m_offline;
    GoogleLapseTag* m_lapse;
    RefreshCloud* m_cloud;
    UpdatePill* m_update;
    ViewButtons* m_viewButtons;
    NotificationsAnchor* m_notifications;
    QWidget* m_pills;
    TolvaBackPill* m_editBack;
    EditingPill* m_editing;

    ChromeFade* m_sidebarFade;
    ChromeFade* m_pageBackFade;
    ChromeFade* m_offlineFade;
    ChromeFade* m_lapseFade;
    ChromeFade* m_cloudFade;
    ChromeFade* m_pillsFade;
    ChromeFade* m_updateFade;

    Animator m_reveal;
    Animator m_room;
    bool m_fullScreen = false;
    QPointer<QWidget> m_window;
    double m_leadingStart = 0;
    double m_leadingEnd = 0;
    /// Where the trailing cluster's tags (before the view buttons) begin.
    double m_tagsStart = 0;
    std::optional<QRectF> m_pillsFrame;
};
