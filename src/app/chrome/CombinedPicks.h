#pragma once

// The strip over the sidebar's foot while resources are picked: a pill for
// each picked resource joined by "+", then "∩" and the user's own picked
// availability (a plain "Me" without one), and a button that drops every
// pick. Clicking a coloured pill takes that availability out of the pick.

#include "base/RGB.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "ui/controls/TolvaAbstractButton.h"

class CalendarModel;
class QHBoxLayout;
class QScrollArea;

/// One pick: a coloured dot and a name in a capsule; clickable with an action.
class PickPill : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 22;

    PickPill(const QString& name, std::optional<RGB> rgb, std::function<void()> action, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    const std::optional<RGB>& rgb() const { return m_rgb; }
    bool clickable() const { return bool(m_action); }
    /// Whether the pointer is over it and it draws its highlight.
    bool hover() const { return m_hover; }
    bool highlighted() const { return m_hover && m_action; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont nameFont() const;

    QString m_name;
    std::optional<RGB> m_rgb;
    std::function<void()> m_action;
    bool m_hover = false;
};

/// The strip's clear button: an "xmark" over a 20-point square.
class PicksClearButton : public TolvaAbstractButton {
public:
    static constexpr int side = 20;
    explicit PicksClearButton(QWidget* parent = nullptr);

protected:
    void onStateChanged(State was) override;
    void paintEvent(QPaintEvent* event) override;
};

class CombinedPicks : public QWidget {
    Q_OBJECT

public:
    static constexpr double height = 30;

    explicit CombinedPicks(CalendarModel& model, QWidget* parent = nullptr);

    /// What the strip spells out, leading edge first: pill names and marks.
    QStringList sequence() const;
    QList<PickPill*> pills() const;
    PicksClearButton* clearButton() const { return m_clear; }
    QScrollArea* scrollArea() const { return m_scroll; }

    /// Builds the pills and marks again from the model's picks.
    void rebuild();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mark(const QString& text);

    QPointer<CalendarModel> m_model;
    QScrollArea* m_scroll;
    QWidget* m_strip;
    QHBoxLayout* m_row;
    PicksClearButton* m_clear;
};
