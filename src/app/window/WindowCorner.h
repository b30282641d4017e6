#pragma once

#include <QObject>

/// The main window's corner radius as it is drawn now: 17 with extra-rounded
/// corners, 10 without, 0 while square (maximised, full screen, or no
/// compositor to round with). The chrome writes it; the layout follows it.
class WindowCorner : public QObject {
    Q_OBJECT

public:
    static WindowCorner& shared();

    double radius() const { return m_radius; }
    /// Stores the radius; every assignment notifies, also one of the same value.
    void setRadius(double radius);

    /// Back to the starting radius (tests).
    static void resetForTesting();

Q_SIGNALS:
    void radiusChanged(double radius);

private:
    WindowCorner() = default;
    double m_radius;
};
