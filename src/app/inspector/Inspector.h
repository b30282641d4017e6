#pragma once

class QWidget;

/// The one inspector panel of the application. Until the panel host is in
/// place this holds only what the typed fields call on it.
class Inspector {
public:
    /// The width of the inspector card.
    static constexpr int width = 358;

    static Inspector& shared();

    /// Inserts the keystrokes held while the title field was not yet on
    /// screen into `field`; nothing is held yet, so this does nothing.
    void flushTyping(QWidget* field);
    /// Fits the panel to its card; nothing to fit yet.
    void fit();

private:
    Inspector() = default;
};
