// PaneHost: the sign-in screen or the titled calendar pane, as the window's content.
#include "app/pane/PaneHost.h"

#include "app/pane/CalendarPane.h"
#include "app/pane/CalendarTitle.h"
#include "app/signin/ConnectView.h"
#include "model/CalendarModel.h"

#include <QVBoxLayout>

PaneHost::PaneHost(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_calendar(new QWidget(this))
    , m_title(new CalendarTitle(model, m_calendar))
    , m_pane(new CalendarPane(model, m_calendar))
{
    // The pane takes the spare height (stretch 1) below the fixed title row. The connect view is
    // not made here; follow() adds it to the outer layout when it is needed.
    setObjectName(QStringLiteral("paneHost"));
    auto* column = new QVBoxLayout(m_calendar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 10, 16, 10);
    top->addWidget(m_title);
    column->addLayout(top);
    column->addWidget(m_pane, 1);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(m_calendar);
    m_model.observe(this, CalendarModel::Field::Connection, [this] { follow(); });
    follow();
}

void PaneHost::follow()
{
    const std::optional<Connection> connection = m_model.connection();
    const bool connected = connection.has_value();
    // The pointer is cleared at once although the view dies later in the event loop, so the next
    // loss of connection makes a new view.
    if (connected && m_connect) {
        m_connect->deleteLater();
        m_connect = nullptr;
    }
    if (!connected && !m_connect) {
        m_connect = new ConnectView(&m_model, false, this);
        layout()->addWidget(m_connect);
    }
    m_calendar->setVisible(connected);
    if (connection && connection != m_shown)
        m_model.reloadSoon();
    // Also stored when empty: signing out and back in with the same connection then differs from
    // m_shown and reloads.
    m_shown = connection;
}
