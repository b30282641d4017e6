#pragma once

#include <QAction>

#include <functional>

/// A menu item that runs a stored function when chosen.
class ClosureMenuItem : public QAction {
    Q_OBJECT

public:
    ClosureMenuItem(const QString& title, std::function<void()> run, QObject* parent = nullptr);

private:
    void fire();

    std::function<void()> m_run;
};
