/*
 * Holds the two fixed colour tables and looks up an event colour's hex text by its identifier.
 * Each table is a function-local static, built on the first call and then shared by reference, so
 * callers may keep the reference while the program runs. The lookup reads the event table only, as
 * calendar colours have no identifier.
 */
#include "records/EventColors.h"

using namespace Qt::StringLiterals;

namespace EventColors {

const QList<EventColor>& all()
{
    static const QList<EventColor> colors {
        { u"1"_s, u"Lavender"_s, u"#7986cb"_s },
        { u"2"_s, u"Sage"_s, u"#33b679"_s },
        { u"3"_s, u"Grape"_s, u"#8e24aa"_s },
        { u"4"_s, u"Flamingo"_s, u"#e67c73"_s },
        { u"5"_s, u"Banana"_s, u"#f6bf26"_s },
        { u"6"_s, u"Tangerine"_s, u"#f4511e"_s },
        { u"7"_s, u"Peacock"_s, u"#039be5"_s },
        { u"8"_s, u"Graphite"_s, u"#616161"_s },
        { u"9"_s, u"Blueberry"_s, u"#3f51b5"_s },
        { u"10"_s, u"Basil"_s, u"#0b8043"_s },
        { u"11"_s, u"Tomato"_s, u"#d50000"_s },
    };
    return colors;
}

const QList<CalendarColor>& calendars()
{
    // Each of the eleven event colours appears here too, with the same name and hex text; a shade
    // changed in one table has to change in the other for them to stay equal.
    static const QList<CalendarColor> colors {
        { u"Radicchio"_s, u"#ad1457"_s },
        { u"Cherry blossom"_s, u"#d81b60"_s },
        { u"Tomato"_s, u"#d50000"_s },
        { u"Flamingo"_s, u"#e67c73"_s },
        { u"Tangerine"_s, u"#f4511e"_s },
        { u"Pumpkin"_s, u"#ef6c00"_s },
        { u"Mango"_s, u"#f09300"_s },
        { u"Banana"_s, u"#f6bf26"_s },
        { u"Citron"_s, u"#e4c441"_s },
        { u"Avocado"_s, u"#c0ca33"_s },
        { u"Pistachio"_s, u"#7cb342"_s },
        { u"Sage"_s, u"#33b679"_s },
        { u"Basil"_s, u"#0b8043"_s },
        { u"Eucalyptus"_s, u"#009688"_s },
        { u"Peacock"_s, u"#039be5"_s },
        { u"Cobalt"_s, u"#4285f4"_s },
        { u"Blueberry"_s, u"#3f51b5"_s },
        { u"Lavender"_s, u"#7986cb"_s },
        { u"Wisteria"_s, u"#b39ddb"_s },
        { u"Amethyst"_s, u"#9e69af"_s },
        { u"Grape"_s, u"#8e24aa"_s },
        { u"Cocoa"_s, u"#795548"_s },
        { u"Graphite"_s, u"#616161"_s },
        { u"Birch"_s, u"#a79b8e"_s },
    };
    return colors;
}

std::optional<QString> hex(const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    // Compares whole texts, not numbers: "10" passes nine entries and gives "#0b8043", while "01"
    // matches none and ends as absent.
    for (const EventColor& color : all()) {
        if (color.id == *id)
            return color.hex;
    }
    return std::nullopt;
}

} // namespace EventColors
