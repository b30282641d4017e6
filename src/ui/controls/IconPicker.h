#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLineEdit;
class TolvaLineEdit;
class QScrollArea;
class IconGrid;

/// A searchable grid over the named icon set: a search field, then the
/// pinned names, a divider and every other matching name, 8 cells of 32 a
/// row. Cells are drawn (and their icons parsed) only as they scroll into
/// view. A click reports the cell's name, or none when it is the chosen one;
/// the owner passes the new choice back with setSelected().
class IconPicker : public QWidget {
    Q_OBJECT

public:
    static constexpr int columns = 8;
    static constexpr int cell = 32;
    static constexpr int gap = 4;
    static constexpr int pickerWidth = columns * cell + (columns - 1) * gap + 2 * 12;

    IconPicker(const std::optional<QString>& selected, const QColor& tint, QWidget* parent = nullptr);

    std::optional<QString> selected() const { return m_selected; }
    void setSelected(const std::optional<QString>& selected);
    QColor tint() const { return m_tint; }
    QString query() const;
    void setQuery(const QString& query);
    QLineEdit* searchField() const;

    /// The pinned section for the current query.
    QStringList pinnedSection() const;
    /// The other section for the current query.
    QStringList otherSection() const;
    /// Whether the divider between the sections shows.
    bool showsDivider() const { return !pinnedSection().isEmpty() && !otherSection().isEmpty(); }
    /// The name of the cell at `point` of the grid area (tests), if any.
    std::optional<QString> nameAt(const QPoint& point) const;
    /// The grid area inside the scroll area.
    QWidget* gridArea() const;
    /// The cell rectangle of `name` in the grid area, if it is listed.
    std::optional<QRect> cellRect(const QString& name) const;

Q_SIGNALS:
    void chosen(const std::optional<QString>& name);

private:
    void refresh();

    std::optional<QString> m_selected;
    QColor m_tint;
    TolvaLineEdit* m_search;
    QScrollArea* m_scroll;
    IconGrid* m_grid;
};
