#pragma once

#include "base/RGB.h"
#include "records/Structure.h"
#include "ui/controls/TolvaAbstractButton.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Icon;
class TolvaLineEdit;
class StructureNameButton;
class StructureRenameField;
class StructureRowGrip;

/// The small square button of a structure row (pencil, trash): the icon on a
/// faint rounded square while the pointer is over it. No tooltip.
class StructureRowIcon : public TolvaAbstractButton {
    Q_OBJECT

public:
    static constexpr double side = 24;
    StructureRowIcon(const Icon& icon, std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override { return { int(side), int(side) }; }

protected:
    void onStateChanged(State was) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const Icon& m_icon;
};

/// One availability structure in the structure list: grip, colour dot, name
/// (or the rename field), pencil and trash. The row only reports; the list
/// decides what its callbacks do, and moves the row while it is dragged.
class StructureListRow : public QWidget {
    Q_OBJECT

public:
    explicit StructureListRow(const Structure& structure, QWidget* parent = nullptr);

    void setStructure(const Structure& structure);
    const Structure& structure() const { return m_structure; }
    void setCurrent(bool current);
    bool current() const { return m_current; }
    /// Shows the rename field with the stored name and focuses it on the next turn.
    void setRenaming(bool renaming);
    bool renaming() const { return m_renaming; }
    void setDragging(bool dragging);
    bool dragging() const { return m_dragging; }
    bool hovered() const { return m_hover; }

    std::function<void()> onOpen;
    std::function<void()> onRename;
    /// The rename ended: the text as typed (Return, focus lost), or none
    /// for Escape, which keeps the stored name.
    std::function<void(const std::optional<QString>& text)> onRenamed;
    std::function<void()> onDelete;
    /// The grip moved `translation` points down (negative: up) since the
    /// press, once it moved 4 points; and where it was let go.
    std::function<void(double translation)> onDragChanged;
    std::function<void(double translation)> onDragEnded;

    /// The structure's colour; grey when it has none that reads as a colour.
    static RGB tint(const Structure& structure, bool dark);
    /// The row's fill: the current row's 12 % tint, else the hovered (not
    /// dragged) row's 8 % tint, else the surface.
    static RGB fill(bool current, bool hover, bool dragging, const RGB& tint, const RGB& surface);

    TolvaLineEdit* renameEdit() const;
    QWidget* grip() const;
    QWidget* nameButton() const;
    StructureRowIcon* pencil() const { return m_pencil; }
    StructureRowIcon* trash() const { return m_trash; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutParts();
    void report(const std::optional<QString>& text);
    bool dark() const;

    Structure m_structure;
    bool m_current = false;
    bool m_renaming = false;
    bool m_dragging = false;
    bool m_hover = false;
    /// This rename already reported its end (Return, then the focus loss
    /// that removing the field causes, must save once).
    bool m_reported = false;
    StructureRowGrip* m_grip;
    StructureNameButton* m_name;
    StructureRenameField* m_field;
    StructureRowIcon* m_pencil;
    StructureRowIcon* m_trash;
};
