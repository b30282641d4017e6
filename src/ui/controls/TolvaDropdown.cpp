/*
 * Builds a drop-down face from a field box, a one-line label and a painted chevron, and wraps that
 * face in a button. Label and chevron take their colour from the box's ink(). They let mouse
 * events through, and inside TolvaDropdown the whole face does, so hover and clicks reach the
 * button. The button paints nothing itself; what shows is its face.
 */
#include "ui/controls/TolvaDropdown.h"

#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The chevron in the box's ink, at the variant's size.
class Chevron : public QWidget {
public:
    Chevron(double size, TolvaFieldBox* box)
        : m_size(size)
        , m_box(box)
    {
        setFixedSize(int(size), int(size));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (const std::optional<Icon> glyph = SystemSymbol::icon(u"chevron.down"))
            IconView::paint(painter, *glyph, QRectF(0, 0, m_size, m_size), m_box->ink());
    }

private:
    double m_size;
    // Not owned, and read at each paint, so the box has to outlive the chevron.
    TolvaFieldBox* m_box;
};

} // namespace

TolvaDropdownLabel::TolvaDropdownLabel(
    const QString& text, bool tall, std::optional<PaletteColour> fill, QWidget* parent)
    : QWidget(parent)
    , m_box(new TolvaFieldBox(nullptr, 10, tall ? 8 : 10, tall, fill))
{
    // The ink is passed as a function that asks the box, not as a colour fixed at construction;
    // the palette argument is not used.
    m_text = new TolvaLabel(
        text, m_box->font(), [box = m_box](const TolvaPalette&) { return box->ink(); }, TolvaLabel::Lines::OneCut);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The face asks for its whole choice and is cut only when it gets less:
    // a row that gives it what it asks shows the choice, not an empty box.
    QSizePolicy policy = m_text->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    m_text->setSizePolicy(policy);
    m_chevron = new Chevron(tall ? 12 : 10, m_box);
    m_box->row()->setSpacing(6);
    // The stretch gives the label the spare width, which keeps the chevron at the far end.
    m_box->row()->addWidget(m_text, 1);
    m_box->row()->addSpacing(4);
    m_box->row()->addWidget(m_chevron, 0, Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TolvaDropdownLabel::setText(const QString& text)
{
    m_text->setText(text);
}

QRectF TolvaDropdownLabel::chevronRect() const
{
    // The chevron sits inside the box, so its own position is not in this widget's coordinates and
    // has to be mapped.
    return QRectF(m_chevron->mapTo(this, QPoint(0, 0)), m_chevron->size());
}

TolvaDropdown::TolvaDropdown(const QString& text, bool tall, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_face(new TolvaDropdownLabel(text, tall))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The face fills the button with no margins; without this it would be the widget under the
    // pointer and get the mouse events first.
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face);
}

QSize TolvaDropdown::sizeHint() const
{
    return m_face->sizeHint();
}
