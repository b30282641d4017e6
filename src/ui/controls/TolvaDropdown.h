#pragma once

#include "ui/controls/TolvaAbstractButton.h"
#include "ui/style/TolvaPalette.h"

#include <QColor>
#include <QWidget>

#include <optional>

class TolvaFieldBox;
class TolvaLabel;

/// The face of a drop-down: the current choice, cut to one line, and a down
/// chevron at the box's end, in a field box. The whole box is its click area
/// (it passes clicks on to the menu or button around it).
class TolvaDropdownLabel : public QWidget {
    Q_OBJECT

public:
    explicit TolvaDropdownLabel(const QString& text, bool tall = false,
        std::optional<PaletteColour> fill = std::nullopt, QWidget* parent = nullptr);

    void setText(const QString& text);
    TolvaFieldBox* box() const { return m_box; }
    TolvaLabel* textLabel() const { return m_text; }
    /// Where the chevron is drawn, in this widget's coordinates.
    QRectF chevronRect() const;

private:
    TolvaFieldBox* m_box;
    TolvaLabel* m_text;
    QWidget* m_chevron;
};

/// A drop-down face as a plain button that runs clicked().
class TolvaDropdown : public TolvaAbstractButton {
    Q_OBJECT

public:
    explicit TolvaDropdown(const QString& text, bool tall = false, QWidget* parent = nullptr);

    TolvaDropdownLabel* face() const { return m_face; }
    QSize sizeHint() const override;

private:
    TolvaDropdownLabel* m_face;
};
