#pragma once

#include "app/window/WindowGeometry.h"
#include "model/core/CalendarModel.h"
#include "model/core/ModelTask.h"
#include "ui/style/Animator.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class ConnectView;
class LeavePrompt;
class PanelGround;
class QWindow;
class StatusBar;
class TipOverlay;
class Toast;
class WindowSheets;

namespace contentview {
class CalendarPanel;
class ClipColumn;
} // namespace contentview

/// The root of the main window: the sign-in screen over its backdrop while no
/// server is connected, otherwise the main layout: the top bar, the sidebar
/// column, the docked editor and the rounded calendar panel with the status
/// bar under it. Over both: the tip bubble, the toast, the sheets and the prompt.
///
/// Every region's frame comes from one pure function (`windowgeometry::regions`)
/// of a few model values; the sidebar and the docked editor are laid out once at
/// their full width and only moved and clipped as their columns open.
class ContentView : public QWidget {
    Q_OBJECT

public:
    /// What the root view needs of the window width animation; set by it.
    struct WidthHooks {
        /// Whether a new window width was made by the user (default: always).
        std::function<bool(double width)> byHand;
        std::function<void(double width)> resizedByHand;
        /// Slides the sidebar open or closed with the window.
        std::function<void(bool open, CalendarModel& model)> slideSidebar;
        /// Asks for a window width (at least `least` when given).
        std::function<void(double width, std::optional<double> least, double duration)> need;
        /// The width to ask for with the sidebar shown.
        std::function<double()> sidebarTarget;
        /// Takes the model (weakly).
        std::function<void(CalendarModel* model)> setModel;
    };
    static void setWidthHooks(WidthHooks hooks);

    /// The sheet keys of the overlays this view presents itself.
    static QString configureSheet();
    static QString connectSheet();
    /// The connect sheet's width and vertical padding.
    static constexpr int connectWidth = 420;
    static constexpr int connectPadding = 12;

    explicit ContentView(CalendarModel& model, QWidget* parent = nullptr);
    ~ContentView() override;

    CalendarModel& model() const { return *m_model; }

    // ---- Parts that other pieces supply ----
    /// The calendar pane in the calendar panel; until one is given, the panel shows its empty ground.
    void setCalendarPane(QWidget* pane);
    QWidget* calendarPane() const;
    /// The sidebar, laid out at its full width in the sidebar column.
    void setSidebar(QWidget* sidebar);
    /// The docked editor, laid out at its full width in the dock slot.
    void setDockedEditor(QWidget* editor);
    /// What shows a full-screen page in the calendar panel (none: the panel's ground).
    void setFullScreenPage(QWidget* page);
    /// Makes the configure sheet's content.
    static void setConfigureMaker(std::function<QWidget*(CalendarModel&)> maker);
    // ---- The top bar ----
    /// Makes the bar across the top (46 high); without a maker the row is a plain drag area.
    static void setTopBarMaker(std::function<QWidget*(CalendarModel&, QWidget* parent)> maker);
    /// Makes the ground under everything of the signed-in window; without a
    /// maker the window's own colour is the ground.
    static void setGroundMaker(std::function<QWidget*(CalendarModel&, QWidget* parent)> maker);
    /// Closes the full-screen page after a click on a drag area (the page's
    /// slide out); without one the page closes at once.
    static void setFullScreenCloser(std::function<void(CalendarModel*)> closer);

    // ---- Pieces ----
    QWidget* topBar() const { return m_topBar; }
    QWidget* windowGround() const { return m_windowGround; }
    StatusBar* statusBar() const { return m_statusBar; }
    Toast* toast() const { return m_toast; }
    LeavePrompt& prompt() const { return *m_prompt; }
    WindowSheets& sheets() const { return *m_sheets; }
    PanelGround* panelGround() const { return m_ground; }
    ConnectView* connectView() const { return m_connect; }
    QWidget* calendarPanel() const;
    // The full-screen pages veil these columns.
    QWidget* sidebarColumn() const;
    QWidget* dockSlot() const;
    // (end of the veiled columns)

    /// Whether the sign-in screen shows (no connection).
    bool signInShown() const { return m_signIn != nullptr; }
    /// The layout as last applied.
    const LayoutRegions& regions() const { return m_regions; }
    LayoutInput layoutInput() const;
    /// The window chrome's colour scheme: light when the window's is.
    bool chromeLight() const;
    /// Where the tip bubble's centre is, while one shows.
    std::optional<QPointF> tipCentre() const;

    /// Whether a sheet or a modal covers this view.
    bool covered() const;
    /// Whether a sheet or a modal covers the content of `window`.
    static bool coveredAt(QWindow* window);

    /// The user is resizing the window by hand: from the start of a resize
    /// from the edge band until 150 ms after the last resize.
    bool resizingByHand() const { return m_byHand; }
    /// A resize by hand began.
    void startResizeByHand();

Q_SIGNALS:
    /// A resize by hand ended (150 ms after the last resize).
    void resizeByHandEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void observeModel();
    void syncScreen();
    void buildSignIn();
    void buildMain();
    void appeared();
    void syncLoad();
    void syncSheets();
    void syncStatus();
    void syncToast();
    void syncLights();
    void layoutChanged(bool animated);
    void applyLayout();
    void windowResized(double width);
    void windowStateChanged();
    void scheduleByHandEnd();
    void calendarWidthSeen(double width);
    bool windowDark() const;

    QPointer<CalendarModel> m_model;
    LeavePrompt* m_prompt;
    WindowSheets* m_sheets;

    // Sign-in screen.
    QWidget* m_signIn = nullptr;
    ConnectView* m_connect = nullptr;

    // Main layout.
    QWidget* m_main = nullptr;
    QWidget* m_topBar = nullptr;
    QWidget* m_windowGround = nullptr;
    contentview::ClipColumn* m_sidebarColumn = nullptr;
    contentview::ClipColumn* m_dockSlot = nullptr;
    PanelGround* m_ground = nullptr;
    contentview::CalendarPanel* m_panel = nullptr;
    StatusBar* m_statusBar = nullptr;
    QPointer<QWidget> m_pane;
    QPointer<QWidget> m_sidebar;
    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_page;

    // Overlays.
    TipOverlay* m_tip = nullptr;
    Toast* m_toast = nullptr;
    Animator m_toastShown { 0 };

    // Animated widths of the layout.
    Animator m_sidebarWidth { 0 };
    Animator m_editorWidth { 0 };
    Animator m_statusHeight { 0 };
    LayoutRegions m_regions;
    LayoutInput m_lastInput;
    bool m_laidOut = false;

    // What the change handlers compare with.
    double m_lastWindowWidth = 0;
    std::optional<double> m_lastPanelWidth;
    /// The window scheme the chrome's schemes were last given for.
    std::optional<bool> m_laidOutDark;
    bool m_lastCovered = false;
    bool m_lastDocked = false;
    double m_lastSidebarTarget = -1;
    double m_lastNeeded = -1;
    bool m_lastFullScreen = false;
    std::optional<bool> m_lastCompact;
    std::optional<bool> m_lastSidebarOut;

    // The load keyed by the connection: its server and its account's key.
    std::optional<Connection> m_loadConnection;
    std::optional<ModelTask> m_loadTask;

    bool m_byHand = false;
    quint64 m_byHandEnd = 0;
    QPointer<QWidget> m_watchedWindow;
};
