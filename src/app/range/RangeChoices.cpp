#include "app/range/RangeChoices.h"

#include "app/range/RangeCard.h"
#include "app/range/RangeCardShape.h"
#include "app/range/RangePanel.h"
#include "app/range/SlotsDropdown.h"
#include "model/core/CalendarModel.h"
#include "model/overlay/PeeksSection.h"
#include "model/range/RangePanelSection.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

/// The list whose frames the panel's frames hold: the last one to measure.
const RangeChoices* rangeChoicesFramesOwner = nullptr;

QString rangeChoicesSignature(const CalendarModel& model, const std::optional<RangeRows>& rows, bool offered)
{
    if (!rows)
        return {};
    // The picked ranges belong to it: two ranges may give the same texts.
    QString text = rows->within + u'|' + QString::number(offered);
    for (const Span& range : model.rangePanel().pickedSpans())
        text += u'|' + RangePanelSection::rangeKey(range);
    const auto add = [&text](const RangeRow& row) {
        text += u'\n' + row.id + u'\t' + row.title + u'\t' + QString::number(row.enabled) + u'\t'
            + (row.dot ? row.dot->hex() : QString()) + u'\t' + row.icon.value_or(QString());
    };
    add(rows->newEvent);
    if (rows->quickPoll)
        add(*rows->quickPoll);
    add(rows->copyMessage);
    for (const RangeRow& row : rows->slots)
        add(row);
    for (const RangeRow& row : rows->resources)
        add(row);
    return text;
}

// A title of the list: one line at its full width (never cut), 14 px, in
// the palette's field text.
TolvaLabel* rangeChoicesText(const QString& text, QWidget* parent)
{
    QFont font = parent ? parent->font() : QFont();
    font.setPixelSize(14);
    return new TolvaLabel(
        text, font, [](const TolvaPalette& palette) { return palette.fieldText(); }, TolvaLabel::Lines::OneWhole,
        parent);
}

} // namespace

// ---- Section ----

RangeSection::RangeSection(const QString& title, QWidget* trailing, QWidget* content, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(7);
    auto* titleLabel = rangeChoicesText(title, this);
    titleLabel->setObjectName(u"sectionTitle"_s);
    head->addWidget(titleLabel);
    if (trailing)
        head->addWidget(trailing, 1);
    else
        head->addStretch(1);
    outer->addLayout(head);
    outer->addSpacing(7);
    auto* rule = new QWidget(this);
    rule->setObjectName(u"rule"_s);
    rule->setFixedHeight(1);
    outer->addWidget(rule);
    outer->addSpacing(7);
    outer->addWidget(content);
}

void RangeSection::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    RangeCardShape::paintGround(p, QRectF(rect()), this, false);
    if (const QWidget* rule = findChild<QWidget*>(u"rule"_s, Qt::FindDirectChildrenOnly))
        p.fillRect(rule->geometry(), TolvaPalette::of(this).divider());
}

// ---- List ----

RangeChoices::RangeChoices(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
{
    setObjectName(u"rangeChoices"_s);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    setFixedWidth(int(RangePanel::width));

    model.observe(this, CalendarModel::Field::EditRanges, [this] {
        if (!m_model)
            return;
        m_model->rangePanel().setLit(std::nullopt);
        // A list that comes with the new ranges begins its search as it
        // appears; one that goes stops its own.
        const bool wasShown = m_shown;
        rebuild(false);
        if (wasShown && m_shown)
            startSearch();
    });
    // The search takes the scope it began in: on another server or account
    // the list shown searches there afresh.
    model.observe(this, CalendarModel::Field::Connection, [this] {
        if (m_shown)
            startSearch();
    });
    model.observe(this,
        { CalendarModel::Field::RangePanel, CalendarModel::Field::RawStructures, CalendarModel::Field::Workspaces,
            CalendarModel::Field::Connection, CalendarModel::Field::Edit, CalendarModel::Field::OverlayHeld },
        [this] { rebuild(false); });
    // A page's slots on show follow a new pick; a poll's preview is left.
    m_pick = model.rangePanel().rangeSlotsPick();
    model.observe(this, CalendarModel::Field::RangePanel, [this] {
        if (!m_model || m_model->rangePanel().rangeSlotsPick() == m_pick)
            return;
        m_pick = m_model->rangePanel().rangeSlotsPick();
        const std::optional<PeekPreview> preview = m_model->peeks().peekPreview();
        if (m_shown && preview && preview->kind == PeekPreview::Kind::Page)
            m_model->rangePanel().previewRangeSlots(true);
    });
    rebuild(true);
}

RangeChoices::~RangeChoices()
{
    stopSearch();
    if (m_shown)
        disappear();
    if (rangeChoicesFramesOwner == this)
        rangeChoicesFramesOwner = nullptr;
}

void RangeChoices::disappear()
{
    // Nothing the search still learns is for a later list.
    stopSearch();
    if (!m_model)
        return;
    m_model->rangePanel().previewRangeSlots(false);
    // A list deleted after another one came (the panel was made again)
    // leaves that one's frames.
    if (rangeChoicesFramesOwner == this)
        for (const QString& key : { u"card"_s, u"label"_s, u"box"_s })
            m_model->rangePanel().frames.remove(key);
}

void RangeChoices::setHidesNewEvent(bool hides)
{
    m_hidesNewEvent = hides;
    if (!m_newEvent)
        return;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_newEvent->graphicsEffect())) {
        effect->setOpacity(hides ? 0 : 1);
        // Shown, the card is painted as it is rather than through the
        // effect's picture of it, which its caret's blink did not always reach.
        effect->setEnabled(hides);
    }
}

