#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns SIGTERM and SIGINT into a signal on the main thread: the handler only
/// writes a byte into a pipe, which the event loop reads.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    /// Whether the handlers are installed.
    bool installed() const { return m_notifier != nullptr; }

Q_SIGNALS:
    /// SIGTERM or SIGINT arrived.
    void quitAsked();

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};
