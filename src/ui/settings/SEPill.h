#pragma once

#include "base/RGB.h"

#include <QWidget>

#include <optional>

/// A small capsule showing one chosen value: an optional colour dot, the
/// text at 11 points and, when removable, a remove mark that emits removed()
/// (disabled with the pill). 20 points high; its width follows the content.
class SEPill : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 20;

    SEPill(const QString& text, std::optional<RGB> color, bool removable, bool disabled = false,
        QWidget* parent = nullptr);

    QString text() const { return m_text; }
    bool removable() const { return m_removable; }
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    /// Where the remove mark takes clicks, in widget coordinates (empty when not removable).
    QRectF removeRect() const;
    /// The side paddings: 8 leading; 5 trailing after a remove mark, else 8.
    double trailingPadding() const { return m_removable ? 5 : 8; }

    static QFont font();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void removed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_text;
    std::optional<RGB> m_color;
    bool m_removable;
    bool m_disabled;
    bool m_pressedRemove = false;
};
