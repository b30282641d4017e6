/*
 * Treats one string, m_text, as the source for everything on show: typing, a pick, the cross and
 * the caller's setText() change it, and refresh() then derives the named resource, the rows, the
 * dot, the cross and the drop-down from it. The text part passes its keys and focus changes to the
 * field, while the list keeps no rows of its own and reads matches, states and highlight back from
 * the field whenever it measures or paints. Availability arrives beside this through coroutines
 * that ask for one resource at a time and fill m_states. A change of span cancels them, empties
 * the states and begins a new reading after a pause. Where an action reports both, the new text
 * goes out before the commit.
 */
#include "app/panel/LocationField.h"

#include "app/panel/PlainIconButton.h"
#include "app/when/DropAnchor.h"
#include "app/when/WhenLook.h"
#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditSpan.h"
#include "ui/controls/TextLines.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Replaces spaces on screen only. keptTogether() puts it in and locationPlain() takes it out of
// what the caller hands in and what is read back from the editor.
constexpr QChar locationNoBreak(0x00A0);
constexpr int locationDot = 8;
constexpr int locationSpacing = 6;

QColor locationDotColor(const Resource& resource)
{
    return toColor(resource.rgb().value_or(Theme::structureDefault()));
}

QString locationPlain(QString text)
{
    text.replace(locationNoBreak, u' ');
    return text;
}

} // namespace

// ---- The text part ----

LocationEdit::LocationEdit(LocationField* field)
    : QPlainTextEdit(field)
    , m_field(field)
{
    setObjectName(u"location"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    // Plain: the card shows through.
    viewport()->setAutoFillBackground(false);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &LocationEdit::fit);
    // An empty document has sent no textChanged yet, so the first height is set by hand.
    fit();
}

// With a line spacing of 16 and no contents margins, two lines give 2 * 16 + 2 * 2 = 36. The sum
// is rounded up so a fraction of a pixel never cuts the last line.
int LocationEdit::fittedHeight() const
{
    const int lines = textlines::count(*document(), 1, maxLines);
    const QMargins margins = contentsMargins();
    return int(std::ceil(
        lines * fontMetrics().lineSpacing() + 2 * document()->documentMargin() + margins.top() + margins.bottom()));
}

QSize LocationEdit::sizeHint() const
{
    return { 120, fittedHeight() };
}

