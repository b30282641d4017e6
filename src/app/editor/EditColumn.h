#pragma once

#include <QPointer>
#include <QWidget>

class CalendarModel;
class SidebarFooter;
class QVBoxLayout;

/// The editor of the edited availability or booking page in the sidebar's
/// place, with the sidebar's footer (its Back leaves the editor) under it.
/// The window shows it only while the model's editColumnShown() is true; the
/// inspector's edit panel hosts the same panes otherwise. It chooses its
/// pane as the edit panel does: a structure, a page found among the live
/// pages (else its structure), each made afresh only for another one. It
/// does not set the live flag: its fields commit on Return or focus loss.
class EditColumn : public QWidget {
    Q_OBJECT

public:
    explicit EditColumn(CalendarModel& model, QWidget* parent = nullptr);

    /// The pane shown now (none with nothing edited).
    QWidget* pane() const { return m_pane; }
    /// Which pane is shown (`EditedItem::paneKey`): "page:" with its structure's
    /// and its own id, or "structure:" and its id; empty for none.
    QString paneKey() const { return m_key; }
    SidebarFooter* footer() const { return m_footer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<CalendarModel> m_model;
    QVBoxLayout* m_area;
    QPointer<QWidget> m_pane;
    QString m_key;
    SidebarFooter* m_footer;
};
