/*
 * Scrolls a settings column and moves one Save button between a row inside the column and a row
 * under the scroll area. measure() records the content's height without the inline row; arrange()
 * passes it to place() with the dirty flag and the widget's full height, then applies the answer.
 * That full height also covers the pinned row, so showing the row does not alter the comparison
 * that chose it.
 */
#include "app/pages/SavedEditorScroll.h"

#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaButton.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SavedEditorScroll::SavePlace SavedEditorScroll::place(bool dirty, double H, double bare)
{
    if (!dirty)
        return SavePlace::none;
    // With content 500 high and the 40 of the row, a height of 540 still fits the button inline;
    // 539 pins it.
    return H < bare + saveRow ? SavePlace::pinned : SavePlace::inlined;
}

SavedEditorScroll::SavedEditorScroll(QWidget* card, QWidget* below, QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_column(new QWidget)
    , m_columnLayout(new QVBoxLayout(m_column))
    , m_inlineRow(new QWidget)
    , m_pinnedRow(new QWidget(this))
    , m_button(new TolvaButton(u"Save"_s, TolvaButtonKind::primary, false, true))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_scroll, 1);
    outer->addWidget(m_pinnedRow);
    auto* pinned = new QVBoxLayout(m_pinnedRow);
    pinned->setContentsMargins(16, 8, 16, 16);
    auto* inlined = new QVBoxLayout(m_inlineRow);
    inlined->setContentsMargins(0, 8, 0, 0);

    m_columnLayout->setContentsMargins(16, 0, 16, 20);
    m_columnLayout->setSpacing(0);
    if (card)
        m_columnLayout->addWidget(card);
    m_columnLayout->addWidget(m_inlineRow);
    if (below)
        m_columnLayout->addWidget(below);
    m_columnLayout->addStretch(1);
    // The settings fields inside pass every change on while they have focus.
    SettingsEditor::setSeLive(m_column, true);

    m_scroll->setWidget(m_column);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The page's ground shows through (setWidget turns the column's fill on).
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Layout requests for changed content go to the column, not to this widget, so a filter is
    // needed to see them.
    m_column->installEventFilter(this);
    connect(m_button, &TolvaButton::clicked, this, [this] {
        // Read at the click, so setSave() may come at any time; until then a click does nothing.
        if (m_save)
            m_save();
    });
    m_inlineRow->hide();
    m_pinnedRow->hide();
    m_button->hide();
    measure();
    arrange();
}

void SavedEditorScroll::setDirty(bool dirty)
{
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    arrange();
}

void SavedEditorScroll::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool SavedEditorScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_column && event->type() == QEvent::LayoutRequest) {
        measure();
        arrange();
    }
    return QWidget::eventFilter(watched, event);
}

void SavedEditorScroll::measure()
{
    // The content's height without the inline row, whether or not it shows.
    const int width = m_scroll->viewport()->width();
    // Content that wraps gets taller as the column narrows, so its height is asked for at the
    // viewport's width.
    int height = m_columnLayout->hasHeightForWidth() ? m_columnLayout->heightForWidth(width)
                                                     : m_columnLayout->sizeHint().height();
    // Asks about the row's own state within the column, which holds even while the page itself is
    // not on screen. A height of 540 with the row showing is recorded as 500.
    if (m_inlineRow->isVisibleTo(m_column))
        height -= int(saveRow);
    m_bare = height;
}

void SavedEditorScroll::arrange()
{
    const SavePlace place = SavedEditorScroll::place(m_dirty, height(), m_bare);
    // Nothing to do when place and button already agree. This also ends the round trip in which
    // showing or hiding a row sends the column another layout request, which calls arrange()
    // again.
    if (place == m_place && (place == SavePlace::none) == m_button->isHidden())
        return;
    m_place = place;
    QWidget* row = place == SavePlace::pinned ? m_pinnedRow : m_inlineRow;
    if (place != SavePlace::none && m_button->parentWidget() != row) {
        row->layout()->addWidget(m_button);
    }
    // Must follow the move above, since a widget is hidden when its parent changes.
    m_button->setVisible(place != SavePlace::none);
    m_inlineRow->setVisible(place == SavePlace::inlined);
    m_pinnedRow->setVisible(place == SavePlace::pinned);
}
