#pragma once

// The sharing panel: the floating "Sharing" panel in the main window with its
// people list, requests, group and tag pills, search field, kind switch,
// share popover, add-person and new-group popovers and in-panel questions;
// and the friends list the settings sheet shows.

#include "base/RGB.h"
#include "model/core/ServerScope.h"
#include "records/People.h"
#include "ui/icons/Icon.h"

#include "ui/controls/AccessibleItems.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class FlowLayout;
class QLineEdit;
class QVBoxLayout;
class QHBoxLayout;
class TolvaSwitch;
class TolvaPopover;

// ---- In-panel modal service ----

/// The one question or small form shown over the sharing panel's list. A new
/// one replaces the last; Escape or a click on the dim hides it. It lives
/// apart from the panel: closing the panel leaves it, and it is there again
/// when the panel comes back. Everything it shows belongs to the scope it
/// was asked on and is taken down when that scope ends (another server or
/// account, a sign-out), so nothing answered in it acts on the next one.
class PeopleModal : public QObject {
    Q_OBJECT

public:
    /// The card width of everything shown here.
    static constexpr double width = 226;

    static PeopleModal& shared();
    /// Shows `content` (the service owns it from now on) as the modal of
    /// `scope`, replacing any modal shown before, and gives the panel the
    /// keyboard; it is taken down when the scope ends. False, and nothing
    /// shown (`content` deleted), for a scope that has ended.
    bool show(const ServerScope& scope, QWidget* content);
    void hide();
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    void contentChanged();

private:
    PeopleModal() = default;
    QPointer<QWidget> m_content;
};

/// Draws the shown modal over the panel: the dim, and the card centred on it.
class PeopleModalLayer : public QWidget {
    Q_OBJECT

public:
    explicit PeopleModalLayer(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QWidget* firstFocusable(QWidget* content);
    void sync();
    QPointer<QWidget> m_backdrop;
};

// ---- The window ----

/// The floating "Sharing" panel: a 250 × 450 overlay in the main window,
/// above the calendar, the sidebar and the inspector, below modals. A strip
/// at its top with a close button moves it within the window; its place is
/// kept as an offset from the window's top-right corner under the profile's
/// "People" name and kept inside the window when the window shrinks.
class PeopleWindow : public QObject {
    Q_OBJECT

public:
    static constexpr QSize size { 250, 450 };
    /// The first place: 16 inside the window's right edge, 60 below its top.
    static constexpr QPoint firstOffset { 16, 60 };
    /// Height of the top strip that holds the close button and drags the panel.
    static constexpr int stripHeight = 28;

    static PeopleWindow& shared();

    /// Makes the panel on first use, places it, shows it at the front and
    /// tells the model it is open (which reloads the people list).
    void show(CalendarModel& model);
    /// Closes when the store says the panel is open, shows otherwise.
    void toggle(CalendarModel& model);
    void close();
    /// Gives the panel the keyboard (for a modal's fields and Escape).
    void makeKey();
    bool shown() const;
    QWidget* panel() const { return m_panel; }

    /// Where the panel's top-left corner goes in a window of `window` size for
    /// an offset from the window's top-right corner, kept inside the window.
    static QPoint placement(QSize window, QPoint offset);
    /// The offset from the window's top-right corner of a panel at `at`.
    static QPoint offsetOf(QSize window, QPoint at);

private:
    PeopleWindow() = default;
    void make(QWidget* window, CalendarModel& model);
    void place();
    void saveOffset();
    QPoint savedOffset() const;

    friend class PeopleWindowPanel;
    QPointer<QWidget> m_panel;
    QPointer<CalendarModel> m_model;
};

// ---- Pieces shared with the friends list ----

/// The small line-icon button face of the header and the friend rows: 18
/// points, grey at rest, the palette's icon colour under the pointer.
class HeaderIcon : public QAbstractButton {
    Q_OBJECT

public:
    HeaderIcon(const Icon& icon, QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 18, 18 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const Icon& m_icon;
    bool m_hover = false;
};

/// The off look of a pill: fill and text, light and dark.
struct PillLook {
    QString fillLight;
    QString fillDark;
    QString textLight;
    QString textDark;

