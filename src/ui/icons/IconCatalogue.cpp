/*
 * Makes the built-in icons reachable in two ways: through an accessor for each, and through one
 * table that can be walked in order. Both start from the same constants, which hold outlines as
 * SVG path text. TOLVA_ICON turns a constant into a function that builds its Icon on the first
 * call and returns that one object from then on. catalogue() pairs each accessor with its name and
 * raw text, without building an icon. The two lists are kept in step by hand, so a new icon needs
 * a line in both.
 */
#include "ui/icons/Icon.h"

#include "ui/icons/PhosphorOutlines.h"

#include <QtGlobal>

// The built-in icon catalogue: outlines from the Phosphor set on its 256-unit
// grid, and the application's own small drawings.

namespace {

// Our own drawings, on grids of 10 to 24 units.
namespace Own {

    // A dashed frame whose top right corner is left out to make room for a pencil in three pieces.
    // Adjacent literals join with nothing between them, and some breaks fall inside a number:
    // "21.37" and "5" make 21.375, so a space added there would change the outline.
    inline constexpr char edit[]
        = "M2.625 2.625L7.125 2.625 7.125 4.125 4.125 4.125 4.125 7.125 2.625 7.125ZM21.375 21.375L16.875 21.37"
          "5 16.875 19.875 19.875 19.875 19.875 16.875 21.375 16.875ZM2.625 21.375L2.625 16.875 4.125 16.875 4."
          "125 19.875 7.125 19.875 7.125 21.375ZM9.75 2.625L14.25 2.625 14.25 4.125 9.75 4.125ZM19.875 9.75L21."
          "375 9.75 21.375 14.25 19.875 14.25ZM9.75 19.875L14.25 19.875 14.25 21.375 9.75 21.375ZM2.625 9.75L4."
          "125 9.75 4.125 14.25 2.625 14.25ZM21.025 0.5L23.5 2.975 22.086 4.389 19.611 1.914ZM19.081 2.445L21.5"
          "55 4.919 15.015 11.46 12.54 8.985ZM12.01 9.516L14.484 11.99 10.949 13.051Z";

    // The frame of edit, here with all four corners, around three bars that share the left edge x
    // = 7.5 and shorten downwards: 9, 6.75 and 4.5 units wide.
    inline constexpr char structures[]
        = "M2.625 2.625L7.125 2.625 7.125 4.125 4.125 4.125 4.125 7.125 2.625 7.125ZM21.375 2.625L21.375 7.125 "
          "19.875 7.125 19.875 4.125 16.875 4.125 16.875 2.625ZM21.375 21.375L16.875 21.375 16.875 19.875 19.87"
          "5 19.875 19.875 16.875 21.375 16.875ZM2.625 21.375L2.625 16.875 4.125 16.875 4.125 19.875 7.125 19.8"
          "75 7.125 21.375ZM9.75 2.625L14.25 2.625 14.25 4.125 9.75 4.125ZM19.875 9.75L21.375 9.75 21.375 14.25"
          " 19.875 14.25ZM9.75 19.875L14.25 19.875 14.25 21.375 9.75 21.375ZM2.625 9.75L4.125 9.75 4.125 14.25 "
          "2.625 14.25ZM7.5 8.25L16.5 8.25 16.5 9.75 7.5 9.75ZM7.5 11.25L14.25 11.25 14.25 12.75 7.5 12.75ZM7.5"
          " 14.25L12 14.25 12 15.75 7.5 15.75Z";

    // The first rhombus runs clockwise and the second, inside it, anticlockwise. Under the
    // non-zero winding rule of IconView::paint() the middle counts 1 - 1 = 0, which leaves a hole.
    // Turning either one round would fill it.
    inline constexpr char layers[]
        = "M12 2L22 8 12 14 2 8ZM12 3.749L4.915 8 12 12.251 19.085 8ZM2 13L3.4 12.15 12 17.31 20.6 12.15 22 13 "
          "12 19Z";

