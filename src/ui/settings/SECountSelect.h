#pragma once

#include "ui/settings/SEPopoverSelect.h"

class TolvaDropdownLabel;

/// A drop-down that sums up a choice of several ids as a count and a noun
/// ("2 calendars"). A click opens the option list below it, with the hidden
/// options apart under "Hidden"; the picks are the `SEPopoverSelect`'s.
class SECountSelect : public SEPopoverSelect {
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

    QString text() const;

protected:
    void showSelected() override;

private:
    Noun m_noun;
    TolvaDropdownLabel* m_face;
};
