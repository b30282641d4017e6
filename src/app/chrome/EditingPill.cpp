#include "app/chrome/EditingPill.h"

#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

EditingPill::EditingPill(EditView view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString EditingPill::textFor(EditView view)
{
    switch (view) {
    case EditView::Structure:
        return u"Editing availability"_s;
    case EditView::Page:
        return u"Editing booking slots"_s;
    case EditView::Poll:
        return u"Editing poll"_s;
    }
    return {};
}

void EditingPill::setView(EditView view)
{
    if (view == m_view)
        return;
    m_view = view;
    updateGeometry();
    update();
}

QFont EditingPill::pillFont() const
{
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

QSize EditingPill::sizeHint() const
{
    const double text = QFontMetricsF(pillFont()).horizontalAdvance(textFor(m_view));
    return { int(std::ceil(std::max(minWidth, text + 32))), int(height) };
}

void EditingPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toColor(Theme::editingYellow()));
    const QRectF frame(rect());
    painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    painter.setPen(Qt::black);
    painter.setFont(pillFont());
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, textFor(m_view));
}
