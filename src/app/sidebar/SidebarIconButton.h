#pragma once

#include "ui/icons/Icon.h"

#include <QAbstractButton>

#include <functional>

/// A plain icon button of the sidebar: the icon at `size` − 1 in the
/// secondary ink, centred in a square of `size` + 9 that takes clicks over
/// its whole rectangle, with a tooltip. It has no hover look of its own.
class SidebarIconButton : public QAbstractButton {
    Q_OBJECT

public:
    SidebarIconButton(
        const Icon& icon, double size, const QString& help, std::function<void()> action, QWidget* parent = nullptr);

    double glyphSize() const { return m_size - 1; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    double m_size;
};
