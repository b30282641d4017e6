/*
 * Lays the book-ahead field over the values last shown and turns each saved change into override
 * calls for the "limits" group.
 */
#include "app/editor/PageUpTo.h"

#include "ui/fields/TolvaBookUpTo.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PageUpTo::PageUpTo(const pageedits::Shown& shown, Override override, QWidget* parent)
    : QWidget(parent)
    , m_shown(shown)
    , m_override(std::move(override))
    , m_field(new TolvaBookUpTo(pageedits::upToLimits(shown)))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_field);
    connect(m_field, &TolvaBookUpTo::saved, this, [this](const QString& key, const QJsonValue& value) {
        // The calls are worked out before the first runs: it redraws the pane.
        const QList<pageedits::UpToCall> calls = pageedits::upToCalls(key, value, m_shown);
        // Copied so that the loop reads only locals once a call has set off the redraw.
        const Override override = m_override;
        for (const pageedits::UpToCall& call : calls)
            if (override)
                override(u"limits"_s, call.key, call.value);
    });
}

void PageUpTo::setShown(const pageedits::Shown& shown)
{
    // Kept as well as shown, since the next save is worked out against it.
    m_shown = shown;
    m_field->setLimits(pageedits::upToLimits(shown));
}
