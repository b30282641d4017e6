#pragma once

#include "model/grid/EditState.h"
#include "records/AdminPage.h"
#include "records/Poll.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class QHBoxLayout;
class TolvaSegmented;

/// A button of the action bar: semibold 12-point text, 30 high, in its
/// normal, danger or disabled colours; it lightens under the pointer.
class BarButton : public QAbstractButton {
    Q_OBJECT

public:
    BarButton(const QString& label, std::optional<double> width, bool danger, bool disabled,
        std::function<void()> action, QWidget* parent = nullptr);

    bool danger() const { return m_danger; }
    bool disabled() const { return !isEnabled(); }
    bool hover() const { return m_hover; }
    QSize sizeHint() const override;

    struct Colors {
        QColor text;
        QColor fill;
        QColor border; ///< transparent for none
    };
    /// The colours of a button in this state.
    static Colors colors(bool dark, bool danger, bool disabled, bool hover);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<double> m_width;
    bool m_danger;
    bool m_hover = false;
};

/// The floating bar at the bottom of the calendar while a booking page or a
/// poll is edited: switches between the calendar and the preview, starts a
/// poll from the page, and fills and selects the poll's times. The preview
/// flag belongs to the pane: the bar shows `preview()` and asks for changes
/// through `previewChosen`.
class ActionBar : public QWidget {
    Q_OBJECT

public:
    /// What the bar shows for an edit target, its page and poll and the preview flag.
    struct Items {
        QString secondSegment;
        bool createPoll = false;
        bool populate = false; ///< with its divider
        bool selection = false; ///< select all, invert, deselect, enable/disable, remove

        friend bool operator==(const Items&, const Items&) = default;
    };
    static Items items(const std::optional<EditState>& edit, const std::optional<AdminPage>& editPage,
        const std::optional<Poll>& editPoll, bool preview);

    ActionBar(CalendarModel& model, std::function<bool()> preview, QWidget* parent = nullptr);

    /// Re-reads the model and the preview flag.
    void refresh();

    TolvaSegmented* segments() const { return m_segments; }
    /// The labels of the shown buttons, in order ("|" for the divider).
    QStringList shownLabels() const;
    BarButton* button(const QString& label) const;

Q_SIGNALS:
    void previewChosen(bool preview);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void makeSegments(const QString& second);
    void createPoll();
    void selectAll();
    void invertSelection();

    CalendarModel& m_model;
    std::function<bool()> m_preview;
    QHBoxLayout* m_row;
    TolvaSegmented* m_segments = nullptr;
    QString m_second;
    std::optional<AdminPage> m_shownPage;
    BarButton* m_createPoll;
    BarButton* m_populate;
    QWidget* m_divider;
    BarButton* m_selectAll;
    BarButton* m_invert;
    BarButton* m_deselect;
    BarButton* m_switch;
    BarButton* m_remove;
};
