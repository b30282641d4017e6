#pragma once

// Counts the pictures a WindowPicture takes by rendering the views below it:
// each take renders its window's ground while the picture is in its own
// paint event, which no live frame does.

#include "ui/modal/WindowPicture.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

class PictureTakes : public QObject {
public:
    explicit PictureTakes(WindowPicture* picture)
        : m_picture(picture)
    {
        if (picture && picture->parentWidget())
            picture->parentWidget()->installEventFilter(this);
    }
    int count() const { return m_count; }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_picture && m_picture->testAttribute(Qt::WA_WState_InPaintEvent))
            ++m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<WindowPicture> m_picture;
    int m_count = 0;
};