void RangeChoices::forgetTyping()
{
    if (!m_model)
        return;
    m_model->rangePanel().setTyped({});
    m_model->rangePanel().newEventLit = false;
}

void RangeChoices::cover()
{
    m_covered = true;
    if (std::exchange(m_shown, false))
        disappear();
}

void RangeChoices::reappear()
{
    if (m_left)
        return;
    m_covered = false;
    // A list without rows is not shown: it forgets nothing.
    if (m_shown || !m_newEvent)
        return;
    m_shown = true;
    forgetTyping();
    startSearch();
    // It appears: its card's frames are the panel's again, as they stand now.
    recordFrames();
}

void RangeChoices::leave()
{
    m_left = true;
    m_covered = true;
    if (std::exchange(m_shown, false))
        disappear();
    stopSearch();
}

void RangeChoices::rebuild(bool force)
{
    if (!m_model)
        return;
    CalendarModel& model = *m_model;
    const std::optional<RangeRows> rows = model.rangePanel().rangeRows();
    const bool offered = !model.rangePanel().slotsByAvailability().isEmpty();
    const QString signature = rangeChoicesSignature(model, rows, offered);
    if (!force && signature == m_signature) {
        // Only the lit row may have changed.
        for (QWidget* child : findChildren<QWidget*>())
            child->update();
        return;
    }
    m_signature = signature;
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    m_newEvent = m_label = m_box = m_slotsSection = nullptr;
    if (!rows) {
        // The list is gone: the page's slots it showed on hover go with it,
        // and so do its frames in the panel; when it shows again, it starts
        // with nothing typed.
        if (std::exchange(m_shown, false))
            disappear();
        Q_EMIT resized();
        return;
    }
    // Rows that come under the draft's editor show when it goes.
    if (!m_shown && !m_covered) {
        m_shown = true;
        forgetTyping();
        startSearch();
    }

    // The new-event card: its title and a caret box.
    auto* inner = new QWidget;
    auto* innerRow = new QHBoxLayout(inner);
    innerRow->setContentsMargins(0, 0, 0, 0);
    innerRow->setSpacing(16);
    auto* title = rangeChoicesText(rows->newEvent.title, inner);
    title->setObjectName(u"newEventTitle"_s);
    innerRow->addWidget(title);
    auto* box = new CaretBox(inner);
    innerRow->addWidget(box, 1);
    auto* newEvent = new RangeCard(model, rows->newEvent, 14, true, inner, this);
    auto* opacity = new QGraphicsOpacityEffect(newEvent);
    opacity->setOpacity(m_hidesNewEvent ? 0 : 1);
    opacity->setEnabled(m_hidesNewEvent);
    newEvent->setGraphicsEffect(opacity);
    m_newEvent = newEvent;
    m_label = title;
    m_box = box;
    // The frames follow the card, its title and its box wherever the layout moves them.
    for (QWidget* framed : { m_newEvent, m_label, m_box })
        framed->installEventFilter(this);
    m_column->addWidget(newEvent);

    // The small cards, each as wide as its whole title. Where the face's
    // widths leave no room for the next card in the column's line, it starts
    // the next line.
    QList<RangeRow> small;
    if (rows->quickPoll)
        small.append(*rows->quickPoll);
    small.append(rows->copyMessage);
    QHBoxLayout* smallRow = nullptr;
    int used = 0;
    for (const RangeRow& row : small) {
        auto* content = new QWidget;
        auto* contentRow = new QHBoxLayout(content);
        contentRow->setContentsMargins(0, 0, 0, 0);
        contentRow->setSpacing(7);
        if (row.icon == u"checksFill"_s)
            contentRow->addWidget(new IconView(Icon::checksFill(), 14, content));
        auto* title = rangeChoicesText(row.title, content);
        contentRow->addWidget(title);
        auto* card = new RangeCard(model, row, 14, false, content, this);
        const int wide = card->sizeHint().width();
        if (!smallRow || used + 8 + wide > int(RangePanel::width)) {
            if (smallRow)
                smallRow->addStretch(1);
            smallRow = new QHBoxLayout;
            smallRow->setSpacing(8);
            m_column->addLayout(smallRow);
            used = -8;
        }
        smallRow->addWidget(card);
        used += 8 + wide;
    }
    if (smallRow)
        smallRow->addStretch(1);

    // From slots.
    if (offered) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* within = rangeChoicesText(rows->within, content);
        within->setObjectName(u"within"_s);
        QFont small = within->font();
        small.setPixelSize(12);
        small.setWeight(QFont::DemiBold);
        within->setFontStyle(small);
        const QColor grey(0x8a, 0x8a, 0x8a);
        within->setInk([grey](const TolvaPalette&) { return grey; });
        // The heading of the slot rows is dimmed on purpose.
        TextInk::setDimmed(within, grey);
        column->addWidget(within);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(3);
        for (const RangeRow& row : rows->slots)
            lines->addWidget(new RowLine(model, row, content));
        column->addLayout(lines);
        auto* section = new RangeSection(u"From slots"_s, new SlotsDropdown(model), content, this);
        section->setObjectName(u"fromSlots"_s);
        section->setAttribute(Qt::WA_Hover);
        section->installEventFilter(this);
        m_slotsSection = section;
        m_column->addWidget(section);
    }

    // Resources.
    if (!rows->resources.isEmpty()) {
        auto* content = new QWidget;
        auto* lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(3);
        for (const RangeRow& row : rows->resources)
            lines->addWidget(new RowLine(model, row, content));
        auto* section = new RangeSection(u"Resources"_s, nullptr, content, this);
        section->setObjectName(u"resources"_s);
        m_column->addWidget(section);
    }
    adjustSize();
    recordFrames();
    Q_EMIT resized();
}

