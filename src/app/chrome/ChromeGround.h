#pragma once

#include "model/core/CalendarModel.h"

#include <QPointer>
#include <QWidget>

/// The ground of the window chrome (behind the top bar, the sidebar and its
/// foot): the window colour, or clear while the sidebar is translucent or the
/// docked editor stands in its place, so the window ground shows through. It
/// reads the model from the widget tree (ViewEnvironment); without one, the
/// stored translucent setting decides.
class ChromeGround : public QWidget {
    Q_OBJECT

public:
    /// The model fields the grounds follow.
    static constexpr CalendarModel::Changes inputs { CalendarModel::Field::TranslucentSidebar,
        CalendarModel::Field::Edit, CalendarModel::Field::EditorDockRoom };

    explicit ChromeGround(bool dark, QWidget* parent = nullptr);

    /// Whether the chrome ground is clear.
    static bool clear(bool translucent, bool replaced);
    /// The model's translucent flag, or the stored setting without a model.
    static bool translucent(const CalendarModel* model);
    /// Whether the docked editor takes the sidebar's place (false without a model).
    static bool replaced(const CalendarModel* model);

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    /// What the ground paints now (clear when it is clear).
    QColor colour() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    bool m_dark;
    QPointer<CalendarModel> m_model;
    QMetaObject::Connection m_watch;
};
