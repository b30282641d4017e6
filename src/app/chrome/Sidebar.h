#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class CalendarModel;
class ChromeGround;
class GroundFade;
class QGraphicsOpacityEffect;
class QScrollArea;
class SidebarFoot;

class CalendarList;
class MiniMonth;

/// The fades over the sidebar's list while the sidebar is translucent: clear
/// under the mini month but for its lowest 14, where the list fades in;
/// opaque between; fading out over the upper 51 % of the foot.
class ListFades {
public:
    ListFades() = delete;

    struct Stop {
        double position;
        double opacity;
        friend bool operator==(const Stop&, const Stop&) = default;
    };
    static constexpr double edge = 14;

    /// The mask's stops over the sidebar's whole height; empty when off.
    static std::vector<Stop> stops(bool on, double top, double bottom, double height);
    /// The bottom band's height: the foot, and the combination row while it shows.
    static double bottom(bool showsCombination);
};

/// The sidebar's left column: the mini month, the scrolling list of
/// calendars and availabilities, and the foot. The list scrolls beneath the
/// mini month and the foot (overlaid on their chrome grounds) while its rest
/// and end positions stay clear of them; a short list is stretched to just
/// under the space between them, and a click on empty space lets go of the
/// temporary picks. Qt's scroll areas do not bounce.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr double width = 272;

    explicit Sidebar(CalendarModel& model, QWidget* parent = nullptr);
    Sidebar(CalendarModel& model, double underBar, QWidget* parent = nullptr);

    /// The region above the foot, and the mini-month block's height.
    double room() const { return m_room; }
    double monthHeight() const { return m_monthHeight; }
    /// The list content's least height for these measures.
    static double listMinHeight(double room, double monthHeight);

    QScrollArea* scrollArea() const { return m_scroll; }
    CalendarList* list() const { return m_list; }
    SidebarFoot* foot() const { return m_foot; }
    QWidget* monthBlock() const { return m_month; }
    /// Whether the list is masked by its fades now.
    bool fadesOn() const { return m_fades != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void follow();
    void place();
    void applyFades();

    QPointer<CalendarModel> m_model;
    double m_underBar;
    ChromeGround* m_ground;
    QScrollArea* m_scroll;
    QWidget* m_content;
    CalendarList* m_list;
    QWidget* m_month;
    GroundFade* m_monthGround;
    MiniMonth* m_miniMonth;
    SidebarFoot* m_foot;
    QGraphicsOpacityEffect* m_fades = nullptr;
    double m_room = 0;
    double m_monthHeight = 0;
};
