#pragma once

#include "app/pages/ChromeShield.h"
#include "app/pages/FullScreenPage.h"
#include "app/pages/SettingsTab.h"
#include "model/core/ViewOptions.h"
#include "records/Workspace.h"
#include "ui/style/Animation.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class CalendarModel;
class ContentView;

/// Shows the model's full-screen page over the window's content while
/// `fullScreen` is set, fading it in and out, and veils the chrome beside it:
/// the top bar moves the window, the sidebar still scrolls, the docked editor
/// moves the window from the band along its top, and a press anywhere else on
/// them closes the page.
class FullScreenHost : public QObject {
    Q_OBJECT

public:
    FullScreenHost(ContentView& view, CalendarModel& model);

    /// Lays a veil over `chrome` that acts while a page is open.
    ChromeShield* veil(QWidget* chrome, ChromeShield::Options options);

    FullScreenPage* page() const { return m_page; }
    const QList<QPointer<ChromeShield>>& shields() const { return m_shields; }

    /// The column width of each page.
    static double columnWidth(const FullScreenEditor& editor);

    /// Closes the page in the window's 0.3 s slide: the page, the veils and
    /// the content beneath change along it. When the model asks first (an
    /// unsaved settings draft), the later close is not animated.
    static void closeInSlide(CalendarModel* model);
    /// The curve of the page change the model is about to deliver, if a
    /// closing in the slide asked for one.
    static std::optional<Animation> pendingSlide();
    /// The fade of a page that opens, or closes any other way.
    static Animation fade();

    /// Makes the bookings manager the dashboard shows. The application sets
    /// it; the pages know no page content of their own, so the manager (which
    /// links the event card's fields) stays out of this library. Unset, the
    /// tab is empty.
    static void setBookingsMaker(std::function<QWidget*()> maker);
    /// Makes the settings sheet shown beside the tab column, for the same
    /// reason. The sheet takes a new tab through its invokable `showTab(int)`.
    /// Unset, the page is empty.
    static void setSettingsMaker(std::function<QWidget*(CalendarModel&, SettingsTab)> maker);
    /// Make the settings page of a workspace and of a resource, given them
    /// as the settings draft shows them; the page follows the model from then
    /// on. The application sets them (the workspace editors' library links
    /// this one, so this one cannot link it). Unset, the column is empty.
    static void setWorkspacePaneMaker(std::function<QWidget*(CalendarModel&, const Workspace&)> maker);
    static void setResourcePaneMaker(std::function<QWidget*(CalendarModel&, const Resource&)> maker);

private:
    void sync();
    /// Shows the page of `editor` in place of the one shown.
    void showPage(const FullScreenEditor& editor, bool fadeIn);
    QWidget* makeContent(const FullScreenEditor& editor);
    QWidget* workspaceContent(const QString& id);
    QWidget* resourceContent(const QString& id);
    QWidget* column(double width, const std::optional<QString>& title, std::function<void()> back,
        std::function<void()> remove, QWidget* menu, QWidget* content);
    void fadeOut(const Animation& curve);

    QPointer<ContentView> m_view;
    QPointer<CalendarModel> m_model;
    QPointer<FullScreenPage> m_page;
    std::optional<FullScreenEditor> m_shown;
    QList<QPointer<ChromeShield>> m_shields;
};
