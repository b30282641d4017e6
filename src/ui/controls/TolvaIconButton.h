#pragma once

#include "ui/controls/TolvaAbstractButton.h"
#include "ui/icons/Icon.h"

#include <optional>

/// A borderless 16 × 16 button with one symbol glyph, a faint 20 × 20
/// highlight while the pointer is over it, and a tooltip. The widget is the
/// 20 × 20 highlight; only the 16 × 16 frame inside it takes the click.
/// Exempt from the inspector's grab strip.
class TolvaIconButton : public TolvaAbstractButton {
    Q_OBJECT

public:
    static constexpr int frame = 16;
    static constexpr int spill = 2;

    TolvaIconButton(const QString& systemName, const QString& tip, QWidget* parent = nullptr);

    QString systemName() const { return m_systemName; }
    /// Draws another symbol from now on.
    void setSystemName(const QString& systemName);
    /// The 16 × 16 frame in widget coordinates.
    QRectF frameRect() const;
    /// Whether the highlight shows.
    bool highlighted() const { return isOver(); }

    QSize sizeHint() const override;

protected:
    QPainterPath hitArea() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemName;
    std::optional<Icon> m_glyph;
};
