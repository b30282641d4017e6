/*
 * Shows the model's notification feed as a column of fixed width: title, divider, empty text and
 * error lines are painted, while the rows and the button are child widgets. A model change runs
 * follow(), which matches the row widgets to the feed and then calls relayout() to stack the parts
 * and fix the height. Painting and the click on the error line use the texts and rectangles those
 * two steps left behind. Commands go to the feed and change nothing here directly; the next
 * follow() reads the result.
 */
#include "app/notifications/NotificationsList.h"

#include "ui/controls/ControlAccessibility.h"

#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/notifications/NotificationsSection.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kListHeaderHeight = 36;
constexpr int kListStackPadding = 4;
constexpr qreal kListErrorPadding = 8;

QFont listFont(qreal pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(int(pixels));
    font.setWeight(weight);
    return font;
}

// "Mark all read": text only, secondary while there is something to mark,
// tertiary and disabled otherwise.
class MarkAllReadButton : public QAbstractButton {
public:
    explicit MarkAllReadButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(u"Mark all read"_s);
        setObjectName(u"markAllRead"_s);
        setCursor(Qt::PointingHandCursor);
        // No layout sizes this button, so it takes its hint here, once the text that sizeHint()
        // measures is set.
        resize(sizeHint());
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(listFont(12));
        return { int(std::ceil(metrics.horizontalAdvance(text()))) + 2, int(std::ceil(metrics.height())) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const TolvaPalette palette = TolvaPalette::of(this);
        painter.setFont(listFont(12));
        painter.setPen(isEnabled() ? palette.listSecondary() : palette.placeholder());
        painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    }
};

// Splits a text into the lines it wraps to at the given width, so that the caller can count them
// for the height and paint them one by one. Trimming drops the space left at a break.
QStringList listWrapped(const QString& text, const QFont& font, qreal width)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width is what decides how many characters the line takes, so it must come
        // before textLength() is read.
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

NotificationsList::NotificationsList(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_markAll(new MarkAllReadButton(this))
    , m_scroll(new QScrollArea(this))
    , m_column(new QWidget)
{
    controlaccessibility::setRole(this, QAccessible::List);
    setAccessibleName(tr("Notifications"));
    setObjectName(u"notificationsList"_s);
    setFixedWidth(listWidth);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column was made without a parent; the scroll area takes ownership of it here.
    m_scroll->setWidget(m_column);
    // The column keeps the size that follow() gives it instead of being stretched to the viewport.
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    connect(m_markAll, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->notifications().markAllRead();
    });
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.intersects({ CalendarModel::Field::Notifications, CalendarModel::Field::Workspaces }))
            follow();
    });
    // The signal tells only of later changes, so the first fill is done by hand.
    follow();
}

QString NotificationsList::emptyText() const
{
    // isHidden() tells whether relayout() hid the rows, even while the list itself is off screen;
    // isVisible() would be false then in either case.
    return m_scroll->isHidden() ? m_empty : QString();
}

QString NotificationsList::errorText() const
{
    return m_error;
}

void NotificationsList::dismissError()
{
    // Clears the error in the feed only; m_error and its painted lines stay until the next
    // follow() reads the feed again.
    if (m_model)
        m_model->notifications().setError(std::nullopt);
}

void NotificationsList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_model)
        m_model->notifications().loadNotifiedBookings();
}

// Brings the rows in line with the feed: reuses or creates a row for each id, drops the rest,
// stacks them in feed order and sizes the column. Does nothing once the model is gone.
void NotificationsList::follow()
{
    if (!m_model)
        return;
    const NotificationFeed& feed = m_model->notifications();
    m_markAll->setEnabled(feed.unread() > 0);

    // Rows by id: kept across reloads, laid out again only when their content changed.
    const QDateTime now = Clock::shared().now();
    QHash<QString, NotificationRow*> kept;
    QList<NotificationRow*> order;
    const int rowWidth = listWidth - 2 * kListStackPadding;
    for (const AppNotification& n : feed.items()) {
        if (kept.contains(n.id))
            continue; // a second copy of an id shows once
        // Taking the row out of m_rows means that whatever is left there after the loop belongs to
        // notifications no longer in the feed.
        NotificationRow* row = m_rows.take(n.id);
        if (!row) {
            row = new NotificationRow(rowWidth, m_column);
            row->setObjectName(u"notificationRow-"_s + n.id);
            // The handlers ask the row for its content when they run rather than capturing this
            // notification, so a reused row acts on what it shows now.
            const QPointer<CalendarModel> model = m_model;
            row->open = [model, row] {
                if (model)
                    model->notifications().openNotification(row->content().notification);
            };
            row->answer = [model, row](NotificationAnswer answer) {
                if (model)
                    model->notifications().answerNotification(row->content().notification, answer);
            };
        }
        // Kept rows get their content too, as the booking, the answering state or the age may have
        // changed. One value of now serves all rows, so their ages are measured from the same
        // moment.
        row->setContent(NotificationRow::Content {
            n, m_model->notifications().notifiedBooking(n), feed.answering().contains(n.id), n.ago(now) });
        kept.insert(n.id, row);
        order.append(row);
    }
    // Deleted from the event loop, so a row is not destroyed while one of its own handlers may
    // still be running.
    for (NotificationRow* gone : std::as_const(m_rows))
        gone->deleteLater();
    m_rows = kept;

    // Rows that scroll leave room for the scroll bar; when laying them out
    // changes whether they scroll, they are laid out once more.
    qreal y = 0;
    // The first pass uses the width that fitted last time: 332 without a scroll bar, less the
    // bar's width with one. A second pass runs only if the outcome differs, and the fixed count
    // keeps the two widths from alternating forever.
    for (int pass = 0; pass < 2; ++pass) {
        const int width = rowWidth - (m_scrolls ? m_scroll->verticalScrollBar()->sizeHint().width() : 0);
        y = kListStackPadding;
        for (NotificationRow* row : std::as_const(order)) {
            row->setRowWidth(width);
            row->move(kListStackPadding, int(y));
            row->show();
            y += row->height();
        }
        // Rows 410 high in total end at 414 and need 418 with the lower padding, which fits in
        // 420; rows 414 high need 422 and scroll.
        const bool scrolls = y + kListStackPadding > maxRowsHeight;
        if (scrolls == m_scrolls)
            break;
        m_scrolls = scrolls;
    }
    m_column->resize(
        listWidth - (m_scrolls ? m_scroll->verticalScrollBar()->sizeHint().width() : 0), int(y + kListStackPadding));

    // Worked out even while rows show; emptyText() and painting use it only when the scroll area
    // is hidden.
    m_empty = feed.available() ? u"No notifications"_s : u"This server doesn’t send notifications yet."_s;
    m_error = feed.error().value_or(QString());
    relayout();
}

