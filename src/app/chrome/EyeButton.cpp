#include "app/chrome/EyeButton.h"

#include "app/chrome/ToolbarButton.h"
#include "model/core/CalendarModel.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

using namespace Qt::StringLiterals;

namespace {

ToolbarButtonLook eyeLook(const CalendarModel& model)
{
    ToolbarButtonLook look;
    look.icon = Icon::layers();
    look.tip = EyeButton::tipFor(model.overlay().overlayHeld());
    look.key = u"4"_s;
    look.width = 32;
    look.iconSize = 18;
    look.inverted = model.overlay().eyeOpen();
    look.shiftKey = true;
    return look;
}

} // namespace

EyeButton::EyeButton(CalendarModel& model, QWidget* parent)
    : ToolbarGroup(Qt::transparent, parent)
    , m_model(&model)
    , m_button(new ToolbarButton(model, eyeLook(model), [this] {
        if (m_model)
            m_model->navigation().pressEye();
    }))
{
    addWidget(m_button);
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes) { follow(true); });
    follow(false);
}

QString EyeButton::tipFor(bool overlayHeld)
{
    return overlayHeld ? u"Hide availability layer"_s : u"Show availability layer"_s;
}

void EyeButton::follow(bool animated)
{
    if (!m_model)
        return;
    const ToolbarButtonLook look = eyeLook(*m_model);
    if (!(look.tip == m_button->look().tip && look.inverted == m_button->look().inverted))
        m_button->setLook(look);
    const double to = look.inverted ? 1 : 0;
    const auto paint = [this] {
        QColor red = toColor(Theme::red());
        red.setAlphaF(float(m_red.value()));
        setTint(red);
    };
    if (m_red.target() == to && (m_red.isRunning() || m_red.value() == to))
        return;
    if (animated)
        m_red.animateTo(to, Animation::easeOut(0.15), paint);
    else
        m_red.jumpTo(to);
    paint();
}
