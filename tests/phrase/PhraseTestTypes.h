// Value types of the phrase suites' data tables.
#pragma once

#include "phrase/EventPhrase.h"

#include <QMetaType>

#include <optional>

Q_DECLARE_METATYPE(std::optional<EventPhrase::Clock>)
