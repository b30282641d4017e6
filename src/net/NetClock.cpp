/*
 * Gives the transport its time and its delayed actions, either from Qt's timers or from a clock
 * moved by hand. Callers reach whichever clock is in use through shared(), which asks installed()
 * at each call. In the manual clock, after() queues an entry and advance() runs the due ones,
 * while the timer handed out only marks its entry cancelled.
 */
#include "net/NetClock.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

class SystemTimer : public NetClock::Timer {
public:
    SystemTimer(std::chrono::milliseconds delay, std::function<void()> action)
        : m_timer(new QTimer)
    {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        // The timer is also the connection's context object, so deleting it drops the connection
        // and the action with it.
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(action));
        m_timer->start(delay);
    }
    ~SystemTimer() override { cancel(); }

    void cancel() override
    {
        // The action may be running and cancel its own timer: delete later.
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
            m_timer = nullptr;
        }
    }

private:
    QPointer<QTimer> m_timer;
};

class SystemClock : public NetClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    std::unique_ptr<Timer> after(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        return std::make_unique<SystemTimer>(delay, std::move(action));
    }
};

NetClock*& installed()
{
    // Holds a borrowed pointer: an installed clock must outlive its use, or be replaced by
    // install(nullptr) first.
    static NetClock* clock = nullptr;
    return clock;
}

} // namespace

NetClock& NetClock::shared()
{
    static SystemClock system;
    NetClock* clock = installed();
    return clock ? *clock : system;
}

void NetClock::install(NetClock* clock)
{
    installed() = clock;
}

struct ManualNetClock::Entry {
    QDateTime due;
    quint64 sequence = 0;
    std::function<void()> action;
    bool cancelled = false;
};

class ManualNetClock::ManualTimer : public NetClock::Timer {
public:
    explicit ManualTimer(std::weak_ptr<Entry> entry)
        : m_entry(std::move(entry))
    {
    }
    ~ManualTimer() override { cancel(); }
    void cancel() override
    {
        if (auto entry = m_entry.lock())
            entry->cancelled = true;
    }

private:
    // Weak, so a timer kept after its entry has run and gone, or after the clock itself, cancels
    // nothing.
    std::weak_ptr<Entry> m_entry;
};

ManualNetClock::ManualNetClock(QDateTime start)
    : m_now(std::move(start))
    , m_entries(std::make_shared<std::vector<std::shared_ptr<Entry>>>())
{
}

ManualNetClock::~ManualNetClock() = default;

std::unique_ptr<NetClock::Timer> ManualNetClock::after(std::chrono::milliseconds delay, std::function<void()> action)
{
    auto entry = std::make_shared<Entry>();
    entry->due = m_now.addMSecs(delay.count());
    entry->sequence = m_sequence++;
    entry->action = std::move(action);
    m_entries->push_back(entry);
    return std::make_unique<ManualTimer>(entry);
}

// With actions due in 2 s and 5 s, advance(10 s) runs the first with now() at +2 s, the second at
// +5 s, and ends at +10 s. An action that asks for another delay within the target has it run in
// the same call.
void ManualNetClock::advance(std::chrono::milliseconds by)
{
    const QDateTime target = m_now.addMSecs(by.count());
    for (;;) {
        auto& entries = *m_entries;
        std::erase_if(entries, [](const auto& entry) { return entry->cancelled; });
        auto next = std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            // Equal due times run in the order they were asked for.
            return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
        });
        if (next == entries.end() || (*next)->due > target)
            break;
        std::shared_ptr<Entry> entry = *next;
        // Taken out before it runs: the action may call after(), which can reallocate the vector
        // and invalidate `next`. The local shared_ptr keeps the function alive meanwhile.
        entries.erase(next);
        // A negative delay gives a due time already past; the clock must not step back to it.
        m_now = std::max(m_now, entry->due);
        entry->cancelled = true;
        entry->action();
    }
    m_now = target;
}

int ManualNetClock::pending() const
{
    // Cancelled entries stay in the list until the next advance(), so they are skipped here.
    return int(
        std::count_if(m_entries->begin(), m_entries->end(), [](const auto& entry) { return !entry->cancelled; }));
}
