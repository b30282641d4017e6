#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns SIGTERM, SIGINT and SIGHUP into a signal on the main thread: the
/// handler only writes a byte into a pipe, which the event loop reads. A
/// signal that was ignored when the program started stays ignored.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    /// Whether the handlers are installed.
    bool installed() const { return m_notifier != nullptr; }

Q_SIGNALS:
    /// One of the signals arrived.
    void quitAsked();

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};
