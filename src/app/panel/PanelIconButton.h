#pragma once

// The inspector's icon button: an icon on a rounded square that lights up
// under the pointer, with a tooltip. It starts no drag of the panel.

#include "ui/icons/Icon.h"

#include <QAbstractButton>

#include <functional>

class InspectorIconButton : public QAbstractButton {
    Q_OBJECT

public:
    InspectorIconButton(const Icon& icon, const QString& tip, double size = 14, std::function<void()> action = {},
        QWidget* parent = nullptr);

    bool hovered() const { return m_hover; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Icon m_icon;
    double m_size;
    bool m_hover = false;
};
