#pragma once

#include "ui/settings/SEPopoverSelect.h"

class FlowLayout;
class SEBox;

/// A field that shows the chosen options as removable pills, wrapped over as
/// many lines as needed, in option order. A click on the field opens the
/// option list below it (the `SEPopoverSelect`'s picks); a pill's removal too
/// reports the whole new id list through changed(). Ids that match no option
/// are never shown and always kept.
class SEMultiSelect : public SEPopoverSelect {
    Q_OBJECT

public:
    using Option = SEOption;

    SEMultiSelect(QList<Option> options, QStringList selected, bool disabled = false, const QString& placeholder = {},
        QWidget* parent = nullptr);

    /// The members of `options` whose id is in `selected`, in option order.
    static QList<Option> chosen(const QList<Option>& options, const QStringList& selected);

    void setDisabled(bool disabled);
    SEBox* box() const { return m_box; }

protected:
    void showSelected() override;

private:
    QString m_placeholder;
    QWidget* m_flowHolder;
    FlowLayout* m_flow;
    SEBox* m_box;
};
