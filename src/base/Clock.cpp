/*
 * Supplies the time and one-shot calls in two forms, one backed by QTimer and one stepped by hand.
 * The manual form shares each list entry with the handle its caller holds: dropping the handle
 * marks the entry cancelled, and the next look at the list sweeps it out. Advancing takes due
 * entries off one at a time and runs them on the caller's stack, with no event loop.
 */
#include "base/Clock.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

class SystemTimer final : public ClockTimer {
public:
    SystemTimer(std::chrono::milliseconds delay, std::function<void()> action)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        // The connection ends with m_timer, so destroying this object is enough to cancel the
        // call.
        QObject::connect(&m_timer, &QTimer::timeout, std::move(action));
        // QTimer takes an int; longer delays are cut to about 24 days, so
        // callers with far deadlines check the time again when woken.
        const auto capped = std::clamp<qint64>(delay.count(), 0, std::numeric_limits<int>::max());
        m_timer.start(std::chrono::milliseconds(capped));
    }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }

    std::unique_ptr<ClockTimer> schedule(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        return std::make_unique<SystemTimer>(delay, std::move(action));
    }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

struct ManualClock::Entry {
    QDateTime due;
    quint64 sequence = 0;
    std::function<void()> action;
    bool cancelled = false;
};

class ManualClock::Handle final : public ClockTimer {
public:
    explicit Handle(std::shared_ptr<Entry> entry)
        : m_entry(std::move(entry))
    {
    }
    ~Handle() override { m_entry->cancelled = true; }

private:
    std::shared_ptr<Entry> m_entry;
};

ManualClock::ManualClock(const QDateTime& start)
    : m_now(start.toUTC())
{
}

ManualClock::~ManualClock() = default;

QDateTime ManualClock::now() const
{
    return m_now;
}

std::unique_ptr<ClockTimer> ManualClock::schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    auto entry = std::make_shared<Entry>();
    entry->due = m_now.addMSecs(std::max<qint64>(delay.count(), 0));
    // Breaks ties between equal due times, since the search compares it second.
    entry->sequence = m_sequence++;
    entry->action = std::move(action);
    m_entries.push_back(entry);
    return std::make_unique<Handle>(entry);
}

void ManualClock::prune() const
{
    std::erase_if(m_entries, [](const std::shared_ptr<Entry>& entry) { return entry->cancelled; });
}

std::shared_ptr<ManualClock::Entry> ManualClock::takeDue(const QDateTime& until)
{
    prune();
    auto soonest = std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    if (soonest == m_entries.end() || (*soonest)->due > until)
        return nullptr;
    // Held and taken off the list before its action runs, so the action may add or cancel timers
    // freely.
    std::shared_ptr<Entry> entry = *soonest;
    m_entries.erase(soonest);
    return entry;
}

void ManualClock::advance(std::chrono::milliseconds by)
{
    const QDateTime until = m_now.addMSecs(std::max<qint64>(by.count(), 0));
    // The list is searched afresh each round: advancing 10 s, a timer due at 3 s that schedules 5
    // s more sees that one fire at 8 s too.
    while (std::shared_ptr<Entry> entry = takeDue(until)) {
        // Keeps time from stepping back when setNow has already passed the due time.
        m_now = std::max(m_now, entry->due);
        entry->cancelled = true; // fired: its handle no longer matters
        entry->action();
    }
    m_now = until;
}

void ManualClock::setNow(const QDateTime& now)
{
    // Fires nothing; timers now overdue wait for the next advance, and their pending delays read
    // negative.
    m_now = now.toUTC();
}

std::vector<std::chrono::milliseconds> ManualClock::pendingDelays() const
{
    prune();
    std::vector<std::chrono::milliseconds> delays;
    for (const auto& entry : m_entries)
        delays.emplace_back(m_now.msecsTo(entry->due));
    std::sort(delays.begin(), delays.end());
    return delays;
}

std::optional<std::chrono::milliseconds> ManualClock::nextDelay() const
{
    const auto delays = pendingDelays();
    if (delays.empty())
        return std::nullopt;
    return delays.front();
}