    static const PillLook& groupOff();
    static const PillLook& tagOff();
};

/// A group or tag capsule: white on its colour while on, its off look otherwise.
class Pill : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int fixedHeight = 23;

    Pill(const QString& text, const RGB& rgb, const PillLook& off, bool on, std::function<void()> action,
        QWidget* parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RGB m_rgb;
    PillLook m_off;
    bool m_on;
};

/// A pending request: the name (full strength when it is to the user) and
/// "Accept" and "Decline", or "Cancel" for the user's own.
class RequestRow : public QWidget {
    Q_OBJECT

public:
    RequestRow(CalendarModel& model, const Person& person, int height, int fontSize, QWidget* parent = nullptr);
    void setPerson(const Person& person);
    /// Declines a request to the user, or withdraws the user's own.
    void decline();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildButtons();
    CalendarModel& m_model;
    Person m_person;
    int m_fontSize;
    QHBoxLayout* m_buttons;
};

/// Who the user shares with and which tags a person carries, edited at once
/// through the model. Shows nothing once the person is gone.
class PersonSettings : public QWidget {
    Q_OBJECT

public:
    PersonSettings(CalendarModel& model, qint64 userId, QWidget* parent = nullptr);

private:
    void sync();
    CalendarModel& m_model;
    qint64 m_id;
    QWidget* m_body = nullptr;
};

// ---- The panel's content ----

/// The accepted people of the panel as one painted list of 32-point rows:
/// only the rows in sight are drawn, so a long list costs no more than a
/// short one. Each row picks on a click (Ctrl adds, the box adds or
/// removes) and offers its menu on a right click.
class PeopleListView : public QWidget, public AccessibleItems {
    Q_OBJECT

public:
    // A screen reader's list: a row per person, named by name and username;
    // a press picks them as a click on the row does.
    int accessibleItemCount() const override { return int(m_people.size()); }
    QString accessibleItemName(int index) const override;
    QRect accessibleItemRect(int index) const override;
    void accessibleItemPress(int index) override;

    PeopleListView(CalendarModel& model, int rowHeight, int fontSize, QWidget* parent = nullptr);
    void setPeople(const QList<Person>& people);
    const QList<Person>& people() const { return m_people; }
    /// The row of the person, or an empty rectangle.
    QRect rowRect(qint64 userId) const;
    /// Opens the person's share popover beside their row.
    void openSettings(qint64 userId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    qsizetype rowAt(double y) const;

    CalendarModel& m_model;
    int m_rowHeight;
    int m_fontSize;
    QList<Person> m_people;
    qsizetype m_hover = -1;
    QPointer<QWidget> m_anchor;
};

/// The panel's list: header, requests and people, the user's own row, the
/// pills and the kind switch. Everything comes from the model's people store.
class PeopleView : public QWidget {
    Q_OBJECT

public:
    explicit PeopleView(CalendarModel& model, QWidget* parent = nullptr);
    static constexpr int rowHeight = 32;
    static constexpr int fontSize = 14;

    QLineEdit* searchField() const { return m_search; }

private:
    void sync();

    CalendarModel& m_model;
    QLineEdit* m_search = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QWidget* m_meSlot = nullptr;
    QWidget* m_pills = nullptr;
    FlowLayout* m_pillLayout = nullptr;
    TolvaSwitch* m_switch = nullptr;
    QHash<QString, QPointer<QWidget>> m_rows;
    QHash<QString, QPointer<QWidget>> m_pillWidgets;
};

/// The settings sheet's list of requests and friends with their groups, tags
/// and share markers; each friend's gear opens their share popover.
class SharingFriends : public QWidget {
    Q_OBJECT

public:
    explicit SharingFriends(CalendarModel& model, QWidget* parent = nullptr);
    static constexpr int rowHeight = 30;
    static constexpr int fontSize = 13;

private:
    void sync();
    CalendarModel& m_model;
    QVBoxLayout* m_layout;
    QHash<QString, QPointer<QWidget>> m_rows;
};
