#include "ui/settings/SEMultiSelect.h"

#include "ui/controls/FlowLayout.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/settings/SEBox.h"
#include "ui/settings/SEPill.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SEMultiSelect::SEMultiSelect(
    QList<Option> options, QStringList selected, bool disabled, const QString& placeholder, QWidget* parent)
    : SEPopoverSelect(std::move(options), std::move(selected), disabled, std::nullopt, parent)
    , m_placeholder(placeholder)
    , m_flowHolder(new QWidget)
    , m_flow(new FlowLayout(4, m_flowHolder))
    , m_box(new SEBox(m_flowHolder))
{
    m_flow->setContentsMargins(0, 5, 0, 5);
    m_box->row()->setAlignment(m_flowHolder, Qt::AlignLeft | Qt::AlignVCenter);
    m_flowHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    showSelected();
    setDisabled(disabled);
}

QList<SEMultiSelect::Option> SEMultiSelect::chosen(const QList<Option>& options, const QStringList& selected)
{
    QList<Option> result;
    for (const Option& option : options)
        if (selected.contains(option.id))
            result.append(option);
    return result;
}

void SEMultiSelect::setDisabled(bool disabled)
{
    setDisabledState(disabled);
    for (SEPill* pill : m_flowHolder->findChildren<SEPill*>())
        pill->setDisabled(disabled);
}

void SEMultiSelect::showSelected()
{
    // Later: the pill whose remove mark was clicked may be the one asking.
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<Option> shown = chosen(options(), selected());
    for (const Option& option : shown) {
        auto* pill = new SEPill(option.label, option.color, true, isDisabled());
        connect(pill, &SEPill::removed, this, [this, id = option.id] {
            QStringList rest = selected();
            rest.removeAll(id);
            Q_EMIT changed(rest);
        });
        m_flow->addWidget(pill);
    }
    if (shown.isEmpty()) {
        // Its ink is read in the scheme it is drawn in (the field may be
        // made before it has a window).
        auto* prompt = new TolvaLabel(
            m_placeholder, SEBox::font(),
            [](const TolvaPalette& palette) {
                // A prompt, dimmed on purpose, no fainter than 2:1 on the box.
                QColor faint = toColor(palette.dark() ? Theme::inkDark() : Theme::ink());
                faint.setAlphaF(0.38f);
                return faint;
            },
            TolvaLabel::Lines::OneCut, m_flowHolder);
        prompt->setObjectName(QStringLiteral("placeholder"));
        TextInk::setDimmed(prompt, true);
        // The flow asks its whole width, and shortens it (cut off) where the box is narrower.
        prompt->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        prompt->setFixedHeight(SEPill::height);
        prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_flow->addWidget(prompt);
    }
    m_flowHolder->updateGeometry();
}
