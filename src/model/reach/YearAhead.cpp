/*
 * Subtracts one half-open day range from another by comparing strings alone.
 */
#include "model/reach/YearAhead.h"

QList<YearAhead::Days> YearAhead::pieces(const Days& year, const Days& loaded)
{
    if (year.first >= year.second)
        return {};
    // A window that ends on the year's first day only touches it, so nothing is cut.
    if (loaded.first >= loaded.second || loaded.second <= year.first || loaded.first >= year.second)
        return { year };
    QList<Days> pieces;
    if (year.first < loaded.first)
        pieces.append({ year.first, loaded.first });
    if (loaded.second < year.second)
        pieces.append({ loaded.second, year.second });
    return pieces;
}
