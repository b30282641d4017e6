#pragma once

#include <QLoggingCategory>
#include <QObject>

Q_DECLARE_LOGGING_CATEGORY(lcStart)

/// The start's one mark for those who time it (the process benchmark, a
/// user's own measurements): when a calendar canvas has finished its first
/// paint of a loaded week that holds events, writes "first event boxes: <n>
/// events" to the logging category "com.tolva.start" at info level, once.
/// The category is off unless asked for ("com.tolva.start.info=true"), and
/// the mark is installed only then, so an ordinary start does none of this.
class FirstWeekMark : public QObject {
public:
    /// Watches every widget's paints from now on when the category is on;
    /// otherwise does nothing. The mark removes itself once written.
    static void installIfAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstWeekMark(QObject* parent);

    bool m_inside = false;
};
