/*
 * Wraps one content widget in a column of fixed width and carries the docked header's inset down
 * the widget tree. While floating, a layout request, a show or a polish measures the content; a
 * new height becomes the frame's own fixed height, is announced by the signal and queues a fit of
 * the inspector. While docked, the measuring and the card painting are skipped and the layout
 * hands the content the whole height.
 */
#include "app/panel/EditorFrame.h"

#include "app/panel/EventPanel.h"
#include "ui/controls/TolvaFloatingCard.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The dynamic property that carries the docked header's inset down the widget tree.
constexpr char insetProperty[] = "dockedHeaderInset";

} // namespace

EditorFrame::EditorFrame(QWidget* content, bool docked, bool tolva, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_docked(docked)
    , m_tolva(tolva)
{
    setObjectName(QStringLiteral("editorFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFixedWidth(int(Inspector::editorWidth));
    if (docked) {
        // All the height offered; the content lays itself out from the top.
        if (content)
            layout->addWidget(content, 1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        if (content)
            layout->addWidget(content, 0, Qt::AlignTop);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

double EditorFrame::dockedHeaderInset(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(insetProperty);
        if (value.isValid())
            return value.toDouble();
    }
    return 0;
}

void EditorFrame::setDockedHeaderInset(QWidget* widget, double inset)
{
    if (!widget)
        return;
    const QVariant before = widget->property(insetProperty);
    // The same value again stops here, so the descendants are not told twice. A first value of 0
    // is still stored: it then hides whatever an ancestor further up has set.
    if (before.isValid() && before.toDouble() == inset)
        return;
    // Setting a dynamic property sends the widget a DynamicPropertyChange; its
    // descendants that read the value are told the same way.
    widget->setProperty(insetProperty, inset);
    const QList<QWidget*> below = widget->findChildren<QWidget*>();
    for (QWidget* child : below) {
        QDynamicPropertyChangeEvent change(insetProperty);
        QCoreApplication::sendEvent(child, &change);
    }
}

double EditorFrame::contentHeight() const
{
    if (!m_content)
        return 0;
    const int w = int(Inspector::editorWidth);
    const int wanted = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : m_content->sizeHint().height();
    // The content's own limits win over its wish: a hint of 180 with a minimum height of 200
    // measures as 200.
    return std::clamp(wanted, m_content->minimumHeight(), m_content->maximumHeight());
}

QSize EditorFrame::sizeHint() const
{
    return { int(Inspector::editorWidth), int(contentHeight()) };
}

QSize EditorFrame::minimumSizeHint() const
{
    // With no least height, the docked column can be made shorter than its content.
    return m_docked ? QSize(int(Inspector::editorWidth), 0) : sizeHint();
}

void EditorFrame::measure()
{
    if (m_docked)
        return;
    const double height = contentHeight();
    // This ends the cycle: fixing the height below can bring another layout request, which
    // measures the same height and returns here. As m_height starts at 0, content without height
    // is not announced.
    if (height == m_height)
        return;
    m_height = height;
    setFixedHeight(int(height));
    Q_EMIT heightChanged(height);
    // After the current layout pass, never during it.
    QMetaObject::invokeMethod(
        &Inspector::shared(), [] { Inspector::shared().fit(); }, Qt::QueuedConnection);
}

bool EditorFrame::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::Polish:
        measure();
        break;
    default:
        break;
    }
    return handled;
}

void EditorFrame::paintEvent(QPaintEvent*)
{
    if (m_docked)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    std::optional<PaletteColour> fill;
    if (m_tolva)
        fill = PaletteColour(&TolvaPalette::ground);
    TolvaFloatingCardShape::paint(p, QRectF(rect()), ColorScheme::isDark(this), fill);
}
