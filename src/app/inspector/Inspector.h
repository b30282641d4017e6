#pragma once

// The inspector panel: a minimal form until the panel host is in place.

class QWidget;

class Inspector {
public:
    static Inspector& shared();
    /// Ends the typing in `field` as a loss of focus would.
    void flushTyping(QWidget* field);
    /// Places the visible panel again for what it shows.
    void fit();
};
