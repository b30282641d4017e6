#pragma once

#include "base/Clock.h"

#include <QObject>

#include <memory>

/// The count of requests in flight that make the server talk to Google, and
/// whether the window shows that Google is being read or written. Main
/// thread only.
///
/// The indicator comes on with the first such request, stays on across
/// back-to-back requests, and goes off `kSettle` after the last one ends.
class GoogleActivity : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSettle { 600 };

    static GoogleActivity& shared();
    /// A fresh counter, as at launch. Tests only.
    static void resetForTesting();

    int count() const { return m_count; }
    bool active() const { return m_active; }

    void begin();
    /// An extra end does no harm: the count never goes below 0.
    void end();

Q_SIGNALS:
    void countChanged();
    void activeChanged();

private:
    GoogleActivity() = default;
    void setActive(bool active);

    int m_count = 0;
    bool m_active = false;
    std::unique_ptr<ClockTimer> m_settle;
};
