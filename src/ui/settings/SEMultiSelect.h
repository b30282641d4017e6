#pragma once

#include "ui/settings/SEOptionList.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class FlowLayout;
class SEBox;
class TolvaPopover;

/// A field that shows the chosen options as removable pills, wrapped over as
/// many lines as needed, in option order. A click on the field opens the
/// option list below it, where each pick toggles an option and the list stays
/// open. It keeps no copy of the choice: every pick or removal reports the
/// whole new id list through changed(); the caller passes it back with
/// setSelected(). Ids that match no option are never shown and always kept.
class SEMultiSelect : public QWidget {
    Q_OBJECT

public:
    using Option = SEOption;

    SEMultiSelect(QList<Option> options, QStringList selected, bool disabled = false, const QString& placeholder = {},
        QWidget* parent = nullptr);

    /// `selected` with every `id` removed, or with `id` added at the end
    /// when it was not there.
    static QStringList toggled(const QStringList& selected, const QString& id);
    /// The members of `options` whose id is in `selected`, in option order.
    static QList<Option> chosen(const QList<Option>& options, const QStringList& selected);

    const QStringList& selected() const { return m_selected; }
    void setSelected(const QStringList& selected);
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    /// Opens the list, as a click on the field does (nothing when disabled).
    void open();
    bool isOpen() const;
    TolvaPopover* popover() const;
    SEOptionList* list() const { return m_list; }
    SEBox* box() const { return m_box; }

Q_SIGNALS:
    void changed(const QStringList& selected);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();

    QList<Option> m_options;
    QStringList m_selected;
    bool m_disabled;
    QString m_placeholder;
    QWidget* m_flowHolder;
    FlowLayout* m_flow;
    SEBox* m_box;
    QPointer<TolvaPopover> m_popover;
    QPointer<SEOptionList> m_list;
    bool m_pressed = false;
};
