/*
 * Watches the whole application for Polish events and switches labels on automatic text format to
 * plain text; install() also goes over the widgets that already exist.
 */
#include "ui/controls/PlainLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {

void makePlain(QLabel* label)
{
    // Qt's tooltip label shows what `PlainToolTips` escaped: as markup.
    if (label && label->textFormat() == Qt::AutoText && !label->inherits("QTipLabel"))
        label->setTextFormat(Qt::PlainText);
}

} // namespace

void PlainLabels::install()
{
    // Without an application the pointer stays null, so a later call can still install the filter.
    static PlainLabels* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new PlainLabels(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
    // Labels made before this: plain from now on too.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* widget : QApplication::allWidgets())
            makePlain(qobject_cast<QLabel*>(widget));
}

bool PlainLabels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Polish || !watched->isWidgetType())
        return false;
    makePlain(qobject_cast<QLabel*>(watched));
    // The event is only observed, so the label still gets its polish.
    return false;
}
