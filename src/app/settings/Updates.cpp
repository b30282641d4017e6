/*
 * Shows the server's and the app's versions and starts updates for either. load() and run() talk
 * to the server in coroutines, store the outcome in m_info, m_error and m_busy, and call
 * refresh(), which redraws everything from there. The app's side is read from AppUpdater on each
 * refresh, and the updater's signals trigger one.
 */
#include "app/settings/Updates.h"

#include "app/settings/ErrorLine.h"
#include "app/settings/SettingsChoices.h"
#include "app/update/AppUpdater.h"
#include "model/accounts/ServerAdminSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "ui/controls/EditorLabel.h"
#include "ui/controls/TolvaButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The pointer is taken by value, so the coroutine has its own copy. It is tested before the call
// and not used after the wait.
QCoro::Task<void> updatesCheckApp(QPointer<AppUpdater> updater)
{
    if (updater) {
        QCoro::Task<void> checking = updater->check();
        co_await std::move(checking);
    }
}

} // namespace

Updates::Updates(CalendarModel& model, bool instanceAdmin, AppUpdater& updater, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_updater(&updater)
    , m_instanceAdmin(instanceAdmin)
    , m_rows(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rows))
    , m_errorLine(new ErrorLine)
    , m_check(new TolvaButton(u"Check for updates"_s, TolvaButtonKind::secondary, true))
    , m_update(new TolvaButton(u"Update"_s, TolvaButtonKind::primary, true))
    , m_updateApp(new TolvaButton(u"Update Tolva"_s, TolvaButtonKind::primary, true))
{
    setObjectName(u"updates"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(15);
    layout->addWidget(m_rows);
    layout->addWidget(m_errorLine);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(7);
    buttons->addWidget(m_check);
    buttons->addWidget(m_update);
    buttons->addWidget(m_updateApp);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_check, &TolvaButton::clicked, this, &Updates::check);
    connect(m_update, &TolvaButton::clicked, this,
        [this] { run(u"install"_s, [](ServerScope begun) { return begun->serverAdmin().installUpdate(begun); }); });
    connect(m_updateApp, &TolvaButton::clicked, this, [this] {
        if (m_updater)
            m_updater->install();
    });
    // The updater is passed in and not owned. With this as the context, the connections end when
    // the widget does.
    connect(&updater, &AppUpdater::latestChanged, this, &Updates::refresh);
    connect(&updater, &AppUpdater::stateChanged, this, &Updates::refresh);
    // Comes last, since it calls refresh(), which needs the rows, the error line and the buttons.
    setInstanceAdmin(instanceAdmin);
}

void Updates::setInstanceAdmin(bool instanceAdmin)
{
    // The server is asked when the section starts and when the answer turns.
    const bool turned = instanceAdmin != m_instanceAdmin || !m_started;
    m_started = true;
    m_instanceAdmin = instanceAdmin;
    if (!instanceAdmin)
        m_info.reset();
    refresh();
    if (instanceAdmin && turned)
        load();
}

QString Updates::build(const QString& version, qint64 build)
{
    return settingschoices::build(version, build);
}

std::optional<QString> Updates::problem() const
{
    return settingschoices::problem(info());
}

// Read from the updater's present state, so the message goes as soon as that state is no longer
// Failed.
std::optional<QString> Updates::appProblem() const
{
    if (m_updater && m_updater->state().kind == AppUpdater::State::Kind::Failed)
        return m_updater->state().message;
    return std::nullopt;
}

// The server's rows need its answer, and Channel and Available also need their own values. The
// "Tolva" row is there in every case, so the list is not empty.
QList<Updates::Row> Updates::rows() const
{
    QList<Row> rows;
    if (const std::optional<SystemInfo> server = info()) {
        rows.append({ u"Version"_s, server->build.version });
        if (server->build.channel)
            rows.append({ u"Channel"_s, *server->build.channel });
        if (server->updates.status && server->updates.status->available)
            rows.append({ u"Available"_s, server->updates.status->available->version });
    }
    rows.append({ u"Tolva"_s, build(AppUpdater::currentVersion(), AppUpdater::currentBuild()) });
    if (m_updater && m_updater->latest())
        rows.append({ u"Latest Tolva"_s, build(m_updater->latest()->version, m_updater->latest()->build) });
    return rows;
}

