#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;

/// Seven day cells, Monday to Sunday whatever the calendar's first weekday,
/// sharing the row's width. Chosen days are filled; a tap reports the day
/// (1 Monday … 7 Sunday) through toggled() unless the picker sits in a
/// disabled container; the caller decides what it means and passes the new
/// days back. Each cell is named for assistive technology and says whether
/// it is selected.
class WeekdayPicker : public QWidget {
    Q_OBJECT

public:
    static constexpr int cellGap = 4;
    static constexpr int cellHeight = 28;

    /// "M", "T", "W", "T", "F", "S", "S".
    static const QStringList& letters();
    /// "Monday" … "Sunday".
    static const QStringList& names();

    WeekdayPicker(const QList<int>& selected, std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

    QList<int> selected() const { return m_selected; }
    void setSelected(const QList<int>& selected);
    void setColor(std::optional<QColor> color);
    bool isChosen(int day) const { return m_selected.contains(day); }
    /// The cell of day 1 … 7.
    QAbstractButton* cell(int day) const;
    /// The fill of a chosen cell.
    QColor chosenFill() const;

Q_SIGNALS:
    void toggled(int day);

private:
    QList<int> m_selected;
    std::optional<QColor> m_color;
    QList<QAbstractButton*> m_cells;
};
