#include "ui/controls/EditorHeader.h"

#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaFont.h"

#include <QHBoxLayout>

EditorHeader::EditorHeader(const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_title(new TolvaLabel(
          title, TolvaFont::header1(), [](const TolvaPalette& p) { return p.header1(); }, TolvaLabel::Lines::OneCut))
    , m_trailing(trailing)
{
    setMinimumHeight(16);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(m_title, 1);
    // The title stretches over the free space; the row's 5 between it and the
    // trailing view keeps them more than the 4 apart.
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
}