void LocationEdit::fit()
{
    const int height = fittedHeight();
    // setFixedHeight() can lead back here through resizeEvent(), so nothing is set once both
    // values agree. The minimum is compared too, because a layout may have given the right height
    // without it being fixed.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void LocationEdit::resizeEvent(QResizeEvent* event)
{
    // A new width wraps the text anew and may change the number of lines, so the height is fitted
    // after the base class has taken the new size.
    QPlainTextEdit::resizeEvent(event);
    fit();
}

void LocationEdit::keyPressEvent(QKeyEvent* event)
{
    // The field sees each key before the editor does. What it declines, such as Up without a
    // highlighted row, goes on to move the cursor as usual.
    if (m_field->handleKey(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LocationEdit::insertFromMimeData(const QMimeData* source)
{
    // A location is one paragraph: pasted line breaks become spaces.
    if (!source || !source->hasText())
        return;
    QString text = source->text();
    // The pair is replaced before its single characters, so "A\r\nB" becomes "A B" with one space
    // rather than two.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    text.replace(QChar::ParagraphSeparator, u' ');
    text.replace(QChar::LineSeparator, u' ');
    insertPlainText(text);
}

void LocationEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT focusGained();
}

void LocationEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // For other reasons focusLost is withheld, so the field still counts as focused although this
    // widget has lost the keyboard. LocationField::focused() and hasFocus() can therefore differ.
    if (EditSpan::endsEdit(event->reason()))
        Q_EMIT focusLost();
}

// ---- The drop-down ----

LocationList::LocationList(LocationField* field)
    : m_field(field)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A press in the list must not take the focus from the field.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events come only while a button is held, and hovering would highlight
    // nothing.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

// Seven matches with five resources need 26 * 7 + 9 + 2 * 4 = 199. Ten such matches would need 277
// and are held at 260, the rest being scrolled to. The divider counts only when both kinds of row
// are present.
int LocationList::heightFor(int count, int resources)
{
    const bool divider = resources > 0 && resources < count;
    return std::min(maxHeight, rowHeight * count + (divider ? dividerHeight : 0) + 2 * pad);
}

QSize LocationList::sizeHint() const
{
    return { listWidth, heightFor(int(m_field->matches().size()), m_field->resourceCount()) };
}

void LocationList::refill()
{
    const QSize size = sizeHint();
    // The base class method is named in full because the local variable hides size().
    if (QAbstractScrollArea::size() != size || minimumSize() != size)
        setFixedSize(size);
    // Needed even when the size stays the same: going from ten to eleven rows leaves the height at
    // its maximum, so no resize event would update the range.
    updateRange();
    viewport()->update();
}

// The same sum as heightFor() but without the cap, because the scroll range needs the full height.
// Twelve rows with five resources make 329, which leaves 69 to scroll in a viewport 260 high.
int LocationList::contentHeight() const
{
    const int count = int(m_field->matches().size());
    const int resources = m_field->resourceCount();
    const bool divider = resources > 0 && resources < count;
    return rowHeight * count + (divider ? dividerHeight : 0) + 2 * pad;
}

void LocationList::updateRange()
{
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight);
}

void LocationList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

// Rows from the first place on are pushed down by the divider. With five resources among seven
// matches, row 4 starts at 4 + 4 * 26 = 108 and row 5 at 4 + 5 * 26 + 9 = 143. Must stay in step
// with contentHeight() and heightFor().
int LocationList::contentTop(int index) const
{
    const int count = int(m_field->matches().size());
    const int resources = m_field->resourceCount();
    const bool divider = resources > 0 && resources < count;
    return pad + index * rowHeight + (divider && index >= resources ? dividerHeight : 0);
}

QRect LocationList::rowRect(int index) const
{
    return { 0, contentTop(index) - verticalScrollBar()->value(), viewport()->width(), rowHeight };
}

// Goes through rowRect(), so scrolling is already accounted for. The padding and the divider's gap
// belong to no row and give none.
std::optional<int> LocationList::rowAt(const QPoint& point) const
{
    const int count = int(m_field->matches().size());
    for (int i = 0; i < count; ++i)
        if (rowRect(i).contains(point))
            return i;
    return std::nullopt;
}

void LocationList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<LocationField::Match>& matches = m_field->matches();
    const int resources = m_field->resourceCount();
    const bool dark = ColorScheme::isDark(this);
    const QColor primary = WhenLook::primary(this);
    const QColor secondary = WhenLook::secondary(this);
    QFont text = font();
    text.setPixelSize(13);
    const QFontMetrics metrics(text);
    QFont tagFont = font();
    tagFont.setPixelSize(10);
    tagFont.setWeight(QFont::DemiBold);
    const QFontMetrics tagMetrics(tagFont);
    const WorkspaceStore* store = m_field->model() ? &m_field->model()->workspaces() : nullptr;
    for (int i = 0; i < matches.size(); ++i) {
        const QRect row = rowRect(i);
        // The first place row is painted even when it lies outside the exposed area, because it
        // also draws the divider, which sits above its own rectangle.
        if (!row.intersects(event->rect()) && !(i == resources && i > 0))
            continue;
        if (i == resources && i > 0) {
            // The middle of the gap: with a height of 9 this is 5 pixels above the row. The half
            // pixel added below centres the one-pixel pen on a pixel row, so the line stays sharp.
            const int y = row.top() - dividerHeight / 2 - 1;
            painter.setPen(QPen(WhenLook::primary(this, 0.12), 1));
            painter.drawLine(QPointF(8, y + 0.5), QPointF(row.width() - 8, y + 0.5));
        }
        if (m_field->highlighted() == i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(WhenLook::primary(this, 0.1));
            painter.drawRoundedRect(QRectF(row).adjusted(4, 0, -4, 0), 5, 5);
        }
        const QRect inner = row.adjusted(10, 0, -10, 0);
        int x = inner.left();
        const int mid = inner.center().y();
        if (const auto* resource = std::get_if<Resource>(&matches[i])) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(locationDotColor(*resource));
            painter.drawEllipse(QRectF(x, mid - locationDot / 2.0, locationDot, locationDot));
            x += locationDot + locationSpacing;
            // QRect::right() is the last pixel inside, hence the 1 to get the edge itself.
            int right = inner.right() + 1;
            // The tag keeps its whole size; the names give way.
            const auto state = m_field->states().constFind(resource->id);
            // No entry means the availability is not known, either not read yet or failed. The row
            // then has no tag and the names get the full width.
            if (state != m_field->states().cend()) {
                const QString label = LocationField::stateText(*state);
                const QColor ink = LocationField::stateColor(*state, dark);
                const int tagWidth = tagMetrics.horizontalAdvance(label) + 12;
                const QRectF tag(right - tagWidth, mid - 8, tagWidth, 16);
                // The colour that really lies behind the word, needed to choose a readable ink. An
                // outlined tag shows the card itself; a filled one shows the card with 14 percent
                // of the ink over it.
                QColor under = TolvaPalette(dark).card();
                if (*state == LocationField::ResourceState::partly) {
                    QColor edge = ink;
                    edge.setAlphaF(0.7);
                    painter.setPen(QPen(edge, 1));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRoundedRect(tag.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
                } else {
                    QColor fill = ink;
                    fill.setAlphaF(0.14);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(fill);
                    painter.drawRoundedRect(tag, 8, 8);
                    under = TextInk::over(under, fill);
                }
                painter.setFont(tagFont);
                // The state's word in the shade of its colour that reads on the tag.
                painter.setPen(readableOn(ink, under));
                painter.drawText(tag, Qt::AlignCenter, label);
                right = int(tag.left()) - 8;
            }
            painter.setFont(text);
            // In a row 300 wide the text starts at 24 and the edge is at 290. A tag 70 wide moves
            // the limit to 290 - 70 - 8 = 212, which leaves 188 for both names.
            const int room = std::max(0, right - x);
            const QString name = metrics.elidedText(resource->name, Qt::ElideRight, room);
            painter.setPen(primary);
            painter.drawText(QRect(x, row.top(), room, row.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
            const int nameWidth = metrics.horizontalAdvance(name) + locationSpacing;
            const std::optional<Workspace> workspace = store ? store->workspace(resource->workspaceId) : std::nullopt;
            // The workspace name gets only what the resource name leaves over, and is dropped when
            // nothing remains.
            if (workspace && nameWidth < room) {
                painter.setPen(secondary);
                painter.drawText(QRect(x + nameWidth, row.top(), room - nameWidth, row.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(workspace->name, Qt::ElideRight, room - nameWidth));
            }
        } else {
            const auto& place = std::get<PlaceSuggestions::Place>(matches[i]);
            // Centred on x + 4, the middle of where a resource's dot would be, so place titles
            // line up with resource names.
            IconView::paint(painter, Icon::mapPin(), QRectF(x + 4 - 5.5, mid - 5.5, 11, 11), secondary);
            x += locationDot + locationSpacing;
            painter.setFont(text);
            const int room = std::max(0, inner.right() + 1 - x);
            const QString title = metrics.elidedText(place.title, Qt::ElideRight, room);
            painter.setPen(primary);
            painter.drawText(QRect(x, row.top(), room, row.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
            const int titleWidth = metrics.horizontalAdvance(title) + locationSpacing;
            if (!place.subtitle.isEmpty() && titleWidth < room) {
                painter.setPen(secondary);
                painter.drawText(QRect(x + titleWidth, row.top(), room - titleWidth, row.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(place.subtitle, Qt::ElideRight, room - titleWidth));
            }
        }
    }
}

void LocationList::mouseMoveEvent(QMouseEvent* event)
{
    // Entering a row highlights it; leaving one changes nothing.
    if (const std::optional<int> row = rowAt(event->position().toPoint()); row && row != m_field->highlighted())
        m_field->setHighlighted(row);
}

void LocationList::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<int> row = rowAt(event->position().toPoint())) {
        // A copy, because pick() leads to refresh(), which clears the field's matches while the
        // picked one is still in use.
        const LocationField::Match match = m_field->matches().value(*row);
        m_field->pick(match);
    }
}

// ---- The field ----

LocationField::LocationField(
    CalendarModel& model, const QString& text, std::optional<Span> span, Edited edited, Commit commit, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_text(locationPlain(text))
    , m_span(std::move(span))
    , m_edited(std::move(edited))
    , m_commit(std::move(commit))
    , m_edit(new LocationEdit(this))
    , m_remove(new PlainIconButton(Icon::x(), 12, u"Remove location"_s, this))
    , m_dot(new QWidget(this))
    , m_anchor(new DropAnchor(this, DropAnchor::Edge::bottom))
    , m_list(new LocationList(this))
    , m_places(new PlaceSuggestions(this))
{
    setObjectName(u"locationField"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(locationSpacing);
    // This widget only reserves the room and paints nothing; the field's paintEvent() draws the
    // circle. Its height is one line of text plus the document margin of 2 above and below.
    m_dot->setFixedSize(locationDot, m_edit->fontMetrics().lineSpacing() + 4);
    m_dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dot->hide();
    row->addWidget(m_dot, 0, Qt::AlignTop);
    row->addWidget(m_edit, 1, Qt::AlignTop);
    row->addWidget(m_remove, 0, Qt::AlignTop);
    m_remove->setToolTip(u"Remove location"_s);
    m_remove->hide();
    m_anchor->setContent(m_list);
    m_anchor->setOutside([this] {
        // A press outside the card and the drop-down takes the focus away.
        if (m_edit->hasFocus())
            m_edit->clearFocus();
    });

    connect(m_edit, &QPlainTextEdit::textChanged, this, &LocationField::edited);
    connect(m_edit, &LocationEdit::focusGained, this, [this] { focusChanged(true); });
    connect(m_edit, &LocationEdit::focusLost, this, [this] { focusChanged(false); });
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        // The text is emptied before the commit, so the caller already holds the new text when it
        // learns that no resource is left.
        write(QString());
        if (m_commit)
            m_commit(std::nullopt);
    });
    connect(m_places, &PlaceSuggestions::changed, this, &LocationField::refresh);
    // A change to the workspaces can make the same text start or stop naming a resource, so
    // everything is derived again although the text did not change.
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::Workspaces))
            refresh();
    });
    showText();
    refresh();
}

