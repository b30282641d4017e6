#pragma once

#include "ui/controls/TolvaAbstractButton.h"
#include "ui/icons/Icon.h"

#include <QPointer>
#include <QWidget>

class CalendarModel;
class GroundFade;
class QHBoxLayout;

class PeekAnchor;

class CombinedPicks;

/// An icon button of the sidebar's foot: a glyph at 14 in a 20 × 33 frame,
/// the light chrome's icon colour or white, at 0.9 and at 1 under the pointer
/// (not animated), with the standard tooltip.
class FootIcon : public TolvaAbstractButton {
    Q_OBJECT

public:
    FootIcon(const Icon& glyph, double glyphSize, const QString& help, QWidget* parent = nullptr);
    /// A foot icon of a named system symbol.
    FootIcon(const QString& symbol, const QString& help, QWidget* parent = nullptr);

    /// The glyph's colour for the chrome's scheme.
    static QColor ink(bool dark);
    double inkOpacity() const { return isOver() ? 1 : 0.9; }

    QSize sizeHint() const override { return { 20, 33 }; }

protected:
    void onStateChanged(State was) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_glyph;
    double m_size;
};

/// The foot's Polls icon, which also hangs the quick-polls peek on its right.
/// A click opens or closes the peek, except within 0.4 s after the peek
/// closed itself (an outside press, this icon's own included, or its `done`):
/// that click was already spent closing it.
class PollsButton : public FootIcon {
    Q_OBJECT

public:
    static constexpr double rule = 0.4;
    static QString pollsId();

    explicit PollsButton(CalendarModel& model, QWidget* parent = nullptr);

    /// Whether the quick-polls peek is open.
    bool polls() const;
    /// Closes the peek, remembering when if it was open.
    void closePolls();
    PeekAnchor* anchor() const { return m_anchor; }

private:
    void pressed();
    void follow();

    QPointer<CalendarModel> m_model;
    PeekAnchor* m_anchor;
};

/// The sidebar's foot: Dashboard at the left; Polls, Sharing and Settings at
/// the right, in a row 78 high; the picked resources' combination above it
/// while it shows. The chrome ground behind it is solid over its lower 49 %
/// and fades out toward its top, where the list shows through.
class SidebarFoot : public QWidget {
    Q_OBJECT

public:
    static constexpr double height = 78;

    explicit SidebarFoot(CalendarModel& model, QWidget* parent = nullptr);

    FootIcon* dashboard() const { return m_dashboard; }
    PollsButton* pollsButton() const { return m_polls; }
    FootIcon* sharing() const { return m_sharing; }
    FootIcon* settings() const { return m_settings; }
    GroundFade* ground() const { return m_ground; }
    /// The foot's whole height: the row, and the combination while it shows.
    int footHeight() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow();
    void place();

    QPointer<CalendarModel> m_model;
    GroundFade* m_ground;
    CombinedPicks* m_picks;
    QWidget* m_row;
    FootIcon* m_dashboard;
    PollsButton* m_polls;
    FootIcon* m_sharing;
    FootIcon* m_settings;
};
