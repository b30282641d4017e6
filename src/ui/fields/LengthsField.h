#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class SEOptionList;
class TolvaDropdown;
class TolvaPopover;

/// Picks several booking lengths (whole minutes) through a checklist in a
/// popover that stays open while the user picks, and shows the chosen ones,
/// shortest first, as "15m 30m 1h". It keeps no choice of its own: changed()
/// reports the new list (in the user's order, a new length last; never empty,
/// so the last length stays) and the caller passes it back.
class LengthsField : public QWidget {
    Q_OBJECT

public:
    LengthsField(QList<int> options, QList<int> selected, QWidget* parent = nullptr);
    ~LengthsField() override;

    /// The face text of a selection.
    static QString faceText(const QList<int>& selected);
    /// The list after picking the option `id`; none when nothing changes.
    static std::optional<QList<int>> picked(const QList<int>& selected, const QString& id);

    void setSelected(const QList<int>& selected);
    void setOptions(const QList<int>& options);
    QList<int> selected() const { return m_selected; }
    QString faceText() const;
    TolvaDropdown* face() const { return m_face; }

    /// Opens the popover under the face.
    void open();
    bool isOpen() const;
    TolvaPopover* popover() const { return m_popover; }
    SEOptionList* list() const { return m_list; }
    void pick(const QString& id);

Q_SIGNALS:
    void changed(const QList<int>& selected);

private:
    void refresh();

    QList<int> m_options;
    QList<int> m_selected;
    TolvaDropdown* m_face;
    QPointer<TolvaPopover> m_popover;
    QPointer<SEOptionList> m_list;
};
