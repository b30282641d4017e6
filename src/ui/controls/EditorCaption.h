#pragma once

#include "ui/controls/TolvaLabel.h"

/// Small caption text under a label or control; wraps, never cuts off a line.
class EditorCaption : public TolvaLabel {
    Q_OBJECT

public:
    explicit EditorCaption(const QString& text, QWidget* parent = nullptr);
};
