#pragma once

// A bare icon that clicks: no ground, no bezel; the icon in the caption ink.
// The rows' remove buttons.

#include "ui/icons/Icon.h"

#include <QAbstractButton>

class PlainIconButton : public QAbstractButton {
    Q_OBJECT

public:
    PlainIconButton(const Icon& icon, double size, const QString& name, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    double m_size;
};
