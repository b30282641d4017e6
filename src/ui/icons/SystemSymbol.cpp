/*
 * Resolves a symbol name to an icon by walking one constant table, whose rows hold either a
 * function returning a built-in icon or a name to look up in `Phosphor`. The first matching row
 * settles the result, so a second row with the same name would never be reached. The list of names
 * is read from the same table, so a new row shows up in both.
 */
#include "ui/icons/SystemSymbol.h"

#include "ui/icons/Phosphor.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The stepper's minus, as heavy as the catalogue's bold plus, drawn here so it
// never depends on the named set being present.
const Icon& minusBold()
{
    // The bar spans y 116 to 140 of a 256-unit square, 24 thick and centred on 128, and its round
    // ends of radius 12 reach x 28 and 228. Being static, it is built on the first call and the
    // returned reference stays valid.
    static const Icon icon(QStringView(u"M40,116H216A12,12,0,0,1,216,140H40A12,12,0,0,1,40,116Z"), 256);
    return icon;
}

// A symbol drawn either by a catalogue icon or by a name of the named set.
struct Symbol {
    QStringView name;
    // Null sends the lookup to `named`; when this is set, `named` is not read.
    const Icon& (*catalogue)();
    QStringView named;
};

// The count is written out, so it must change with the rows: with a larger count the spare entries
// would be blank and `names` would list them.
constexpr std::array<Symbol, 30> table { {
    { u"arrow.left", &Icon::arrowLeft, {} },
    { u"chevron.down", &Icon::caretDownBold, {} },
    { u"chevron.left", &Icon::caretLeftBold, {} },
    { u"chevron.right", &Icon::caretRightBold, {} },
    { u"chevron.up", nullptr, u"caret-up" },
    { u"plus", &Icon::plusBold, {} },
    { u"minus", &minusBold, {} },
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
    { u"person.3.fill", nullptr, u"users-three" },
    { u"repeat", &Icon::repeat, {} },
    { u"mappin", &Icon::mapPin, {} },
    { u"exclamationmark.triangle.fill", &Icon::warningFill, {} },
    { u"ellipsis", nullptr, u"dots-three" },
    { u"magnifyingglass", nullptr, u"magnifying-glass" },
    { u"arrow.clockwise", nullptr, u"arrow-clockwise" },
    { u"arrow.uturn.backward", nullptr, u"arrow-u-up-left" },
    { u"square.grid.2x2", nullptr, u"squares-four" },
    { u"gear", nullptr, u"gear" },
} };

} // namespace

std::optional<Icon> SystemSymbol::icon(QStringView name)
{
    for (const Symbol& symbol : table) {
        if (symbol.name != name)
            continue;
        if (symbol.catalogue)
            return symbol.catalogue();
        // "chevron.up" asks for "caret-up" here, and an empty answer is returned as it is, without
        // trying later rows.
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
