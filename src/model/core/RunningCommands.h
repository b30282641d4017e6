#pragma once

#include <QObject>

#include <QCoroTask>

#include <memory>

/// Which commands are running, in every account: the quit waits until none
/// is. A command is registered by the scope it runs in (`CommandScope`): it
/// takes a hold when it begins and runs until the last copy of its scope is
/// gone, that is, until its coroutine has ended, so no command can be written
/// that the quit doesn't wait for. Held by the model; a hold outliving the
/// registry is let go quietly. Main thread only.
class RunningCommands : public QObject {
    Q_OBJECT
public:
    /// What a running command holds; the command ends when its last copy goes.
    using Hold = std::shared_ptr<void>;

    RunningCommands();
    ~RunningCommands() override;

    /// Registers a command as running until the hold and all its copies go.
    Hold begin();
    /// How many commands are running.
    int running() const;
    /// Ends once no command is running (at once when none is).
    QCoro::Task<void> allFinished();

Q_SIGNALS:
    /// The last running command ended.
    void finished();

private:
    struct Count;
    std::shared_ptr<Count> m_count;
};
