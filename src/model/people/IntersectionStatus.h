#pragma once

#include "base/RGB.h"
#include "records/People.h"

#include <QString>
#include <QStringList>

#include <optional>

/// Whose free time the calendar shows while availability is intersected with people.
struct IntersectionStatus {
    struct Availability {
        QString name;
        RGB rgb;
        friend bool operator==(const Availability&, const Availability&) = default;
    };
    /// The availability shown in marquee display, when there is one.
    std::optional<Availability> availability;
    /// The picked people's names, as the store orders them.
    QStringList people;
    PeopleKind kind = PeopleKind::work;

    friend bool operator==(const IntersectionStatus&, const IntersectionStatus&) = default;
};