    // Eight teeth around the centre (5, 5), joined by arcs of radius 3.7. The closing circle of
    // radius 1.5 has sweep flag 0 against the rim's 1, so it winds the other way and is cut out as
    // a hole.
    inline constexpr char gearFill[]
        = "M8.59 4.105L10 4.2 10 5.8 8.59 5.895A3.7 3.7 0 0 1 8.172 6.906L9.101 7.97 7.97 9.101 6.906 8.172A3.7"
          " 3.7 0 0 1 5.895 8.59L5.8 10 4.2 10 4.105 8.59A3.7 3.7 0 0 1 3.094 8.172L2.03 9.101 0.899 7.97 1.828"
          " 6.906A3.7 3.7 0 0 1 1.41 5.895L0 5.8 0 4.2 1.41 4.105A3.7 3.7 0 0 1 1.828 3.094L0.899 2.03 2.03 0.8"
          "99 3.094 1.828A3.7 3.7 0 0 1 4.105 1.41L4.2 0 5.8 0 5.895 1.41A3.7 3.7 0 0 1 6.906 1.828L7.97 0.899 "
          "9.101 2.03 8.172 3.094A3.7 3.7 0 0 1 8.59 4.105ZM6.5 5A1.5 1.5 0 0 0 3.5 5A1.5 1.5 0 0 0 6.5 5Z";

    // Two ticks, the second partly hidden behind the first. The third subpath is the stub of the
    // second tick's short arm: it shares the edge from (6.1, 4.8) to (5, 5.9) with that tick and
    // leaves a narrow gap to the first. All three run clockwise, so an overlap would not cancel
    // out.
    inline constexpr char checksFill[]
        = "M0 4.4L1.1 3.3 2.6 4.8 7.4 0 8.5 1.1 2.6 7ZM6.1 4.8L10.9 0 12 1.1 6.1 7 5 5.9ZM4.65 5.55L5.75 4.45 6"
          ".1 4.8 5 5.9Z";

    // Four arms of 5.25 units, each starting again at the centre (9, 9). They enclose no area, so
    // the outline shows when stroked, as LineIconView does, and not when filled.
    inline constexpr char plusLine[] = "M9 9V3.75M9 9H14.25M9 9V14.25M9 9H3.75";

    // The rim is a closed chain of short straight lines: each pair after the L is one more line
    // end. The hub is a circle of radius 2.5 around (9, 9).
    inline constexpr char gearLine[]
        = "M9 1.5L9.326 1.524 9.647 1.602 9.954 1.752 10.234 1.999 10.471 2.364 10.656 2.818 10.805 3.275 10.94"
          "7 3.652 11.101 3.929 11.271 4.13 11.455 4.284 11.65 4.41 11.857 4.516 12.082 4.598 12.342 4.645 12.6"
          "58 4.64 13.055 4.574 13.525 4.475 14.011 4.408 14.446 4.431 14.8 4.549 15.083 4.741 15.311 4.979 15."
          "495 5.25 15.637 5.545 15.73 5.862 15.754 6.202 15.68 6.569 15.483 6.956 15.182 7.344 14.861 7.701 14"
          ".605 8.012 14.442 8.284 14.354 8.532 14.312 8.768 14.3 9 14.312 9.232 14.354 9.468 14.442 9.716 14.6"
          "05 9.988 14.861 10.299 15.182 10.656 15.483 11.044 15.68 11.431 15.754 11.798 15.73 12.138 15.637 12"
          ".455 15.495 12.75 15.311 13.021 15.083 13.259 14.8 13.451 14.446 13.569 14.011 13.592 13.525 13.525 "
          "13.055 13.426 12.658 13.36 12.342 13.355 12.082 13.402 11.857 13.484 11.65 13.59 11.455 13.716 11.27"
          "1 13.87 11.101 14.071 10.947 14.348 10.805 14.725 10.656 15.182 10.471 15.636 10.234 16.001 9.954 16"
          ".248 9.647 16.398 9.326 16.476 9 16.5 8.674 16.476 8.353 16.398 8.046 16.248 7.766 16.001 7.529 15.6"
          "36 7.344 15.182 7.195 14.725 7.053 14.348 6.899 14.071 6.729 13.87 6.545 13.716 6.35 13.59 6.143 13."
          "484 5.918 13.402 5.658 13.355 5.342 13.36 4.945 13.426 4.475 13.525 3.989 13.592 3.554 13.569 3.2 13"
          ".451 2.917 13.259 2.689 13.021 2.505 12.75 2.363 12.455 2.27 12.138 2.246 11.798 2.32 11.431 2.517 1"
          "1.044 2.818 10.656 3.139 10.299 3.395 9.988 3.558 9.716 3.646 9.468 3.688 9.232 3.7 9 3.688 8.768 3."
          "646 8.532 3.558 8.284 3.395 8.012 3.139 7.701 2.818 7.344 2.517 6.956 2.32 6.569 2.246 6.202 2.27 5."
          "862 2.363 5.545 2.505 5.25 2.689 4.979 2.917 4.741 3.2 4.549 3.554 4.431 3.989 4.408 4.475 4.475 4.9"
          "45 4.574 5.342 4.64 5.658 4.645 5.918 4.598 6.143 4.516 6.35 4.41 6.545 4.284 6.729 4.13 6.899 3.929"
          " 7.053 3.652 7.195 3.275 7.344 2.818 7.529 2.364 7.766 1.999 8.046 1.752 8.353 1.602 8.674 1.524ZM11"
          ".5 9A2.5 2.5 0 0 0 6.5 9A2.5 2.5 0 0 0 11.5 9Z";

