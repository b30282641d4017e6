#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// A pending call made by a `Clock`. Destroying it cancels the call.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
};

/// Where "now" and delays come from, so that tests can step time instead of
/// sleeping. Timers run on the event loop of the thread that made them.
class Clock {
public:
    virtual ~Clock() = default;

    /// The current instant, in UTC.
    virtual QDateTime now() const = 0;

    /// Calls `action` once, `delay` from now, unless the returned timer is
    /// destroyed first. A negative delay counts as zero.
    [[nodiscard]] virtual std::unique_ptr<ClockTimer> schedule(std::chrono::milliseconds delay,
                                                               std::function<void()> action)
        = 0;

    /// The real clock: the system's time and precise, monotonic timers.
    static Clock& system();
};

/// A clock that moves only when told to. Due timers fire from `advance`, in
/// the order of their due times (the order they were made for equal times).
class ManualClock : public Clock {
public:
    explicit ManualClock(const QDateTime& start);
    ~ManualClock() override;

    QDateTime now() const override;
    std::unique_ptr<ClockTimer> schedule(std::chrono::milliseconds delay, std::function<void()> action) override;

    /// Moves time forward by `by`, firing every timer that falls due on the
    /// way (also those that firing timers make), with `now()` at each due time.
    void advance(std::chrono::milliseconds by);
    void setNow(const QDateTime& now);

    /// How far ahead each pending timer is, soonest first.
    std::vector<std::chrono::milliseconds> pendingDelays() const;
    /// The delay of the soonest pending timer, if any.
    std::optional<std::chrono::milliseconds> nextDelay() const;

private:
    struct Entry;
    class Handle;

    std::shared_ptr<Entry> takeDue(const QDateTime& until);
    void prune() const;

    QDateTime m_now;
    quint64 m_sequence = 0;
    mutable std::vector<std::shared_ptr<Entry>> m_entries;
};
