#pragma once

#include "ui/settings/SEOptionList.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class TolvaPopover;

/// What the kit's selects of several ids share: a click opens the option list
/// in a popover below the select, and a click while it is open closes it (the
/// popover's anchor is the select, so that click is not one outside it); each pick toggles an id and reports the
/// whole new list through changed(), and the list stays open. It keeps no copy:
/// the caller passes the new list back with setSelected(). Nothing opens while
/// it is disabled.
class SEPopoverSelect : public QWidget {
    Q_OBJECT

public:
    /// `selected` with every `id` removed, or with `id` added at the end
    /// when it was not there.
    static QStringList toggled(const QStringList& selected, const QString& id);

    const QStringList& selected() const { return m_selected; }
    void setSelected(const QStringList& selected);
    bool isDisabled() const { return m_disabled; }
    /// Opens the list, as a click on the select does (nothing when disabled).
    void open();
    bool isOpen() const;
    TolvaPopover* popover() const;
    SEOptionList* list() const { return m_list; }

Q_SIGNALS:
    void changed(const QStringList& selected);

protected:
    SEPopoverSelect(QList<SEOption> options, QStringList selected, bool disabled,
        std::optional<SEOptionList::More> more = std::nullopt, QWidget* parent = nullptr);

    const QList<SEOption>& options() const { return m_options; }
    const std::optional<SEOptionList::More>& more() const { return m_more; }
    /// Takes or gives back clicks, and fades the select while disabled.
    void setDisabledState(bool disabled);
    /// Shows a new choice on the select's face.
    virtual void showSelected() = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<SEOption> m_options;
    QStringList m_selected;
    bool m_disabled;
    std::optional<SEOptionList::More> m_more;
    QPointer<TolvaPopover> m_popover;
    QPointer<SEOptionList> m_list;
    bool m_pressed = false;
};
