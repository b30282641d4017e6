#pragma once

#include "app/chrome/ToolbarGroup.h"
#include "ui/style/Animator.h"

#include <QPointer>

class CalendarModel;
class ToolbarButton;

/// The availability-layer eye: one toolbar button (key hint "4", also while
/// Shift is held) in a group that turns red, with the button inverted, while
/// the layer is open for any reason. Its tip follows only the pinned flag.
/// A click asks the model to press the eye.
class EyeButton : public ToolbarGroup {
    Q_OBJECT

public:
    explicit EyeButton(CalendarModel& model, QWidget* parent = nullptr);

    static QString tipFor(bool overlayHeld);
    ToolbarButton* button() const { return m_button; }
    /// The share of red in the ground now (0 closed, 1 open).
    double redAmount() const { return m_red.value(); }

private:
    void follow(bool animated);

    QPointer<CalendarModel> m_model;
    ToolbarButton* m_button;
    Animator m_red;
};
