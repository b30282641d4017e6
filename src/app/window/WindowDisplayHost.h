#pragma once

#include "model/core/ModelHosts.h"

#include <QPointer>
#include <QWidget>

/// The display preferences as the window applies them: the theme's black and
/// translucent grounds, the rounded-corners setting and the appearance of the
/// main window, each followed by placing the chrome again.
class WindowDisplayHost : public DisplayHost {
public:
    explicit WindowDisplayHost(QWidget* window);

    void setBlackDark(bool on) override;
    void setTranslucent(bool on) override;
    void setExtraRounded(bool on) override;
    /// Automatic (0) follows the desktop, light (1) and dark (2) fix the
    /// window's scheme; an "OVAppearance" override keeps its own.
    void applyAppearance(int appearance) override;
    void placeAll() override;

private:
    QPointer<QWidget> m_window;
};
