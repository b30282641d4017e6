#pragma once

#include "ui/controls/TolvaLabel.h"

/// One line of secondary detail on a link card: the list-item face in the
/// secondary list ink at the palette's secondary opacity, cut when too long.
class Detail : public TolvaLabel {
    Q_OBJECT

public:
    explicit Detail(const QString& text, QWidget* parent = nullptr);

    /// A card's title line: the list-item face and ink, one line, cut when
    /// the card is too narrow for it.
    static TolvaLabel* title(const QString& text);
};