LocationField::~LocationField()
{
    // A suspended reading holds its own reference to its Reading and can outlive the field, so it
    // has to be told to stop.
    cancelReadings();
}

bool LocationField::focused() const
{
    return m_hasFocus;
}

std::optional<Resource> LocationField::current() const
{
    return m_current;
}

// The pause after a change of span counts as reading too. A cancelled reading may still be waiting
// for its answer, so being alive is not enough.
bool LocationField::reading() const
{
    if (m_spanWaiting)
        return true;
    return std::any_of(m_readings.begin(), m_readings.end(), [](const std::weak_ptr<Reading>& weak) {
        const std::shared_ptr<Reading> live = weak.lock();
        return live && !live->cancelled;
    });
}

void LocationField::setText(const QString& text)
{
    const QString plain = locationPlain(text);
    // Returning here keeps the cursor and the highlight when a caller hands back the text it was
    // just told about.
    if (plain == m_text)
        return;
    m_text = plain;
    showText();
    m_highlighted.reset();
    m_places->search(focused() ? m_text : QString());
    refresh();
}

// The path for changes the field makes itself, by a pick or the cross. Unlike setText() it reports
// the text, and unlike edited() it has to put it into the editor.
void LocationField::write(const QString& text)
{
    const QString old = m_text;
    m_text = text;
    showText();
    m_highlighted.reset();
    m_places->search(focused() ? m_text : QString());
    if (m_edited && m_text != old)
        m_edited(m_text);
    refresh();
}

