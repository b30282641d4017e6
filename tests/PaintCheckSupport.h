#pragma once

// Suites that hold every frame to a paint from nothing turn the paint check on
// here: from then on a frame (or a layer view's paint, or a layer tree's render
// into an image) that differs from the same state painted from nothing fails the
// test under way, naming the widget, its layers and the region.

#include "ui/style/PaintCheck.h"

#include <QTest>

namespace painttest {

inline void turnOn()
{
    PaintCheck::setOn(true);
    // A run that looks for every fault at once (TOLVA_PAINT_CHECK_LOG_ONLY=1) logs what it finds and goes on.
    if (qEnvironmentVariableIntValue("TOLVA_PAINT_CHECK_LOG_ONLY") == 1) {
        PaintCheck::setFailure(nullptr);
        return;
    }
    PaintCheck::setFailure([](const PaintCheck::Finding& finding) {
        QTest::qFail(qPrintable(QStringLiteral("paint check: ") + finding.describe()), __FILE__, __LINE__);
    });
    static_cast<void>(PaintCheck::take());
}

/// For a suite that makes faults on purpose: findings are kept, not failed.
inline void keepFindings()
{
    PaintCheck::setOn(true);
    PaintCheck::setFailure(nullptr);
    static_cast<void>(PaintCheck::take());
}

} // namespace painttest
