#pragma once

#include "app/pages/ChromeShield.h"
#include "app/pages/FullScreenPage.h"
#include "model/ViewOptions.h"

#include <QObject>
#include <QPointer>

#include <optional>

class CalendarModel;
class ContentView;

/// Shows the model's full-screen page over the window's content while
/// `fullScreen` is set, and veils the chrome beside it: the top bar moves the
/// window, the other veiled pieces close the page on a press.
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

private:
    void sync();
    QWidget* makeColumn(const FullScreenEditor& editor);

    QPointer<ContentView> m_view;
    QPointer<CalendarModel> m_model;
    QPointer<FullScreenPage> m_page;
    std::optional<FullScreenEditor> m_shown;
    QList<QPointer<ChromeShield>> m_shields;
};