void LocationField::edited()
{
    // The change comes from showText(), not from the user. Its text may hold no-break spaces and
    // is already known.
    if (m_showing)
        return;
    const QString typed = locationPlain(m_edit->toPlainText());
    if (typed == m_text)
        return;
    m_text = typed;
    m_highlighted.reset();
    m_places->search(focused() ? m_text : QString());
    if (m_edited)
        m_edited(m_text);
    // Typing commits nothing, not even an emptied text: the place typed
    // next may be on its way (the commits are a pick, Return and the cross).
    refresh();
}

void LocationField::showText()
{
    // Unfocused, an address wraps only after its commas; focused, the text is as typed.
    const QString shown = focused() ? m_text : keptTogether(m_text);
    // (The plain text of a document has its no-break spaces made plain.)
    if (m_edit->document()->toRawText() == shown)
        return;
    // setPlainText() sends textChanged before it returns; the flag makes edited() ignore that.
    m_showing = true;
    m_edit->setPlainText(shown);
    m_edit->moveCursor(QTextCursor::End);
    m_showing = false;
}

void LocationField::focusChanged(bool focused)
{
    // Focus can be gained twice in a row, since the editor does not report losses that do not end
    // the edit.
    if (focused == m_hasFocus)
        return;
    // Set before the two calls below, which both ask focused().
    m_hasFocus = focused;
    showText();
    // The rows on show first: a reading asks for them before the others.
    refresh();
    if (focused) {
        // A reading already under way for this span asks for everything unknown.
        const bool live = std::any_of(m_readings.begin(), m_readings.end(), [this](const std::weak_ptr<Reading>& weak) {
            const std::shared_ptr<Reading> reading = weak.lock();
            return reading && !reading->cancelled && m_span && reading->span == *m_span;
        });
        if (!live)
            startReading(ServerScope::of(m_model));
    }
}

