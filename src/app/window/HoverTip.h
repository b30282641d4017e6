#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

class CalendarModel;
class QWidget;

/// The window's hover tip for one widget. While the pointer rests on the
/// widget, the model's tip holds the text with the widget's frame in window
/// coordinates (taken when the pointer enters; nothing is done on moves or
/// scrolls). A leave, a click or the widget hiding clears the tip only while
/// it still holds this text. Nothing shows while disabled or while the calendar is covered.
/// It watches the widget's events and never takes one from it. The model is
/// the widget tree's (ViewEnvironment).
class HoverTip : public QObject {
    Q_OBJECT

public:
    /// Attaches a tip to `widget` (it owns the tip).
    static HoverTip* attach(QWidget* widget, const QString& text, bool enabled = true);
    /// The frame of `widget` in its window's coordinates.
    static QRectF frameInWindow(const QWidget* widget);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HoverTip(QWidget* widget, const QString& text, bool enabled);

    void entered();
    void clearOwn();
    CalendarModel* model() const;

    QWidget* m_widget;
    QString m_text;
    bool m_enabled;
};
