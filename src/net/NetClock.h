#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

/// "Now" and delays for the transport and its shared state, replaceable so
/// that tests run the time-outs and settle delays without waiting.
///
/// Everything here is used on the main thread.
class NetClock {
public:
    /// A pending delayed action; destroying or cancelling it stops the action.
    class Timer {
    public:
        virtual ~Timer() = default;
        virtual void cancel() = 0;
    };

    virtual ~NetClock() = default;

    virtual QDateTime now() const = 0;
    /// Runs `action` once after `delay` on this thread, unless the returned
    /// timer is cancelled or destroyed first.
    virtual std::unique_ptr<Timer> after(std::chrono::milliseconds delay, std::function<void()> action) = 0;

    /// The clock in use: the system's, unless a test installed another.
    static NetClock& shared();
    /// Installs `clock` (owned by the caller) in place of the system's;
    /// nullptr goes back to the system clock.
    static void install(NetClock* clock);
};

/// A clock that moves only when told: `advance` runs every action that
/// falls due, in the order of their due times.
class ManualNetClock : public NetClock {
public:
    explicit ManualNetClock(QDateTime start = QDateTime(QDate(2024, 5, 1), QTime(8, 0), QTimeZone::utc()));
    ~ManualNetClock() override;

    QDateTime now() const override { return m_now; }
    std::unique_ptr<Timer> after(std::chrono::milliseconds delay, std::function<void()> action) override;

    void advance(std::chrono::milliseconds by);
    /// Actions still waiting.
    int pending() const;

private:
    struct Entry;
    class ManualTimer;

    QDateTime m_now;
    quint64 m_sequence = 0;
    std::shared_ptr<std::vector<std::shared_ptr<Entry>>> m_entries;
};