void LocationField::setHighlighted(std::optional<int> index)
{
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    m_list->viewport()->update();
    Q_EMIT shownChanged();
}

void LocationField::refresh()
{
    const WorkspaceStore* store = m_model ? &m_model->workspaces() : nullptr;
    // An exact match also suppresses the search below, so a text that names a resource offers no
    // rows at all.
    m_current = store ? store->resourceForLocation(m_text) : std::nullopt;
    m_matches.clear();
    m_resourceCount = 0;
    if (store && focused() && !m_current) {
        const QList<Resource> found = store->search(m_text);
        for (qsizetype i = 0; i < found.size() && i < shownResources; ++i)
            m_matches.append(found[i]);
        // Taken before the places are added, so it marks where they begin. The list relies on this
        // order to place its divider.
        m_resourceCount = int(m_matches.size());
        for (const PlaceSuggestions::Place& place : m_places->places())
            m_matches.append(place);
    }
    const bool hasResources = store && !store->resources().isEmpty();
    const QString placeholder = hasResources ? u"Location or resource"_s : u"Location"_s;
    if (m_edit->placeholderText() != placeholder) {
        m_edit->setPlaceholderText(placeholder);
        m_edit->setAccessibleName(placeholder);
    }
    m_dot->setVisible(m_current.has_value());
    m_dot->update();
    m_remove->setVisible(!m_text.isEmpty() && !focused());
    // The list takes its new size first, then the popover's layout is brought up to date with it,
    // and only then is the drop-down shown or hidden. Otherwise it could appear with the size of
    // the previous rows.
    m_list->refill();
    if (TolvaPopover* popover = m_anchor->popover(); popover && popover->content()->layout())
        popover->content()->layout()->activate();
    m_anchor->setShown(focused() && !m_matches.isEmpty());
    Q_EMIT shownChanged();
}

