#include "ui/controls/TolvaOptionsDropdown.h"

#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaFieldBox.h"

#include <QActionGroup>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The narrowest a face with a long text becomes.
constexpr int minimumFaceWidth = 120;

} // namespace

TolvaOptionsDropdown::TolvaOptionsDropdown(
    QList<Option> options, std::optional<QString> selected, bool disabled, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selected(std::move(selected))
    , m_disabled(disabled)
    , m_button(new TolvaDropdown(QString()))
    , m_fade(new QGraphicsOpacityEffect(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setGraphicsEffect(m_fade);
    connect(m_button, &TolvaDropdown::clicked, this, &TolvaOptionsDropdown::openMenu);
    refresh();
}

void TolvaOptionsDropdown::setOptions(const QList<Option>& options)
{
    if (options == m_options)
        return;
    m_options = options;
    refresh();
}

void TolvaOptionsDropdown::setSelected(const std::optional<QString>& selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    refresh();
}

void TolvaOptionsDropdown::setDisabled(bool disabled)
{
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    refresh();
}

QString TolvaOptionsDropdown::faceText() const
{
    for (const Option& option : m_options)
        if (m_selected && option.id == *m_selected)
            return option.label;
    return {};
}

void TolvaOptionsDropdown::refresh()
{
    m_button->face()->setText(faceText());
    m_button->setEnabled(!m_disabled);
    m_fade->setOpacity(m_disabled ? disabledOpacity : 1.0);
    // Full opacity needs no offscreen pass.
    m_fade->setEnabled(m_disabled);
    // The face asks its full width but takes less where the row has less,
    // ending its text with an ellipsis: a long name never pushes the page
    // it stands on past its edge.
    setMinimumWidth(std::min(sizeHint().width(), minimumFaceWidth));
    updateGeometry();
}

QSize TolvaOptionsDropdown::sizeHint() const
{
    // The face's text at full width, its 10 of space either side, and the
    // chevron with the 10 before it.
    const int text = int(std::ceil(QFontMetricsF(TolvaFieldBox::fontFor(false)).horizontalAdvance(faceText())));
    return { std::max(m_button->sizeHint().width(), text + 40), m_button->sizeHint().height() };
}

void TolvaOptionsDropdown::openMenu()
{
    if (m_disabled)
        return;
    if (m_menu)
        m_menu->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const Option& option : std::as_const(m_options)) {
        QAction* action = menu->addAction(option.label);
        action->setCheckable(true);
        action->setChecked(m_selected && *m_selected == option.id);
        action->setData(option.id);
        group->addAction(action);
    }
    connect(group, &QActionGroup::triggered, this, [this](QAction* action) {
        const QString id = action->data().toString();
        // Picking the checked option would switch it off: it reports nothing.
        if (m_selected && *m_selected == id)
            return;
        Q_EMIT chosen(id);
    });
    m_menu = menu;
    menu->popup(mapToGlobal(QPoint(0, height() + 2)));
}
