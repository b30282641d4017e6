#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>

class CalendarModel;

/// The floating toolbar over selected poll times: "Enable" or "Disable", and
/// "Remove". Its labels follow the model on every change.
class SelectionToolbar : public QWidget {
    Q_OBJECT

public:
    /// One plain text button; `danger` draws it in the danger colour.
    class ToolButton : public QAbstractButton {
    public:
        ToolButton(const QString& label, bool danger, std::function<void()> action, QWidget* parent = nullptr);
        bool danger() const { return m_danger; }
        bool hover() const { return m_hover; }
        QSize sizeHint() const override;

    protected:
        void paintEvent(QPaintEvent* event) override;
        void enterEvent(QEnterEvent* event) override;
        void leaveEvent(QEvent* event) override;

    private:
        bool m_danger;
        bool m_hover = false;
    };

    explicit SelectionToolbar(CalendarModel& model, QWidget* parent = nullptr);

    /// Makes one button with these values.
    static ToolButton* tool(const QString& label, bool danger, std::function<void()> action, QWidget* parent);

    ToolButton* switchButton() const { return m_switch; }
    ToolButton* removeButton() const { return m_remove; }
    /// Re-reads the model: the first button's label.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarModel& m_model;
    ToolButton* m_switch;
    ToolButton* m_remove;
};
