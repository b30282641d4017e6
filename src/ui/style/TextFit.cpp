#include "ui/style/TextFit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLayout>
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
    const QWidget* parent = control->parentWidget();
    if (!textFitWatching || text.isEmpty() || !control->isVisible() || !parent)
        return true;
    const QRect own = box.translated(control->pos()).toAlignedRect().adjusted(1, 1, -1, -1);
    if (own.isEmpty())
        return true;
    // Only what the parent's layout places beside it: a layout that squeezes
    // its items lets them run into each other. Siblings after this one in the
    // stacking order draw over it.
    if (!textFitLaidOut(parent->layout(), control))
        return true;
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
        if (!textFitLaidOut(parent->layout(), sibling))
            continue;
        if (sibling->geometry().intersects(own)) {
            report(control, text, QStringLiteral("overlapped by ") + textFitWhere(sibling));
            return false;
        }
    }
    return true;
}

QList<TextFit::Finding> TextFit::take()
{
    QList<Finding> findings;
    findings.swap(textFitFindings());
    return findings;
}
