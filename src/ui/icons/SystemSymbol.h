#pragma once

#include "ui/icons/Icon.h"

#include <QString>

#include <optional>

/// The desktop has no named system glyphs, so the symbol names the controls
/// ask for ("arrow.left", "chevron.down", ...) are drawn with icons of the
/// built-in catalogue or of the named icon set, mapped in one table here.
class SystemSymbol {
public:
    SystemSymbol() = delete;

    /// The icon drawn for `name`; nothing for a name the table lacks (or
    /// whose named icon the set lacks).
    static std::optional<Icon> icon(QStringView name);
    /// Every name in the table, in table order (the gallery and tests).
    static QStringList names();
};
