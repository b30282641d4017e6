#pragma once

#include "model/core/ModelHosts.h"

#include <QList>
#include <QString>

#include <optional>

/// "Delete Availability?": its subtitle and buttons, and what each answers.
/// Only a structure that stands for no resource can be archived; no button
/// is the default, so Return does nothing.
namespace deleteavailabilitymodal {

inline const QString title = QStringLiteral("Delete Availability?");
/// The name between curly quotes.
QString subtitle(const QString& name);
/// "Cancel", "Archive" (when archivable), "Delete".
QList<ModalButton> buttons(bool archivable);
/// true for "Delete", false for "Archive", none for "Cancel" and a dismissal.
std::optional<bool> answer(bool archivable, std::optional<int> index);

} // namespace deleteavailabilitymodal
