#pragma once

#include <QPointer>
#include <QWidget>

class CalendarModel;
#include "ui/controls/TolvaPopover.h"

/// An invisible strip, 1 × 32, at the leading end of the top bar that hangs
/// the structure list's popover below the bar while the model's flag is set.
/// Closing the popover from outside clears the flag.
class StructureListAnchor : public QWidget {
    Q_OBJECT

public:
    explicit StructureListAnchor(CalendarModel& model, QWidget* parent = nullptr);
    ~StructureListAnchor() override;

    TolvaPopover* popover() const { return m_popover; }

private:
    void follow();

    QPointer<CalendarModel> m_model;
    QPointer<TolvaPopover> m_popover;
};
