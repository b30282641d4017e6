#pragma once

#include "records/SystemInfo.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

struct AdminAPI;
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
    QCoro::Task<void> load();
    void run(const QString& label, std::function<QCoro::Task<void>(AdminAPI)> operation);
    void check();
    std::optional<SystemInfo> info() const { return m_instanceAdmin ? m_info : std::nullopt; }
    std::optional<QString> error() const { return m_error; }
    TolvaButton* checkButton() const { return m_check; }
    TolvaButton* updateButton() const { return m_update; }
    TolvaButton* updateAppButton() const { return m_updateApp; }

private:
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