// Stacks header, rows or empty text, and error from the top down. With no rows and no error the
// height is 36 + 1 + 80 = 117. It reads m_model unchecked, so it must be called only after a check
// such as the one in follow().
void NotificationsList::relayout()
{
    const NotificationFeed& feed = m_model->notifications();
    int y = kListHeaderHeight + 1;
    const bool rows = !feed.items().isEmpty();
    m_scroll->setVisible(rows);
    if (rows) {
        const int height = std::min(m_column->height(), maxRowsHeight);
        m_scroll->setGeometry(0, y, listWidth, height);
        // Tests the same limit as follow(), so the bar can appear just when the rows have left
        // room for it.
        m_scroll->setVerticalScrollBarPolicy(
            m_column->height() > maxRowsHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        y += height;
    } else {
        m_emptyRect = QRectF(0, y, listWidth, 80);
        y += 80;
    }
    m_errorLines.clear();
    if (!m_error.isEmpty()) {
        const QFont font = listFont(11);
        m_errorLines = listWrapped(m_error, font, listWidth - 2 * kListErrorPadding);
        // Painting must use the same font size and padding as here. Three lines with a spacing of
        // 14 give 3 * 14 + 16 = 58.
        const qreal height = m_errorLines.size() * QFontMetricsF(font).lineSpacing() + 2 * kListErrorPadding;
        m_errorRect = QRectF(0, y, listWidth, height);
        y += int(std::ceil(height));
    } else {
        // An empty rectangle is not valid, so mouseReleaseEvent() finds no error line to dismiss.
        m_errorRect = QRectF();
    }
    m_markAll->move(listWidth - 12 - m_markAll->width(), (kListHeaderHeight - m_markAll->height()) / 2);
    setFixedHeight(y);
    // The nearest popover around the list is told after the height is fixed, so it can place
    // itself by the final size. Without one the loop simply runs out.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* popover = qobject_cast<TolvaPopover*>(up)) {
            popover->reposition();
            break;
        }
    }
    update();
}

void NotificationsList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TolvaPalette palette = TolvaPalette::of(this);
    const QFont title = listFont(13, QFont::DemiBold);
    painter.setFont(title);
    painter.setPen(palette.label());
    painter.drawText(
        QRectF(12, 0, listWidth - 24, kListHeaderHeight), Qt::AlignVCenter | Qt::AlignLeft, u"Notifications"_s);
    painter.fillRect(QRectF(0, kListHeaderHeight, listWidth, 1), palette.divider());
    if (m_scroll->isHidden()) {
        painter.setFont(listFont(12));
        painter.setPen(palette.listSecondary());
        painter.drawText(m_emptyRect, Qt::AlignCenter, m_empty);
    }
    if (!m_errorLines.isEmpty()) {
        const QFont font = listFont(11);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(dangerText(palette.dark()));
        // Drawing at a point places the text's baseline there, hence the ascent added to the top
        // of each line.
        for (int i = 0; i < m_errorLines.size(); ++i)
            painter.drawText(QPointF(kListErrorPadding,
                                 m_errorRect.top() + kListErrorPadding + i * metrics.lineSpacing() + metrics.ascent()),
                m_errorLines.at(i));
    }
}

void NotificationsList::mouseReleaseEvent(QMouseEvent* event)
{
    // The error line is painted, not a widget, so its clicks are found by position.
    if (m_errorRect.isValid() && m_errorRect.contains(event->position()))
        dismissError();
}
