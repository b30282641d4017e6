/*
 * Runs per-frame subscribers and delayed work from a single timer. Each timeout runs the work that
 * is due, then ticks the subscribers, then lets updateTicker() choose between a repeating timer, a
 * single shot and none. In manual mode the timer stays stopped and advance() makes the same passes
 * in simulated time.
 */
#include "ui/style/FrameClock.h"

#include <cmath>
#include <vector>

FrameClock& FrameClock::shared()
{
    static FrameClock* clock = new FrameClock; // lives as long as the process, like the event loop it ticks on
    return *clock;
}

FrameClock::FrameClock()
{
    m_elapsed.start();
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        runDue(now());
        tick();
        updateTicker();
    });
}

double FrameClock::now() const
{
    return m_manual ? m_manualNow : m_elapsed.nsecsElapsed() / 1e9;
}

FrameClock::Id FrameClock::subscribe(Frame frame)
{
    // Subscriptions and scheduled work draw on one counter that starts at 1, which leaves 0 free
    // to mean no subscription, as Animator uses it.
    const Id id = m_nextId++;
    m_frames.emplace(id, std::move(frame));
    updateTicker();
    return id;
}

void FrameClock::unsubscribe(Id id)
{
    m_frames.erase(id);
    updateTicker();
}

FrameClock::Id FrameClock::schedule(double delay, std::function<void()> work)
{
    const Id id = m_nextId++;
    m_pending.emplace(now() + std::max(0.0, delay), Pending { id, std::move(work) });
    updateTicker();
    return id;
}

void FrameClock::cancel(Id id)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->second.id == id) {
            m_pending.erase(it);
            break;
        }
    }
    updateTicker();
}

void FrameClock::setManual(bool manual)
{
    if (manual == m_manual)
        return;
    // Read before the mode flips, because now() picks its source by m_manual.
    const double current = now();
    m_manual = manual;
    m_manualNow = current;
    updateTicker();
}

void FrameClock::advance(double seconds)
{
    Q_ASSERT_X(m_manual, "FrameClock::advance", "only a manual clock is stepped");
    const double target = m_manualNow + seconds;
    while (true) {
        // Steps are at most one frame: advancing 0.04 s ticks at about 0.0167, 0.0333 and 0.04.
        const double next = std::min(target, m_manualNow + frameInterval);
        runDue(next);
        m_manualNow = next;
        tick();
        // The tolerance keeps a rounding remainder from adding a tiny extra frame.
        if (next >= target - 1e-12)
            break;
    }
    m_manualNow = target;
}

void FrameClock::reset()
{
    m_frames.clear();
    m_pending.clear();
    m_manualNow = 0;
    m_elapsed.restart();
    updateTicker();
}

void FrameClock::tick()
{
    // Subscribers may subscribe or unsubscribe while they run.
    std::vector<Id> ids;
    ids.reserve(m_frames.size());
    for (const auto& [id, frame] : m_frames)
        ids.push_back(id);
    // One time for the whole pass, so animations in the same frame stay in step.
    const double time = now();
    for (Id id : ids) {
        const auto it = m_frames.find(id);
        if (it == m_frames.end())
            continue;
        const Frame frame = it->second; // a copy: the callback may unsubscribe itself
        frame(time);
    }
}

void FrameClock::runDue(double until)
{
    while (!m_pending.empty() && m_pending.begin()->first <= until) {
        const auto first = m_pending.begin();
        const double due = first->first;
        std::function<void()> work = std::move(first->second.work);
        // Removed before it runs, since the work may itself schedule or cancel and so change the
        // map.
        m_pending.erase(first);
        if (m_manual)
            m_manualNow = std::max(m_manualNow, due);
        work();
    }
}

void FrameClock::updateTicker()
{
    if (m_manual || (m_frames.empty() && m_pending.empty())) {
        m_ticker.stop();
        return;
    }
    if (!m_frames.empty()) {
        // A repeating timer already running is left alone; restarting it on every new subscription
        // would keep putting off the next frame.
        if (!m_ticker.isActive() || m_ticker.isSingleShot()) {
            m_ticker.setSingleShot(false);
            m_ticker.start(int(frameInterval * 1000));
        }
        return;
    }
    // Nothing animates: sleep until the earliest waiting work falls due.
    const double wait = m_pending.begin()->first - now();
    m_ticker.setSingleShot(true);
    // Rounded up, so that a wait of 2.3 ms sleeps 3 and doesn't wake before the work is due.
    m_ticker.start(int(std::ceil(std::max(0.0, wait) * 1000)));
}