std::optional<QString> Updates::message() const
{
    return settingschoices::updatesMessage(m_error, info(), appProblem());
}

// Without a connection the old server data is dropped. Otherwise the work goes to the overload
// below, and no member is touched after the wait.
QCoro::Task<void> Updates::load()
{
    if (!m_model || !m_model->connection()) {
        m_info.reset();
        refresh();
        co_return;
    }
    QCoro::Task<void> loading = load(m_model->scope());
    co_await std::move(loading);
}

// Takes the scope as an argument so that run() can read from the server its operation ran on, even
// if the model has moved on.
QCoro::Task<void> Updates::load(ServerScope begun)
{
    QPointer<Updates> self(this);
    QCoro::Task<Tried<SystemInfo>> reading = begun->serverAdmin().system(begun);
    const Tried<SystemInfo> answer = co_await std::move(reading);
    if (!self)
        co_return;
    if (answer) {
        m_info = *answer;
        // A later load that works shows the server's state, not an old failure.
        m_error.reset();
    } else {
        // A failed load keeps the m_info read before, so the message joins the last known rows.
        m_error = answer.failure();
    }
    refresh();
}

// Runs one server operation and then reads the server's state again. Nothing here refuses a second
// run; the refresh() after m_busy is set disables the buttons that would start one.
void Updates::run(const QString& label, Operation operation)
{
    if (!m_model || !m_model->connection())
        return;
    m_busy = label;
    refresh();
    // The lambda captures nothing, because it is a temporary and its captures would be gone after
    // the first wait. Parameters are copied into the coroutine and last as long as it does.
    [](QPointer<Updates> self, ServerScope begun, Operation operation) -> QCoro::Task<void> {
        // The server was left while the operation was out: the next one's may run.
        QCoro::Task<Tried<void>> running = tidiedOnEnd(operation(begun), [self] {
            if (self) {
                self->m_busy.reset();
                self->refresh();
            }
        });
        const Tried<void> done = co_await std::move(running);
        // What the server says now, read on the server the operation ran on.
        if (done && self) {
            QCoro::Task<void> loading = self->load(begun);
            co_await std::move(loading);
        }
        // Tested again because load() was another wait, during which the widget may have gone.
        if (!self)
            co_return;
        if (!done)
            self->m_error = done.failure();
        self->m_busy.reset();
        self->refresh();
    }(this, m_model->scope(), std::move(operation));
}

void Updates::check()
{
    // Not awaited, so the server's check starts without waiting for the app's. With no server
    // answer, or with updates turned off there, only the app is checked.
    updatesCheckApp(m_updater);
    if (const std::optional<SystemInfo> server = info(); server && server->updates.enabled)
        run(u"check"_s, [](ServerScope begun) { return begun->serverAdmin().checkForUpdate(begun); });
}

void Updates::refresh()
{
    for (QWidget* row : m_rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        row->hide();
        // Takes the row out of m_rows at once, as deleteLater() acts only later and the next
        // refresh would find the old row again. It is hidden first, because a widget without a
        // parent is a window of its own.
        row->setParent(nullptr);
        row->deleteLater();
    }
    for (const Row& row : rows()) {
        auto* line = new QWidget(m_rows);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new EditorLabel(row.label));
        layout->addStretch(1);
        layout->addWidget(new EditorLabel(row.value, std::nullopt, true));
        m_rowsLayout->addWidget(line);
    }
    m_errorLine->setText(message());
    const std::optional<SystemInfo> server = info();
    // True also for an update that was started elsewhere, as it comes from the server's own state.
    // An absent state counts as not updating.
    const bool serverUpdating
        = server && server->updates.status && server->updates.status->state.value_or(QString()) == u"updating"_s;
    m_check->setEnabled(!m_busy && !serverUpdating);
    m_update->setVisible(server && server->updates.status && server->updates.status->available);
    m_update->setEnabled(!m_busy);
    // The app's button follows the updater alone, so a server operation in progress does not
    // disable it.
    m_updateApp->setVisible(m_updater && m_updater->updateAvailable());
    m_updateApp->setEnabled(m_updater && m_updater->state().kind != AppUpdater::State::Kind::Updating);
}
