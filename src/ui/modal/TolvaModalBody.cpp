/*
 * Stacks a hairline above a wrapped message label, as content for a modal card.
 */
#include "ui/modal/TolvaModalBody.h"

#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

class Rule : public QWidget {
public:
    Rule()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    // The colour is looked up at each paint, so a repaint picks up the current palette.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TolvaPalette::of(this).divider()); }
};

} // namespace

TolvaModalBody::TolvaModalBody(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(new TolvaLabel(
          text, TolvaFont::label(), [](const TolvaPalette& p) { return p.label(); }, TolvaLabel::Lines::Wrapped))
{
    // `TolvaModal` looks for the expand flag in this policy and then gives the body the full inner
    // width, even on a centred card.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);
    stack->addWidget(new Rule);
    stack->addWidget(m_text);
}
