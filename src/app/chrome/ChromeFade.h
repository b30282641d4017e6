#pragma once

#include "ui/style/Animator.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;

/// The opacity transition of a chrome piece that comes and goes: it fades the
/// widget in or out and hides it once it is clear, so a hidden piece takes no
/// clicks. A piece without its own opacity effect gets one while it fades.
class ChromeFade : public QObject {
    Q_OBJECT

public:
    ChromeFade(QWidget* widget, bool shown);

    void setShown(bool shown, const Animation& curve);
    bool shown() const { return m_shown; }
    /// The opacity drawn now.
    double opacity() const { return m_opacity.value(); }

private:
    void apply();

    QPointer<QWidget> m_widget;
    QGraphicsOpacityEffect* m_effect = nullptr;
    Animator m_opacity;
    bool m_shown;
};
