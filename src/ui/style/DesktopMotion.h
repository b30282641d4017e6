#pragma once

#include <QObject>
#include <QVariant>

/// The desktop's "animations off" setting as the XDG desktop portal tells it
/// (GNOME's enable-animations). Asked once without blocking, then followed
/// through the portal's change signal; until an answer comes, and without a
/// portal, motion is full. Main thread only.
class DesktopMotion : public QObject {
    Q_OBJECT

public:
    static DesktopMotion& shared();
    /// Starts over with a fresh question to the portal (tests).
    static void resetForTesting();

    bool reducesMotion() const { return m_reduced; }

private:
    DesktopMotion();
    void apply(const QVariant& enableAnimations);

    bool m_reduced = false;
};