// For a change of states alone: the tags are painted anew while the rows, their number and the
// list's size stay as they are.
void LocationField::refreshShown()
{
    m_list->viewport()->update();
    Q_EMIT shownChanged();
}

void LocationField::pick(const Match& match)
{
    m_highlighted.reset();
    std::optional<Resource> picked;
    QString text;
    if (const auto* resource = std::get_if<Resource>(&match)) {
        picked = *resource;
        text = m_model ? m_model->workspaces().locationText(*resource) : resource->name;
    } else {
        text = PlaceSuggestions::text(std::get<PlaceSuggestions::Place>(match));
    }
    // The text is written first, so leaving the field already finds the picked text, and the
    // commit comes last, when text and rows have settled.
    write(text);
    m_edit->clearFocus();
    if (m_commit)
        m_commit(picked);
}

bool LocationField::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down: {
        if (m_matches.isEmpty())
            return false;
        // Down without a highlight starts at row 0, and at the last row it stays there: with seven
        // matches, row 6 gives min(7, 6) = 6.
        const int next = m_highlighted ? *m_highlighted + 1 : 0;
        setHighlighted(std::min(next, int(m_matches.size()) - 1));
        return true;
    }
    case Qt::Key_Up:
        if (!m_highlighted)
            return false;
        // Up from the first row clears the highlight, so Return no longer picks a row and the next
        // Up belongs to the text.
        setHighlighted(*m_highlighted == 0 ? std::nullopt : std::optional<int>(*m_highlighted - 1));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // refresh() can replace the rows and leave the highlight as it was, for instance when new
        // place suggestions arrive, so the index is checked again before use.
        if (m_highlighted && *m_highlighted >= 0 && *m_highlighted < m_matches.size()) {
            // A copy for the same reason as in the list's press: picking clears m_matches.
            const Match match = m_matches[*m_highlighted];
            pick(match);
        } else if (m_commit) {
            // Return without a highlighted row commits the resource the text names, or none, and
            // leaves the focus where it is.
            m_commit(m_current);
        }
        // Reported as used even when nothing was committed, which is what keeps a line break out
        // of the text.
        return true;
    default:
        return false;
    }
}

void LocationField::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_current || !m_dot->isVisible())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(locationDotColor(*m_current));
    // On the first line of the text.
    const QRect dot = m_dot->geometry();
    // With the editor at 0, no contents margins, a document margin of 2 and a line spacing of 16,
    // the middle is 2 + 8 = 10 and the dot spans 6 to 14.
    const double mid = m_edit->geometry().top() + m_edit->contentsMargins().top() + m_edit->document()->documentMargin()
        + m_edit->fontMetrics().lineSpacing() / 2.0;
    painter.drawEllipse(QRectF(dot.left(), mid - locationDot / 2.0, locationDot, locationDot));
}

void LocationField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_dot->setFixedSize(locationDot, m_edit->fontMetrics().lineSpacing() + 4);
}

// ---- Availability ----

