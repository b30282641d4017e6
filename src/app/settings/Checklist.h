#pragma once

#include "records/CalendarInfo.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/list/ListKit.h"
#include "ui/settings/SEOptionList.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class TolvaDropdown;

/// One clickable line of text in a popover, tinted while the pointer is over it.
class ListAction : public ListHoverTarget {
    Q_OBJECT

public:
    ListAction(const QString& label, std::function<void()> action, QWidget* parent = nullptr);
    QString text() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void clicked(const QMouseEvent* event) override;

private:
    QString m_label;
    std::function<void()> m_action;
};

/// A drop-down of calendars to tick: its face sums up the ticked ones, its
/// popover lists them with "Enable all" and "Disable all" above. It keeps no
/// copy of the choice: every change reports the whole new list through
/// changed(), and the owner passes it back. Disabled without options.
class Checklist : public QWidget {
    Q_OBJECT

public:
    Checklist(QList<CalendarInfo> options, QStringList selected, QWidget* parent = nullptr);
    void setOptions(const QList<CalendarInfo>& options);
    void setSelected(const QStringList& selected);
    const QStringList& selected() const { return m_selected; }
    QString faceText() const;
    /// Opens the popover, as a click does.
    void open();
    bool isOpen() const { return bool(m_popover); }
    TolvaPopover* popover() const { return m_popover; }
    SEOptionList* list() const { return m_list; }
    TolvaDropdown* face() const { return m_face; }
    /// The popover's "Enable all" and "Disable all".
    void enableAll();
    void disableAll();

Q_SIGNALS:
    void changed(const QStringList& selected);

private:
    void refresh();

    QList<CalendarInfo> m_options;
    QStringList m_selected;
    TolvaDropdown* m_face;
    QPointer<TolvaPopover> m_popover;
    QPointer<SEOptionList> m_list;
};
