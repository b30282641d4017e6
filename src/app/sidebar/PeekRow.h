#pragma once

#include "records/Length.h"
#include "ui/list/ListKit.h"

#include <QFont>
#include <QList>
#include <QStaticText>

#include <functional>
#include <optional>

class TolvaSwitch;

/// The one row of the peek lists and of the bookable-slot rows: a title,
/// optional length chips, an optional switch. A click on the row runs
/// `setup`; a click on a chip runs `pickTime` with its length.
class PeekRow : public ListHoverTarget {
    Q_OBJECT

public:
    PeekRow(const QString& title, double fontSize, const QList<Length>& times = {}, bool card = false,
        std::function<void()> setup = {}, std::function<void(const Length&)> pickTime = {},
        std::optional<bool> isOn = std::nullopt, std::function<void(bool)> setOn = {}, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    const QList<Length>& times() const { return m_times; }
    bool card() const { return m_card; }
    TolvaSwitch* toggle() const { return m_switch; }
    /// The frame of chip `index`.
    QRectF chipRect(int index) const;
    QSize sizeHint() const override;
    /// Called on a right click, at the global position.
    std::function<void(QPoint)> contextMenu;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void clicked(const QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// The row's texts laid out once for a font (and, on a card, the room
    /// the title is cut to), as every paint and chip hit reads them.
    struct Typeset {
        bool laid = false;
        QFont font;
        std::optional<double> titleRoom; ///< what the title was laid out for
        QStaticText title;
        double titleWidth = 0;
        QList<QStaticText> chips;
        QList<double> chipWidths;
        double lineHeight = 0;
    };
    QFont font() const;
    double leading() const { return m_card ? 12 : 8; }
    /// The texts for the current font, with the title laid out when `room`
    /// is given (a card's cut to it).
    const Typeset& typeset(std::optional<double> room = std::nullopt) const;

    QString m_title;
    double m_fontSize;
    QList<Length> m_times;
    bool m_card;
    std::function<void()> m_setup;
    std::function<void(const Length&)> m_pickTime;
    TolvaSwitch* m_switch = nullptr;
    mutable Typeset m_typeset;
};

/// A small square "+" button with a hover highlight.
class AddStructureButton : public ListHoverTarget {
    Q_OBJECT

public:
    AddStructureButton(double size, const QString& help = QStringLiteral("New availability"),
        std::function<void()> action = {}, QWidget* parent = nullptr);

    double glyphSize() const { return m_size - 2; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void clicked(const QMouseEvent* event) override;

private:
    double m_size;
    std::function<void()> m_action;
};