void LocationField::setSpan(const std::optional<Span>& span)
{
    // An equal span keeps the states already read and starts no new request.
    if (span == m_span)
        return;
    m_span = span;
    // Whatever was read, or is being read, was judged against the old span.
    m_states.clear();
    cancelReadings();
    // Set at once, so reading() stays true from the change of span until the timer fires.
    m_spanWaiting = true;
    // The reading after the pause asks the server the span changed on. The
    // timer stays until the next change replaces it: a timer is not
    // destroyed from inside its own call.
    m_spanTimer = Clock::shared().schedule(spanPause, [this, begun = ServerScope::of(m_model)] {
        m_spanWaiting = false;
        startReading(begun);
    });
    refreshShown();
}

// Only raises a flag. A request on its way is still waited for by its coroutine, which then drops
// the answer and stops.
void LocationField::cancelReadings()
{
    for (const std::weak_ptr<Reading>& weak : m_readings)
        if (const std::shared_ptr<Reading> reading = weak.lock())
            reading->cancelled = true;
    m_readings.clear();
}

void LocationField::startReading(const ServerScope& begun)
{
    // A span that was removed goes through the pause as well and ends here, leaving every resource
    // without a tag.
    if (!m_span)
        return;
    // A reader that was set needs no server, so the scope is checked only without one.
    if (!m_reader && (begun.ended() || !begun.connection()))
        return;
    std::erase_if(m_readings, [](const std::weak_ptr<Reading>& weak) { return weak.expired(); });
    auto reading = std::make_shared<Reading>(Reading { *m_span, begun });
    // Only a weak reference is stored; the coroutine owns the reading, so an expired entry means
    // it has finished. It is registered first because the coroutine runs at once up to its first
    // wait.
    m_readings.push_back(reading);
    readStates(std::move(reading));
}

// Called afresh for each request, so rows that came on show during a reading move ahead of the
// rest. Ids in `asked` are passed over even without a state, otherwise a failed read would be
// repeated without end.
std::optional<QString> LocationField::nextToRead(const QSet<QString>& asked) const
{
    // The rows on show are tagged first.
    for (qsizetype i = 0; i < m_resourceCount && i < m_matches.size(); ++i) {
        const auto* resource = std::get_if<Resource>(&m_matches[i]);
        if (resource && !m_states.contains(resource->id) && !asked.contains(resource->id))
            return resource->id;
    }
    if (!m_model)
        return std::nullopt;
    for (const Resource& resource : m_model->workspaces().resources())
        if (!m_states.contains(resource.id) && !asked.contains(resource.id))
            return resource.id;
    return std::nullopt;
}

QCoro::Task<void> LocationField::readStates(std::shared_ptr<Reading> reading)
{
    // Kept in the coroutine's own frame, because after a wait the field may be gone. It has to be
    // checked before any member is touched.
    const std::weak_ptr<int> alive = m_alive;
    const std::pair<QString, QString> keys = dayKeys(reading->span);
    QSet<QString> asked;
    while (true) {
        if (alive.expired() || reading->cancelled)
            co_return;
        const std::optional<QString> id = nextToRead(asked);
        if (!id)
            co_return;
        asked.insert(*id);
        // A failed read leaves the place without a tag; the next reading asks again.
        std::optional<ResourceAvailability> answer;
        if (m_reader) {
            // A copy that lasts through the wait, even if setReader() replaces the member
            // meanwhile.
            const Reader reader = m_reader;
            QCoro::Task<std::optional<ResourceAvailability>> asking = orNone(reader(*id, keys.first, keys.second));
            answer = co_await std::move(asking);
        } else {
            // A scope that ended drops the reading, and an answer on its way.
            const ServerScope begun = reading->begun;
            if (begun.ended())
                co_return;
            QCoro::Task<std::optional<std::optional<ResourceAvailability>>> asking
                = orNone(begun->workspaces().readAvailability(begun, *id, keys.first, keys.second));
            // The outer optional is empty when the read failed, the inner one when it gave no
            // availability. Both end up as no answer.
            answer = (co_await std::move(asking)).value_or(std::nullopt);
        }
        if (alive.expired() || reading->cancelled)
            co_return;
        // Without a usable answer the loop goes on with the next resource, so one failure does not
        // end the reading.
        if (!answer || !m_span || *m_span != reading->span)
            continue;
        m_states.insert(*id, judge(*answer, reading->span));
        refreshShown();
    }
}