    // The lens is a circle of radius 3.75 around (6.25, 6.25), made of two arcs because arc()
    // draws just a line when both ends are the same point. The handle starts on the rim at 45
    // degrees: 6.25 + 3.75 × 0.7071 = 8.902.
    inline constexpr char searchLine[]
        = "M10 6.25A3.75 3.75 0 1 1 2.5 6.25A3.75 3.75 0 1 1 10 6.25ZM8.902 8.902L12.5 12.5";

} // namespace Own

} // namespace

// The function-local static is built once even if threads race for the first call, and it lives
// until the program ends, so callers may keep the reference. The variadic part passes the
// constructor's arguments on with their commas.
#define TOLVA_ICON(name, ...)                                                                                          \
    const Icon& Icon::name()                                                                                           \
    {                                                                                                                  \
        static const Icon icon { __VA_ARGS__ };                                                                        \
        return icon;                                                                                                   \
    }

// The Phosphor outlines pass no box size and so rely on the constructor's default, while each of
// our own names its grid. checksFill adds 0 and 2.5: its height of 7 leaves 5 of the 12 units
// free, and half of that is 2.5.
TOLVA_ICON(sidebar, QByteArrayView(PhosphorOutlines::sidebar))
TOLVA_ICON(links, QByteArrayView(PhosphorOutlines::links))
TOLVA_ICON(bookings, QByteArrayView(PhosphorOutlines::bookings))
TOLVA_ICON(settings, QByteArrayView(PhosphorOutlines::settings))
TOLVA_ICON(caretLeftBold, QByteArrayView(PhosphorOutlines::caretLeftBold))
TOLVA_ICON(caretRightBold, QByteArrayView(PhosphorOutlines::caretRightBold))
TOLVA_ICON(caretDownBold, QByteArrayView(PhosphorOutlines::caretDownBold))
TOLVA_ICON(dotsSixVerticalBold, QByteArrayView(PhosphorOutlines::dotsSixVerticalBold))
TOLVA_ICON(plusBold, QByteArrayView(PhosphorOutlines::plusBold))
TOLVA_ICON(cloudBold, QByteArrayView(PhosphorOutlines::cloudBold))
TOLVA_ICON(xBold, QByteArrayView(PhosphorOutlines::xBold))
TOLVA_ICON(checkBold, QByteArrayView(PhosphorOutlines::checkBold))
TOLVA_ICON(pencilSimple, QByteArrayView(PhosphorOutlines::pencilSimple))
TOLVA_ICON(trash, QByteArrayView(PhosphorOutlines::trash))
TOLVA_ICON(plus, QByteArrayView(PhosphorOutlines::plus))
TOLVA_ICON(arrowLeft, QByteArrayView(PhosphorOutlines::arrowLeft))
TOLVA_ICON(copy, QByteArrayView(PhosphorOutlines::copy))
TOLVA_ICON(x, QByteArrayView(PhosphorOutlines::x))
TOLVA_ICON(chartBar, QByteArrayView(PhosphorOutlines::chartBar))
TOLVA_ICON(selection, QByteArrayView(PhosphorOutlines::selection))
TOLVA_ICON(clock, QByteArrayView(PhosphorOutlines::clock))
TOLVA_ICON(mapPin, QByteArrayView(PhosphorOutlines::mapPin))
TOLVA_ICON(textAlignLeft, QByteArrayView(PhosphorOutlines::textAlignLeft))
TOLVA_ICON(repeat, QByteArrayView(PhosphorOutlines::repeat))
TOLVA_ICON(calendarBlank, QByteArrayView(PhosphorOutlines::calendarBlank))
TOLVA_ICON(users, QByteArrayView(PhosphorOutlines::users))
TOLVA_ICON(linkSimple, QByteArrayView(PhosphorOutlines::linkSimple))
TOLVA_ICON(bell, QByteArrayView(PhosphorOutlines::bell))
TOLVA_ICON(warningFill, QByteArrayView(PhosphorOutlines::warningFill))
TOLVA_ICON(edit, QByteArrayView(Own::edit), 24)
TOLVA_ICON(structures, QByteArrayView(Own::structures), 24)
TOLVA_ICON(layers, QByteArrayView(Own::layers), 24)
TOLVA_ICON(gearFill, QByteArrayView(Own::gearFill), 10)
TOLVA_ICON(checksFill, QByteArrayView(Own::checksFill), 12, 0, 2.5)
TOLVA_ICON(plusLine, QByteArrayView(Own::plusLine), 18)
TOLVA_ICON(gearLine, QByteArrayView(Own::gearLine), 18)
TOLVA_ICON(searchLine, QByteArrayView(Own::searchLine), 15)

