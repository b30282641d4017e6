#pragma once

#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcPerf)

/// The timing log: slow spans of chosen work and free notes, written to the
/// logging category "com.tolva.perf" at info level, which is off unless asked
/// for (`enable`, or the rule "com.tolva.perf.info=true"). Labels and notes are
/// shown as given, so callers keep event titles, places and keys out of them
/// (those belong in debug output only).
class Perf {
public:
    Perf() = delete;

    /// Spans longer than this (strictly) are written.
    static constexpr double thresholdMs = 4.0;

    /// Runs `work` once and returns its result (or rethrows what it throws);
    /// writes "<label> <ms with one decimal>ms" when it took over 4 ms.
    template <typename Work> static decltype(auto) measure(const QString& label, Work&& work)
    {
        const Span span(label);
        return std::forward<Work>(work)();
    }

    /// Turns the log on for the rest of the run (the logging rules of the
    /// environment still have the last word).
    static void enable();

    /// Writes `message` unchanged.
    static void note(const QString& message);

    /// Monotonic seconds. Tests install their own clock; an empty function
    /// restores the steady clock.
    static double now();
    static void setClock(std::function<double()> clock);

private:
    // Times its own lifetime, so a span ended by an exception is reported too.
    class Span {
    public:
        explicit Span(const QString& label)
            : m_label(label)
            , m_start(now())
        {
        }
        ~Span() { finish(m_label, m_start); }
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        const QString& m_label;
        double m_start;
    };

    static void finish(const QString& label, double start) noexcept;
};
