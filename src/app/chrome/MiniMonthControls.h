#pragma once

#include "ui/controls/TolvaAbstractButton.h"
#include "ui/style/Animator.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CalendarModel;
class HoverTip;

/// A system symbol at 12 semibold in the chrome ink, at 0.7 and at full
/// opacity under the pointer (no fade), in a 26 × 31 frame, with a hover tip.
class MiniMonthButton : public TolvaAbstractButton {
    Q_OBJECT

public:
    MiniMonthButton(const QString& symbol, const QString& tip, std::function<void()> action, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QString tip() const { return m_tipText; }
    /// The symbol's opacity now.
    double inkOpacity() const { return isOver() ? 1 : 0.7; }

    QSize sizeHint() const override { return { 26, 31 }; }

protected:
    void onStateChanged(State was) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_tipText;
};

/// The buttons that page the sidebar's mini month from the top bar: "Back to
/// the calendar’s month" while the mini month is moved away, then "Previous
/// month" and "Next month". The back button fades in and out over 0.15 s
/// while the arrows slide over.
class MiniMonthControls : public QWidget {
    Q_OBJECT

public:
    explicit MiniMonthControls(CalendarModel& model, QWidget* parent = nullptr);

    MiniMonthButton* back() const { return m_back; }
    MiniMonthButton* previous() const { return m_previous; }
    MiniMonthButton* next() const { return m_next; }
    /// The back button's share now (0 gone, 1 shown).
    double backAmount() const { return m_backShown.value(); }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow(bool animated);
    void place();

    QPointer<CalendarModel> m_model;
    MiniMonthButton* m_back;
    MiniMonthButton* m_previous;
    MiniMonthButton* m_next;
    Animator m_backShown;
};
