#pragma once

#include <QList>
#include <QString>

#include <utility>

/// What the year read ahead asks the server for: the days of the year that
/// the load has not just read. The load's answers for its window are kept
/// already, so a start reads every day of the year once.
struct YearAhead {
    using Days = std::pair<QString, QString>;

    /// The day ranges [from, to) of `year` outside `loaded`, in order: none
    /// when the window covers the year, the whole year when the two don't
    /// meet (or either is empty). Day keys ("yyyy-MM-dd") compare as the days
    /// they name.
    static QList<Days> pieces(const Days& year, const Days& loaded);
};
