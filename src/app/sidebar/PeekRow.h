#pragma once

#include "records/Length.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class TolvaSwitch;

/// The one row of the peek lists and of the bookable-slot rows: a title,
/// optional length chips, an optional switch. A click on the row runs
/// `setup`; a click on a chip runs `pickTime` with its length.
class PeekRow : public QWidget {
    Q_OBJECT

public:
    PeekRow(const QString& title, double fontSize, const QList<Length>& times = {}, bool card = false,
        std::function<void()> setup = {}, std::function<void(const Length&)> pickTime = {},
        std::optional<bool> isOn = std::nullopt, std::function<void(bool)> setOn = {}, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    const QList<Length>& times() const { return m_times; }
    bool card() const { return m_card; }
    TolvaSwitch* toggle() const { return m_switch; }
    bool hovered() const { return m_hover; }
    /// The frame of chip `index`.
    QRectF chipRect(int index) const;
    QSize sizeHint() const override;
    /// Called on a right click, at the global position.
    std::function<void(QPoint)> contextMenu;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QFont font() const;
    double leading() const { return m_card ? 12 : 8; }

    QString m_title;
    double m_fontSize;
    QList<Length> m_times;
    bool m_card;
    std::function<void()> m_setup;
    std::function<void(const Length&)> m_pickTime;
    TolvaSwitch* m_switch = nullptr;
    bool m_hover = false;
};

/// A small square "+" button with a hover highlight.
class AddStructureButton : public QWidget {
    Q_OBJECT

public:
    AddStructureButton(double size, const QString& help = QStringLiteral("New availability"),
        std::function<void()> action = {}, QWidget* parent = nullptr);

    double glyphSize() const { return m_size - 2; }
    bool hovered() const { return m_hover; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double m_size;
    std::function<void()> m_action;
    bool m_hover = false;
};
