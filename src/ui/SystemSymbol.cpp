/*
 * Translates symbol names such as "chevron.down" into icons through one fixed table. Each row
 * leads either to a catalogue function or to a name that is passed to `Phosphor::icon`, and both
 * the lookup and the list of known names read the same rows.
 */
#include "ui/SystemSymbol.h"

#include "ui/Phosphor.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// A symbol drawn either by a catalogue icon or by a name of the named set.
struct Symbol {
    QStringView name;
    // Null means the icon is looked up by `named` instead.
    const Icon& (*catalogue)();
    QStringView named;
};

// The size must match the rows: one too many fails to compile, and a missing one leaves an entry
// with an empty name.
constexpr std::array<Symbol, 26> table { {
    { u"arrow.left", &Icon::arrowLeft, {} },
    { u"chevron.down", &Icon::caretDownBold, {} },
    { u"chevron.left", &Icon::caretLeftBold, {} },
    { u"chevron.right", &Icon::caretRightBold, {} },
    { u"chevron.up", nullptr, u"caret-up" },
    { u"plus", &Icon::plusBold, {} },
    { u"minus", nullptr, u"minus" },
    { u"checkmark", &Icon::checkBold, {} },
    { u"xmark", &Icon::xBold, {} },
    { u"trash", &Icon::trash, {} },
    { u"pencil", &Icon::pencilSimple, {} },
    { u"square.and.pencil", &Icon::pencilSimple, {} },
    { u"doc.on.doc", &Icon::copy, {} },
    { u"gearshape", &Icon::settings, {} },
    { u"gearshape.fill", &Icon::gearFill, {} },
    { u"link", &Icon::linkSimple, {} },
    { u"bell", &Icon::bell, {} },
    { u"clock", &Icon::clock, {} },
    { u"calendar", &Icon::calendarBlank, {} },
    { u"person.2", &Icon::users, {} },
    { u"repeat", &Icon::repeat, {} },
    { u"mappin", &Icon::mapPin, {} },
    { u"exclamationmark.triangle.fill", &Icon::warningFill, {} },
    { u"ellipsis", nullptr, u"dots-three" },
    { u"magnifyingglass", nullptr, u"magnifying-glass" },
    { u"arrow.clockwise", nullptr, u"arrow-clockwise" },
} };

} // namespace

// Names match exactly, including case, and the first matching row decides. An unknown name gives
// `nullopt`.
std::optional<Icon> SystemSymbol::icon(QStringView name)
{
    for (const Symbol& symbol : table) {
        if (symbol.name != name)
            continue;
        if (symbol.catalogue)
            return symbol.catalogue();
        return Phosphor::icon(symbol.named.toString());
    }
    return std::nullopt;
}

QStringList SystemSymbol::names()
{
    QStringList names;
    for (const Symbol& symbol : table)
        names.append(symbol.name.toString());
    return names;
}
