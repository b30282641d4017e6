#pragma once

#include "ui/controls/TolvaLineEdit.h"

#include <functional>

/// A text field of the sign-in card: the frameless line edit on a rounded
/// ground, 28 high, in the sign-in colours. A secure field masks what is
/// typed and keeps it out of input-method prediction and history. Return
/// runs `submit`.
class ConnectField : public TolvaLineEdit {
    Q_OBJECT

public:
    explicit ConnectField(const QString& placeholder = {}, bool secure = false, std::function<void()> submit = {},
        QWidget* parent = nullptr);

    bool isSecure() const { return m_secure; }
    /// Replaces the text without moving the cursor when it is unchanged.
    void setTextKeepingCursor(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColours();

    bool m_secure = false;
    std::function<void()> m_submit;
    std::optional<bool> m_colouredDark;
};
