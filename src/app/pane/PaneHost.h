#pragma once

#include "net/Connection.h"

#include <QWidget>

#include <optional>

class CalendarModel;
class CalendarPane;
class CalendarTitle;
class ConnectView;

/// A plain host for the window's content until the main window has its own
/// layout: the sign-in screen while there is no connection; otherwise a top
/// row with the calendar title over the calendar pane. A new connection loads.
class PaneHost : public QWidget {
    Q_OBJECT

public:
    explicit PaneHost(CalendarModel& model, QWidget* parent = nullptr);

    CalendarPane* pane() const { return m_pane; }
    CalendarTitle* title() const { return m_title; }
    ConnectView* connectView() const { return m_connect; }

private:
    void follow();

    CalendarModel& m_model;
    QWidget* m_calendar;
    CalendarTitle* m_title;
    CalendarPane* m_pane;
    ConnectView* m_connect = nullptr;
    std::optional<Connection> m_shown;
};
