#pragma once

#include "app/month/MonthGrid.h"
#include "app/web/WebView.h"
#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"
#include "model/grid/EditState.h"
#include "ui/style/Animator.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class ActionBar;
class BarShadow;
class CalendarCanvas;
class SelectionToolbar;

/// The calendar area of the main window: the day, week or n-day canvas (or
/// the month grid), with the selection toolbar over selected poll times, a
/// faint dimming while the range panel is open, the action bar while a page
/// or poll is edited, and the live preview of the edited page's public
/// address in place of the calendar. Everything it shows comes from the
/// model, read again on each coalesced change of what it shows; every gesture
/// on the canvas goes to the model through `paneActions`.
class CalendarPane : public QWidget {
    Q_OBJECT

public:
    explicit CalendarPane(CalendarModel& model, QWidget* parent = nullptr);
    ~CalendarPane() override;

    /// The model fields the pane reads: the picture's, and its own.
    static CalendarModel::Changes fields();

    /// The page address to preview: the edited page's or poll's public
    /// address, only when it is https (or http on a loopback host).
    static std::optional<QUrl> previewURL(const CalendarModel& model);
    /// The toolbar's centre for an anchor rectangle, in the grid's coordinates.
    static QPointF toolbarCentre(const QRectF& anchor);
    /// Whether the grid is dimmed.
    static bool dimmed(const CalendarModel& model, bool dark);

    CalendarCanvas* canvas() const { return m_canvas; }
    SelectionToolbar* selectionToolbar() const { return m_toolbar; }
    /// Whether the selection toolbar is meant to show (it fades in and out
    /// over `toolbarFade` seconds; a move from one mark to another is not animated).
    bool toolbarShown() const { return m_toolbarShown; }
    static constexpr double toolbarFade = 0.12;
    ActionBar* actionBar() const { return m_actionBar; }
    BarShadow* toolbarShadow() const { return m_toolbarShadow; }
    BarShadow* actionBarShadow() const { return m_actionBarShadow; }
    MonthGrid* monthGrid() const { return m_month; }
    /// The preview's web view while the preview is shown.
    WebView* previewView() const { return m_previewView; }
    /// The address the preview last loaded.
    std::optional<QUrl> loadedPreview() const { return m_loadedPreview; }
    bool preview() const { return m_preview; }
    void setPreview(bool preview);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applySnapshot();
    void placeOverlays();
    void showPreview(const std::optional<QUrl>& address);
    void showToolbar(bool shown);
    void hookLiveResize();

    CalendarModel& m_model;
    // Before the views: the action bar reads the flag as it is made.
    bool m_preview = false;
    CalendarCanvas* m_canvas;
    MonthGrid* m_month;
    SelectionToolbar* m_toolbar;
    QWidget* m_dim;
    ActionBar* m_actionBar;
    BarShadow* m_toolbarShadow;
    BarShadow* m_actionBarShadow;
    bool m_toolbarShown = false;
    Animator m_toolbarFade { 0 };
    QPointer<WebView> m_previewView;
    std::optional<QUrl> m_loadedPreview;
    std::optional<EditState> m_edit;
    ServerScope m_drawnOn; // the scope of the picture shown
    // The scheme of the last refresh: a palette change within it changes nothing here.
    std::optional<bool> m_refreshedDark;
    bool m_liveResizeHooked = false;
};
