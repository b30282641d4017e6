#pragma once

#include "model/ModelHosts.h"

#include <QPointer>
#include <QWidget>

/// Questions asked in a message box over the main window, until the window
/// has its own modal cards.
class DialogQuestions : public Questions {
public:
    explicit DialogQuestions(QWidget* window)
        : m_window(window)
    {
    }

    QCoro::Task<QString> ask(QString title, QString message, QStringList buttons) override;

private:
    QPointer<QWidget> m_window;
};
