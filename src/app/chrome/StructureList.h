#pragma once

#include "records/Structure.h"
#include "ui/controls/TolvaAbstractButton.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class Animator;
class CalendarModel;
class StructureListRow;

/// The "New availability" button at the foot of the structure list: a line
/// along its top, the plus and the text, darker while the pointer is over it.
class StructureNewButton : public TolvaAbstractButton {
    Q_OBJECT

public:
    static constexpr double buttonHeight = 32;
    explicit StructureNewButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void onStateChanged(State was) override;
    void paintEvent(QPaintEvent* event) override;
};

/// The top bar's drop-down list of availability structures: open one, rename
/// it in place, delete it, drag it to another place in the order, or start a
/// new one. It keeps its own copy of the model's structures for one
/// presentation; every lasting change goes through the model.
class StructureList : public QWidget {
    Q_OBJECT

public:
    static constexpr double rowHeight = 34;
    static constexpr double gap = 2;
    /// From the top of one row to the top of the next.
    static constexpr double pitch = rowHeight + gap;
    static constexpr double padding = 6;
    static constexpr double listWidth = 280;

    explicit StructureList(CalendarModel& model, QWidget* parent = nullptr);
    ~StructureList() override;

    QSize sizeHint() const override;

    /// Where a row dragged from `from` by `dragOffset` points would land: the
    /// offset in pitches, rounded halves away from zero, clamped to the list.
    static std::optional<int> dragTarget(std::optional<int> from, int count, double dragOffset, double pitch);
    /// The vertical offset of the row at `index` while the row at `from` is
    /// dragged by `dragOffset` towards `target`.
    static double offset(
        int index, std::optional<int> from, std::optional<int> target, double dragOffset, double pitch);
    /// The name a finished rename saves, or none: Escape (no text), a blank
    /// text and an unchanged name save nothing.
    static std::optional<QString> renamedTo(const std::optional<QString>& text, const QString& stored);

    const QList<Structure>& list() const { return m_list; }
    std::optional<QString> renaming() const { return m_renaming; }
    std::optional<QString> dragging() const { return m_dragging; }
    double dragOffset() const { return m_dragOffset; }
    StructureListRow* row(const QString& id) const;
    StructureNewButton* newButton() const { return m_newButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void takeStructures();
    void rebuildRows();
    void follow();
    void place();
    std::optional<int> draggedIndex() const;
    void dragChanged(const QString& id, double translation);
    void dragEnded(const QString& id, double translation);
    void renamed(const QString& id, const std::optional<QString>& text);
    void animateShifts();

    QPointer<CalendarModel> m_model;
    QList<Structure> m_list;
    QStringList m_ids;
    QStringList m_names;
    std::optional<QString> m_renaming;
    std::optional<QString> m_dragging;
    double m_dragOffset = 0;
    std::optional<int> m_target;
    QList<StructureListRow*> m_rows;
    /// Each row's animated shift from its place, by structure id.
    QHash<QString, std::shared_ptr<Animator>> m_shifts;
    StructureNewButton* m_newButton;
};
