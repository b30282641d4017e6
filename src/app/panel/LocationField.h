#pragma once

// The event card's location field, until the workspace feature brings its
// suggestions of resources and places: a text field over the card's
// location text that commits on Return (with the resource whose location
// text equals the typed text, else none) and when it is cleared (none).

#include "model/WorkspaceStore.h"
#include "ui/controls/TolvaTextField.h"

#include <functional>
#include <optional>

class LocationField : public TolvaTextField {
    Q_OBJECT

public:
    using Commit = std::function<void(const std::optional<Resource>&)>;
    using Lookup = std::function<std::optional<Resource>(const QString&)>;

    /// `edited` receives every typed change; `lookup` finds the resource a text names.
    LocationField(const QString& text, std::function<void(const QString&)> edited, Lookup lookup, Commit commit,
        QWidget* parent = nullptr);

private:
    Lookup m_lookup;
    Commit m_commit;
};
