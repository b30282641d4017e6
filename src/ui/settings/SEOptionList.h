#pragma once

#include "base/RGB.h"

#include <QScrollArea>
#include <QSet>

#include <optional>

/// One choice of the settings kit's lists and selects.
struct SEOption {
    QString id;
    QString label;
    std::optional<RGB> color;
    friend bool operator==(const SEOption&, const SEOption&) = default;
};

/// The list of choices inside the kit's popovers: a check-mark column, an
/// optional colour dot and the label per 28-point row, under an optional
/// header and followed by an optional second group under its own
/// subheading. It keeps no selection: a click reports the row's id through
/// picked(); the caller passes the new marks back with setSelected(). 260
/// points wide and as tall as its content up to 320, then it scrolls. The
/// rows are painted by one widget, so long lists cost only the rows on screen.
class SEOptionList : public QScrollArea {
    Q_OBJECT

public:
    struct More {
        QString title;
        QList<SEOption> options;
    };

    static constexpr double listWidth = 260;
    static constexpr double maxHeight = 320;
    static constexpr double rowHeight = 28;
    static constexpr double padding = 4;

    SEOptionList(QList<SEOption> options, QSet<QString> selected, QWidget* header = nullptr,
        std::optional<More> more = std::nullopt, QWidget* parent = nullptr);

    void setSelected(const QSet<QString>& selected);
    const QSet<QString>& selected() const { return m_selected; }
    /// The row under the pointer.
    std::optional<QString> hover() const;
    /// The height of everything in the list, scrolled or not.
    double contentHeight() const;
    /// The id of the row at `point` in the rows' coordinates.
    std::optional<QString> idAt(QPointF point) const;
    /// The rows' widget (for pointer events in tests).
    QWidget* rows() const { return m_rows; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void picked(const QString& id);

private:
    QWidget* m_content;
    QWidget* m_rows;
    QSet<QString> m_selected;
};