bool RangeChoices::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && (watched == m_newEvent || watched == m_label || watched == m_box))
        recordFrames();
    if (watched == m_slotsSection && m_model) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
            m_model->rangePanel().previewRangeSlots(true);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
            m_model->rangePanel().previewRangeSlots(false);
    }
    return QWidget::eventFilter(watched, event);
}

void RangeChoices::paintEvent(QPaintEvent*)
{
    // Everything in the list takes the palette's field text colour of the scheme it draws in.
    const bool dark = ColorScheme::isDark(this);
    if (m_dark == dark)
        return;
    m_dark = dark;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, TolvaPalette(dark).fieldText());
    setPalette(colours);
}

void RangeChoices::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    recordFrames();
}

void RangeChoices::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Laid out only now, after rows that came while it was off the screen.
    recordFrames();
}

void RangeChoices::recordFrames()
{
    if (!m_model || !m_newEvent)
        return;
    // Measured in the panel's coordinates: the panel is this list's parent.
    QWidget* space = parentWidget() ? parentWidget() : this;
    m_frames.insert(u"card"_s, QRectF(m_newEvent->mapTo(space, QPoint(0, 0)), m_newEvent->size()));
    m_frames.insert(u"label"_s, QRectF(m_label->mapTo(space, QPoint(0, 0)), m_label->size()));
    m_frames.insert(u"box"_s, QRectF(m_box->mapTo(space, QPoint(0, 0)), m_box->size()));
    putFrames();
}

void RangeChoices::putFrames()
{
    // Only a list on screen speaks for the panel's frames: one covered by the
    // draft's editor, left by its panel or without rows writes none.
    if (!m_model || m_frames.isEmpty() || !m_shown)
        return;
    rangeChoicesFramesOwner = this;
    for (auto frame = m_frames.cbegin(); frame != m_frames.cend(); ++frame)
        m_model->rangePanel().frames.insert(frame.key(), frame.value());
}

void RangeChoices::startSearch()
{
    if (!m_model)
        return;
    // One task for as long as the list shows; each start replaces the run.
    if (!m_search)
        m_search = ModelTask();
    m_model->rangePanel().searchFreeResources(*m_search);
}

void RangeChoices::stopSearch()
{
    cancelTask(m_search);
}
