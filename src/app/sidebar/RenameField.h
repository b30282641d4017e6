#pragma once

#include "ui/controls/TolvaLineEdit.h"

#include <functional>

/// The field that takes the place of a name while it is renamed in place. It
/// takes the focus in the next turn and reports once how editing ended:
/// Return and losing the focus commit, Escape cancels.
class RenameField : public TolvaLineEdit {
    Q_OBJECT

public:
    RenameField(const QString& text, double fontSize, std::function<void(bool commit)> finish,
        const QString& placeholder = {}, QWidget* parent = nullptr);

    /// The one place that calls `finish`; later calls do nothing.
    void end(bool commit);
    bool ended() const { return m_ended; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(bool)> m_finish;
    bool m_ended = false;
};
