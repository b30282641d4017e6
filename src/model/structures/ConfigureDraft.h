#pragma once

#include "records/Structure.h"

#include <QJsonObject>
#include <QString>

/// What the configuration dialog edits of a structure: its catchphrase as
/// typed (untrimmed) and its mode ("auto" divides the time into slots,
/// "manual" offers it whole).
struct ConfigureDraft {
    QString eventName;
    QString mode = QStringLiteral("auto");

    ConfigureDraft() = default;
    /// The structure's catchphrase and mode ("auto" when it has none).
    explicit ConfigureDraft(const Structure& structure);

    /// Writes "mode" into `raw` when it differs from `base`'s; never the
    /// catchphrase, which the save commands write.
    void apply(QJsonObject& raw, const ConfigureDraft& base) const;

    friend bool operator==(const ConfigureDraft&, const ConfigureDraft&) = default;
};
