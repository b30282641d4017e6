#include "ui/style/TextFit.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetricsF>
#include <QLayout>
#include <QVariant>
#include <QWidget>
#include <QtMath>

namespace {

bool textFitWatching = false;

QList<TextFit::Finding>& textFitFindings()
{
    static QList<TextFit::Finding> findings;
    return findings;
}

QString textFitWhere(const QWidget* control)
{
    QString where = QString::fromLatin1(control->metaObject()->className());
    if (!control->objectName().isEmpty())
        where += u'#' + control->objectName();
    return where;
}

// Whether `widget` is an item of `layout` or of a layout nested in it.
bool textFitLaidOut(const QLayout* layout, const QWidget* widget)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && textFitLaidOut(item->layout(), widget))
            return true;
    }
    return false;
}

constexpr const char* textFitFloatingKey = "textFitFloating";

// Whether `sibling` lies over its parent's other children on purpose: a
// layer over the whole parent, a decoration that lets the pointer through,
// or what floats over the view (a popover, a toast, a panel).
bool textFitOverlay(const QWidget* parent, const QWidget* sibling)
{
    return sibling->geometry().contains(parent->rect()) || sibling->testAttribute(Qt::WA_TransparentForMouseEvents)
        || sibling->property(textFitFloatingKey).toBool();
}

// The ancestor whose edge cuts the text rectangle `own` (in `control`'s
// coordinates) short, if any. A scroll area's view shows a part of its
// content by design, and a text wholly outside an ancestor (scrolled or slid
// out of view) is not shown at all: neither counts as a cut.
const QWidget* textFitClippedBy(const QWidget* control, const QRect& own)
{
    QRect seen = own;
    for (const QWidget* child = control; child && !child->isWindow();) {
        const QWidget* parent = child->parentWidget();
        if (!parent || qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
            return nullptr;
        seen.translate(child->pos());
        const QRect kept = seen & parent->rect();
        if (kept.isEmpty())
            return nullptr;
        if (kept != seen)
            return parent;
        child = parent;
    }
    return nullptr;
}

} // namespace

QString TextFit::Finding::describe() const
{
    return where + u" \"" + text + u"\" " + how;
}

bool TextFit::watching()
{
    return textFitWatching;
}

void TextFit::setWatching(bool on)
{
    textFitWatching = on;
    if (!on)
        textFitFindings().clear();
}

void TextFit::report(const QWidget* control, const QString& text, const QString& how)
{
    if (!textFitWatching || !control)
        return;
    for (const Finding& known : std::as_const(textFitFindings()))
        if (known.control == control && known.text == text && known.how == how)
            return;
    textFitFindings().append({ control, textFitWhere(control), text, how });
}

bool TextFit::checkLine(const QWidget* control, const QString& text, const QFont& font, const QRectF& box)
{
    if (!textFitWatching || text.isEmpty() || !control->isVisible())
        return true;
    // Half a pixel of slack: text advances are fractional, boxes are not.
    const double needed = QFontMetricsF(font).horizontalAdvance(text);
    if (needed <= box.width() + 0.5)
        return true;
    report(control, text, QStringLiteral("cut (needs %1 px, has %2)").arg(qCeil(needed)).arg(qFloor(box.width())));
    return false;
}

bool TextFit::checkHeight(const QWidget* control, const QString& text, int needed, int height)
{
    if (!textFitWatching || text.isEmpty() || !control->isVisible() || needed <= height)
        return true;
    report(control, text, QStringLiteral("cut below (needs %1 px of height, has %2)").arg(needed).arg(height));
    return false;
}

bool TextFit::checkUncovered(const QWidget* control, const QString& text, const QRectF& box)
{
    if (!textFitWatching || text.isEmpty() || !control->isVisible())
        return true;
    const QRect own = box.toAlignedRect().adjusted(1, 1, -1, -1);
    if (own.isEmpty())
        return true;
    if (const QWidget* edge = textFitClippedBy(control, own)) {
        report(control, text, QStringLiteral("cut by the edge of ") + textFitWhere(edge));
        return false;
    }
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return true;
    const QRect inParent = own.translated(control->pos());
    // Siblings after this one in the stacking order draw over it: one that
    // its parent's layout squeezes into it, or one placed there by hand. A
    // layer over the whole parent (a backdrop, a veil), a see-through
    // decoration or a floating card is drawn over the text on purpose.
    const bool laidOut = textFitLaidOut(parent->layout(), control);
    const QObjectList& children = parent->children();
    bool above = false;
    for (const QObject* child : children) {
        if (child == control) {
            above = true;
            continue;
        }
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (!above || !sibling || !sibling->isVisible() || sibling->isWindow())
            continue;
        const bool siblingLaidOut = textFitLaidOut(parent->layout(), sibling);
        if (!(laidOut && siblingLaidOut) && textFitOverlay(parent, sibling))
            continue;
        if (sibling->geometry().intersects(inParent)) {
            report(control, text, QStringLiteral("overlapped by ") + textFitWhere(sibling));
            return false;
        }
    }
    return true;
}

void TextFit::setFloating(QWidget* widget)
{
    widget->setProperty(textFitFloatingKey, true);
}

QList<TextFit::Finding> TextFit::take()
{
    QList<Finding> findings;
    findings.swap(textFitFindings());
    return findings;
}
