#pragma once

#include "ui/style/TolvaPalette.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;

/// The chrome of every field of the settings kit: the content padded 10 at
/// each side and centred in at least `height` points (none: no minimum), on
/// a rounded box of the scheme's box colour with a 1-point border inside its
/// edge. Its children draw in the system font at 12 points unless they set
/// their own.
class SEBox : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 8;
    static constexpr double padding = 10;

    explicit SEBox(QWidget* content = nullptr, std::optional<double> height = 30, QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }
    std::optional<double> minimum() const { return m_height; }

    /// The kit's field font: the system font at 12 points, regular.
    static QFont font();
    /// A box that stands among the design system's own fields rather than on
    /// a settings card takes their field ground instead (no border); none
    /// gives back the kit's box.
    void setGround(std::optional<PaletteColour> ground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> m_height;
    QHBoxLayout* m_row;
    std::optional<PaletteColour> m_ground;
};
