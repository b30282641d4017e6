/*
 * Builds one row of the structure list from a drag grip, a painted colour dot, a name button that
 * swaps places with a rename field, and two icon buttons. User input in the parts ends in the
 * row's std::function callbacks, each of which may be left unset. State comes back in through the
 * setters, which repaint or lay out again when something changed. A rename runs from
 * setRenaming(true) to a single report(), and the row stays in rename mode until
 * setRenaming(false) is called.
 */
#include "app/chrome/StructureListRow.h"

#include "app/chrome/StructureList.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QEnterEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QFont structureRowFont(int size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

constexpr double structureGripWidth = 18;
constexpr double structureGripHeight = 26;
constexpr double structureDotSide = 8;
constexpr double structureRowSpacing = 6;
// The distance the pointer must travel, in any direction, before a press on the grip counts as a
// drag.
constexpr double structureDragStart = 4;

} // namespace

// ---- The grip: the one place a row is dragged from ----

class StructureRowGrip : public QWidget {
public:
    explicit StructureRowGrip(StructureListRow* row)
        : QWidget(row)
        , m_row(row)
    {
        setFixedSize(int(structureGripWidth), int(structureGripHeight));
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame((width() - 14) / 2.0, (height() - 14) / 2.0, 14, 14);
        IconView::paint(painter, Icon::dotsSixVerticalBold(), frame, toColor(Theme::gray()[5]));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        // Kept in global coordinates because the row, and the grip with it, is moved during the
        // drag; a local position would shift along with the widget and falsify the distance.
        m_pressed = event->globalPosition();
        m_moving = false;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_pressed)
            return;
        const QPointF moved = event->globalPosition() - *m_pressed;
        // The threshold applies only until the drag has begun, so moving back towards the press
        // point keeps reporting. A move of (3, 2) is about 3.6 points and is ignored, while (0, 4)
        // starts the drag with a translation of 4. A sideways move of (5, 0) also starts it, with
        // a translation of 0.
        if (!m_moving && std::hypot(moved.x(), moved.y()) < structureDragStart)
            return;
        m_moving = true;
        if (m_row->onDragChanged)
            m_row->onDragChanged(moved.y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_pressed)
            return;
        const QPointF moved = event->globalPosition() - *m_pressed;
        const bool moving = m_moving;
        // The press is cleared before the callback runs, so the grip is already at rest whatever
        // the list does in onDragEnded. A press that never passed the threshold ends without a
        // report.
        m_pressed.reset();
        m_moving = false;
        if (moving && m_row->onDragEnded)
            m_row->onDragEnded(moved.y());
    }

private:
    StructureListRow* m_row;
    std::optional<QPointF> m_pressed;
    bool m_moving = false;
};

// ---- The name: a plain button that opens the structure ----

class StructureNameButton : public TolvaAbstractButton {
public:
    explicit StructureNameButton(QWidget* parent)
        : TolvaAbstractButton(parent)
    {
        setFont(structureRowFont(13, QFont::Medium));
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(TolvaPalette::of(this).header1());
        // The 6 points above and below match the 12 that layoutParts() adds to the font height,
        // which leaves exactly one line of text. Change the two together.
        const QRectF area = QRectF(rect()).adjusted(2, 6, -2, -6);
        // A long name is cut with an ellipsis here; the row sets the full name as the tooltip.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, int(area.width()));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
};

// ---- The rename field: the line edit on a rounded, bordered ground ----

class StructureRenameField : public QWidget {
public:
    explicit StructureRenameField(QWidget* parent)
        : QWidget(parent)
        , edit(new TolvaLineEdit(u"Name"_s, this))
    {
        edit->setFont(structureRowFont(12, QFont::Normal));
        setFixedHeight(24);
    }

