/*
 * Asks a question in a window-modal message box, suspends the coroutine until the box closes and
 * returns the text of the chosen button.
 */
#include "app/DialogQuestions.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <QCoroSignal>

QCoro::Task<QString> DialogQuestions::ask(QString title, QString message, QStringList buttons)
{
    QPointer<QMessageBox> box = new QMessageBox(m_window);
    box->setWindowModality(Qt::WindowModal);
    box->setText(title);
    box->setInformativeText(message);
    for (const QString& button : buttons)
        box->addButton(button, QMessageBox::AcceptRole);
    box->open();
    // Closed without a choice counts as the first button.
    co_await qCoro(box.data(), &QDialog::finished);
    QString answer = buttons.value(0);
    // A window that owns the box may delete it during the wait, so the pointer is checked again.
    if (box) {
        if (QAbstractButton* chosen = box->clickedButton())
            answer = chosen->text();
        box->deleteLater();
    }
    co_return answer;
}
