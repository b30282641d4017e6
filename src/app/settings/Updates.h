#pragma once

#include "records/SystemInfo.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ServerScope;
template <typename T> class Tried;
class AppUpdater;
class CalendarModel;
class ErrorLine;
class QVBoxLayout;
class TolvaButton;

/// The application's version and updates beside, for an instance
/// administrator, the server software's: one "Check for updates" serves
/// both; "Update" installs the server's, "Update Tolva" the application's.
class Updates : public QWidget {
    Q_OBJECT

public:
    /// One caption and its value.
    struct Row {
        QString label;
        QString value;
        friend bool operator==(const Row&, const Row&) = default;
    };

    Updates(CalendarModel& model, bool instanceAdmin, AppUpdater& updater, QWidget* parent = nullptr);
    void setInstanceAdmin(bool instanceAdmin);
    /// "1.4 (212)", or the build alone without a version.
    static QString build(const QString& version, qint64 build);
    /// The failure the server's updater reports of its last run.
    std::optional<QString> problem() const;
    /// The failure of the application's own updater.
    std::optional<QString> appProblem() const;
    /// The rows shown, in order.
    QList<Row> rows() const;
    /// The message shown under them.
    std::optional<QString> message() const;
    /// A server command run from the section, under the scope it began in.
    using Operation = std::function<QCoro::Task<Tried<void>>(ServerScope)>;

    /// Reads the server's state under the model's scope.
    QCoro::Task<void> load();
    /// Runs `operation` under the model's scope, then reads the server's state again.
    void run(const QString& label, Operation operation);
    void check();
    std::optional<SystemInfo> info() const { return m_instanceAdmin ? m_info : std::nullopt; }
    std::optional<QString> error() const { return m_error; }
    TolvaButton* checkButton() const { return m_check; }
    TolvaButton* updateButton() const { return m_update; }
    TolvaButton* updateAppButton() const { return m_updateApp; }

private:
    QCoro::Task<void> load(ServerScope begun);
    void refresh();

    QPointer<CalendarModel> m_model;
    QPointer<AppUpdater> m_updater;
    bool m_instanceAdmin;
    bool m_started = false;
    std::optional<SystemInfo> m_info;
    std::optional<QString> m_busy;
    std::optional<QString> m_error;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    ErrorLine* m_errorLine;
    TolvaButton* m_check;
    TolvaButton* m_update;
    TolvaButton* m_updateApp;
};