#undef TOLVA_ICON

const std::array<Icon::Entry, 37>& Icon::catalogue()
{
// Stringising the name keeps the text and the accessor's address from drifting apart. The data
// argument has no such tie: it must be the constant that TOLVA_ICON was given for the same name.
#define TOLVA_ENTRY(name, data)                                                                                        \
    Entry                                                                                                              \
    {                                                                                                                  \
#name, &Icon::name, data                                                                                       \
    }
    // The size is 29 Phosphor outlines plus 8 of our own, and it also stands in the return type.
    // One entry too many fails to compile, but one too few can leave a default-made entry at the
    // end.
    static const std::array<Entry, 37> entries {
        TOLVA_ENTRY(sidebar, PhosphorOutlines::sidebar),
        TOLVA_ENTRY(links, PhosphorOutlines::links),
        TOLVA_ENTRY(bookings, PhosphorOutlines::bookings),
        TOLVA_ENTRY(settings, PhosphorOutlines::settings),
        TOLVA_ENTRY(caretLeftBold, PhosphorOutlines::caretLeftBold),
        TOLVA_ENTRY(caretRightBold, PhosphorOutlines::caretRightBold),
        TOLVA_ENTRY(caretDownBold, PhosphorOutlines::caretDownBold),
        TOLVA_ENTRY(dotsSixVerticalBold, PhosphorOutlines::dotsSixVerticalBold),
        TOLVA_ENTRY(plusBold, PhosphorOutlines::plusBold),
        TOLVA_ENTRY(cloudBold, PhosphorOutlines::cloudBold),
        TOLVA_ENTRY(xBold, PhosphorOutlines::xBold),
        TOLVA_ENTRY(checkBold, PhosphorOutlines::checkBold),
        TOLVA_ENTRY(pencilSimple, PhosphorOutlines::pencilSimple),
        TOLVA_ENTRY(trash, PhosphorOutlines::trash),
        TOLVA_ENTRY(plus, PhosphorOutlines::plus),
        TOLVA_ENTRY(arrowLeft, PhosphorOutlines::arrowLeft),
        TOLVA_ENTRY(copy, PhosphorOutlines::copy),
        TOLVA_ENTRY(x, PhosphorOutlines::x),
        TOLVA_ENTRY(chartBar, PhosphorOutlines::chartBar),
        TOLVA_ENTRY(selection, PhosphorOutlines::selection),
        TOLVA_ENTRY(clock, PhosphorOutlines::clock),
        TOLVA_ENTRY(mapPin, PhosphorOutlines::mapPin),
        TOLVA_ENTRY(textAlignLeft, PhosphorOutlines::textAlignLeft),
        TOLVA_ENTRY(repeat, PhosphorOutlines::repeat),
        TOLVA_ENTRY(calendarBlank, PhosphorOutlines::calendarBlank),
        TOLVA_ENTRY(users, PhosphorOutlines::users),
        TOLVA_ENTRY(linkSimple, PhosphorOutlines::linkSimple),
        TOLVA_ENTRY(bell, PhosphorOutlines::bell),
        TOLVA_ENTRY(warningFill, PhosphorOutlines::warningFill),
        TOLVA_ENTRY(edit, Own::edit),
        TOLVA_ENTRY(structures, Own::structures),
        TOLVA_ENTRY(layers, Own::layers),
        TOLVA_ENTRY(gearFill, Own::gearFill),
        TOLVA_ENTRY(checksFill, Own::checksFill),
        TOLVA_ENTRY(plusLine, Own::plusLine),
        TOLVA_ENTRY(gearLine, Own::gearLine),
        TOLVA_ENTRY(searchLine, Own::searchLine),
    };
#undef TOLVA_ENTRY
    return entries;
}
