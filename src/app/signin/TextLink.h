#pragma once

#include "ui/controls/TolvaAbstractButton.h"

/// A small text link of the sign-in card: light 10-point text, brighter under
/// the pointer, no underline and no chrome.
class TextLink : public TolvaAbstractButton {
    Q_OBJECT

public:
    explicit TextLink(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void onStateChanged(State was) override;
    void paintEvent(QPaintEvent* event) override;
};
