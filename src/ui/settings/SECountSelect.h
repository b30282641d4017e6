#pragma once

#include "ui/settings/SEOptionList.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class TolvaDropdownLabel;
class TolvaPopover;

/// A drop-down that sums up a choice of several ids as a count and a noun
/// ("2 calendars"). A click opens the option list below it, with the hidden
/// options apart under "Hidden"; each pick toggles an id and reports the
/// whole new list through changed(), and the list stays open. It keeps no
/// copy: the caller passes the new list back with setSelected().
class SECountSelect : public QWidget {
    Q_OBJECT

public:
    using Option = SEOption;
    struct Noun {
        QString one;
        QString many;
    };

    SECountSelect(QList<Option> options, QList<Option> hidden, QStringList selected, Noun noun, bool disabled = false,
        QWidget* parent = nullptr);

    /// How many distinct ids of `options` and `hidden` `selected` holds.
    static int count(const QList<Option>& options, const QList<Option>& hidden, const QStringList& selected);
    /// The face: the count, a space and the noun for it.
    static QString faceText(int count, const Noun& noun);

    const QStringList& selected() const { return m_selected; }
    void setSelected(const QStringList& selected);
    QString text() const;
    void open();
    bool isOpen() const;
    TolvaPopover* popover() const;
    SEOptionList* list() const { return m_list; }

Q_SIGNALS:
    void changed(const QStringList& selected);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<Option> m_options;
    QList<Option> m_hidden;
    QStringList m_selected;
    Noun m_noun;
    bool m_disabled;
    TolvaDropdownLabel* m_face;
    QPointer<TolvaPopover> m_popover;
    QPointer<SEOptionList> m_list;
    bool m_pressed = false;
};
