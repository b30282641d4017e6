#pragma once

#include "base/Json.h"
#include "records/Brand.h"
#include "records/Structure.h"

#include <QList>
#include <QString>

#include <optional>

/// The server's overview: its time zone, public site, brand and every
/// structure (archived ones included). One structure that fails to decode
/// fails the whole overview.
struct Overview {
    QString timezone; ///< required by the answer, read nowhere
    std::optional<QString> siteUrl;
    std::optional<Brand> brand;
    QList<Structure> sites; ///< in the answer's order

    static Overview decode(const json::Value& value);
};