    TolvaLineEdit* edit;

protected:
    void resizeEvent(QResizeEvent*) override { edit->setGeometry(rect().adjusted(6, 0, -6, 0)); }
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = ColorScheme::isDark(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half a point so the 1-wide border lies wholly inside the widget instead of
        // being clipped at its edge.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(toColor(dark ? Theme::darkScale()[4] : Theme::gray()[4]), 1));
        painter.setBrush(dark ? QColor(Qt::black) : QColor(Qt::white));
        painter.drawRoundedRect(frame, 6, 6);
    }
};

// ---- The pencil and trash buttons ----

StructureRowIcon::StructureRowIcon(const Icon& icon, std::function<void()> action, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_icon(icon)
{
    setFixedSize(int(side), int(side));
    // The button does not take keyboard focus when clicked, so pressing it does not by itself pull
    // focus out of an open rename field and end the rename.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void StructureRowIcon::onStateChanged(State was)
{
    // Only the pointer being over the button changes how it is painted, so other state changes
    // need no repaint.
    if (was.over != state().over)
        update();
}

void StructureRowIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isOver()) {
        QColor ground = TolvaPalette::of(this).header1();
        ground.setAlphaF(0.07f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const QRectF frame((width() - 14) / 2.0, (height() - 14) / 2.0, 14, 14);
    // The icon is held by reference and must outlive the button.
    IconView::paint(painter, m_icon, frame, toColor(Theme::gray()[6]));
}

// ---- The row ----

StructureListRow::StructureListRow(const Structure& structure, QWidget* parent)
    : QWidget(parent)
    , m_structure(structure)
    , m_grip(new StructureRowGrip(this))
    , m_name(new StructureNameButton(this))
    , m_field(new StructureRenameField(this))
    , m_pencil(new StructureRowIcon(
          Icon::pencilSimple(),
          [this] {
              if (onRename)
                  onRename();
          },
          this))
    , m_trash(new StructureRowIcon(
          Icon::trash(),
          [this] {
              if (onDelete)
                  onDelete();
          },
          this))
{
    setFixedHeight(int(StructureList::rowHeight));
    setAttribute(Qt::WA_Hover);
    // Matches the initial m_renaming of false; setRenaming() returns early on an equal value and
    // would not hide the field.
    m_field->hide();
    m_name->setText(structure.name);
    m_name->setToolTip(structure.name);
    connect(m_name, &QAbstractButton::clicked, this, [this] {
        if (onOpen)
            onOpen();
    });
    TolvaLineEdit* edit = m_field->edit;
    connect(edit, &QLineEdit::returnPressed, this, [this] { report(m_field->edit->text()); });
    // Leaving the field saves like Return does. The check on m_renaming matters when the rename is
    // ended through setRenaming(false): that call resets m_reported, so this flag alone stops a
    // focus loss caused by hiding the field from being reported as a new result.
    connect(edit, &TolvaLineEdit::focusLost, this, [this] {
        if (m_renaming)
            report(m_field->edit->text());
    });
    // The row sees the field's key events before the field does, which is how eventFilter()
    // catches Escape.
    edit->installEventFilter(this);
}

TolvaLineEdit* StructureListRow::renameEdit() const
{
    return m_field->edit;
}

QWidget* StructureListRow::grip() const
{
    return m_grip;
}

QWidget* StructureListRow::nameButton() const
{
    return m_name;
}

// Leaves the rename field alone, so text being typed survives an update of the structure. The new
// name reaches the field on Escape or at the next rename.
void StructureListRow::setStructure(const Structure& structure)
{
    m_structure = structure;
    m_name->setText(structure.name);
    m_name->setToolTip(structure.name);
    update();
}

void StructureListRow::setCurrent(bool current)
{
    if (m_current == current)
        return;
    m_current = current;
    update();
}

void StructureListRow::setRenaming(bool renaming)
{
    if (m_renaming == renaming)
        return;
    // Both flags are set before the visibility changes, because hiding the field can take its
    // focus away and run the focusLost handler in the middle of this method.
    m_renaming = renaming;
    m_reported = false;
    m_name->setVisible(!renaming);
    m_field->setVisible(renaming);
    if (renaming) {
        // The stored name every time, so text typed in an earlier rename never comes back.
        m_field->edit->setText(m_structure.name);
        QPointer<TolvaLineEdit> edit = m_field->edit;
        // By the time this runs the rename may be over or the field gone, hence the two checks.
        // With the row as context, the call is dropped if the row is destroyed first.
        QTimer::singleShot(0, this, [edit] {
            if (edit && edit->isVisible())
                edit->setFocus(Qt::OtherFocusReason);
        });
    }
    layoutParts();
}

void StructureListRow::setDragging(bool dragging)
{
    if (m_dragging == dragging)
        return;
    m_dragging = dragging;
    update();
    // The shadow lies outside the row: the list draws it.
    if (parentWidget())
        parentWidget()->update();
}

void StructureListRow::report(const std::optional<QString>& text)
{
    if (m_reported)
        return;
    // Set before the callback, since the callback may end the rename or move the focus and so come
    // back into report().
    m_reported = true;
    if (onRenamed)
        onRenamed(text);
}

bool StructureListRow::dark() const
{
    return ColorScheme::isDark(this);
}

RGB StructureListRow::tint(const Structure& structure, bool dark)
{
    if (const std::optional<RGB> rgb = structure.rgb())
        return *rgb;
    return dark ? Theme::darkScale()[2] : Theme::gray()[5];
}

// The order of the tests decides: a current row keeps its 12 % tint when hovered or dragged, and a
// dragged row that is not current shows the plain surface even under the pointer.
RGB StructureListRow::fill(bool current, bool hover, bool dragging, const RGB& tint, const RGB& surface)
{
    if (current)
        return tint.mixed(0.12, surface);
    if (hover && !dragging)
        return tint.mixed(0.08, surface);
    return surface;
}

// Moving on to a child such as the pencil sends the row no leave event, so the hover fill holds
// across the whole row.
void StructureListRow::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void StructureListRow::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

void StructureListRow::changeEvent(QEvent* event)
{
    // Colours are looked up on each paint, so a repaint is enough to take on a new palette.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

bool StructureListRow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride before the key press. Accepting it claims Escape for the field, so
    // the key arrives as a KeyPress instead of triggering a shortcut elsewhere in the window. Only
    // the KeyPress reports, so one Escape ends the rename once.
    if (watched == m_field->edit && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                // Escape keeps the stored name: the field shows it again and nothing is saved.
                m_field->edit->setText(m_structure.name);
                report(std::nullopt);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StructureListRow::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

// Places the grip and dot from the left, the trash and pencil from the right, and gives the name
// what remains. At a width of 268 the name starts at 2 + 18 + 6 + 8 + 6 = 40, the trash at 240 and
// the pencil at 210, which leaves 210 - 6 - 40 = 164. At 104 or less the name's width is 0 rather
// than negative.
void StructureListRow::layoutParts()
{
    const double h = height();
    double x = 2;
    m_grip->move(int(x), int((h - structureGripHeight) / 2));
    x += structureGripWidth + structureRowSpacing;
    x += structureDotSide + structureRowSpacing;
    const double right = width() - 4;
    const double trashX = right - StructureRowIcon::side;
    const double pencilX = trashX - structureRowSpacing - StructureRowIcon::side;
    const double nameWidth = std::max(0.0, pencilX - structureRowSpacing - x);
    m_pencil->move(int(pencilX), int((h - StructureRowIcon::side) / 2));
    m_trash->move(int(trashX), int((h - StructureRowIcon::side) / 2));
    const int nameHeight = QFontMetrics(m_name->font()).height() + 12;
    m_name->setGeometry(int(x), int((h - nameHeight) / 2), int(nameWidth), nameHeight);
    // Same left edge and width as the name button, since only one of the two is visible at a time.
    m_field->setGeometry(int(x), int((h - 24) / 2), int(nameWidth), 24);
}

void StructureListRow::paintEvent(QPaintEvent*)
{
    const bool isDark = dark();
    const RGB surface = Theme::surface(isDark);
    const RGB colour = tint(m_structure, isDark);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toColor(fill(m_current, m_hover, m_dragging, colour, surface)));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    // The dot is painted, not a child widget, so this sum has to agree with the space
    // layoutParts() leaves for it: 2 + 18 + 6 = 26.
    const double dotX = 2 + structureGripWidth + structureRowSpacing;
    painter.setBrush(toColor(colour));
    painter.drawEllipse(QRectF(dotX, (height() - structureDotSide) / 2, structureDotSide, structureDotSide));
}
