#pragma once
// TEMPORARY until the saving branch is merged.
#include <QPushButton>
#include <functional>
class CreatePollButton : public QPushButton {
    Q_OBJECT
public:
    CreatePollButton(bool disabled, std::function<void()> action, QWidget* parent = nullptr);
};