// ---- The rules ----

QString LocationField::keptTogether(const QString& text)
{
    // In "1 Main St, Big Town" the spaces inside "1 Main St" and "Big Town" become no-break, and
    // the one after the comma stays plain as the place to wrap. A part wider than the line can
    // still break anywhere, through the editor's wrap mode.
    QStringList parts = text.split(u", "_s);
    for (QString& part : parts)
        part.replace(u' ', locationNoBreak);
    return parts.join(u", "_s);
}

bool LocationField::covers(const QList<Span>& spans, const Span& span)
{
    // An empty or reversed span has nothing to cover, so judge() calls it available.
    if (!(span.start < span.end))
        return true;
    QList<Span> sorted = spans;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    // The cursor marks how far the span is covered so far. For 9 to 12 with free spans 9-10 and
    // 10-12 it moves from 9 to 10 to 12 and the span is covered. With 9-10 and 11-12 it stops at
    // 10, since the second starts after it.
    QDateTime cursor = span.start;
    for (const Span& one : sorted) {
        // The second test keeps a span nested in an earlier one from moving the cursor back.
        if (one.start <= cursor && one.end > cursor)
            cursor = one.end;
        if (cursor >= span.end)
            return true;
    }
    return cursor >= span.end;
}

bool LocationField::touches(const QList<Span>& spans, const Span& span)
{
    return std::any_of(
        spans.begin(), spans.end(), [&](const Span& one) { return one.start < span.end && one.end > span.start; });
}

LocationField::ResourceState LocationField::judge(const ResourceAvailability& availability, const Span& span)
{
    // The order matters, as each test relies on the ones before having failed. For an event from 9
    // to 11 within a window of 8 to 18, free time of 8-12 gives available, 8-10 gives partly and
    // 8-9 gives booked, because it only meets the event at its edge. Without a window over the
    // event the result is closed.
    if (covers(availability.free, span))
        return ResourceState::available;
    if (touches(availability.free, span))
        return ResourceState::partly;
    if (touches(availability.windows, span))
        return ResourceState::booked;
    return ResourceState::closed;
}

std::pair<QString, QString> LocationField::dayKeys(const Span& span)
{
    // The day is added in local time. An event within Monday gives the keys of Monday and Tuesday.
    // If the added day is not a valid date, the end's own day is used.
    const QDateTime after = span.end.toLocalTime().addDays(1);
    return { CalendarModel::dayKey(span.start), CalendarModel::dayKey(after.isValid() ? after : span.end) };
}

QString LocationField::stateText(ResourceState state)
{
    switch (state) {
    case ResourceState::available:
        return u"Available"_s;
    case ResourceState::partly:
        return u"Partly available"_s;
    case ResourceState::booked:
        return u"Booked"_s;
    case ResourceState::closed:
        break;
    }
    // Outside the switch so that every path returns a value, while the lack of a default lets the
    // compiler point out a state that is not handled.
    return u"Closed"_s;
}

QColor LocationField::stateColor(ResourceState state, bool dark)
{
    switch (state) {
    case ResourceState::available:
    // Shares the green of available; paintEvent() tells the two apart by drawing this one as an
    // outline and the other filled.
    case ResourceState::partly:
        return dark ? QColor(0x30, 0xd1, 0x58) : QColor(0x34, 0xc7, 0x59);
    case ResourceState::booked:
        return dark ? QColor(0xff, 0x9f, 0x0a) : QColor(0xff, 0x95, 0x00);
    case ResourceState::closed:
        break;
    }
    return dark ? QColor(0xeb, 0xeb, 0xf5, 153) : QColor(0x3c, 0x3c, 0x43, 153);
}
