/*
 * Stacks a header over an empty column that callers fill with cards. The add button is made before
 * the header, which takes it as an argument and gets null when there is no add action.
 */
#include "app/sheets/LinkGroup.h"

#include "ui/controls/EditorHeader.h"
#include "ui/controls/TolvaIconButton.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LinkGroup::LinkGroup(const QString& label, std::function<void()> add, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
{
    if (add) {
        // The one group that adds anything is the polls' group.
        m_add = new TolvaIconButton(u"plus"_s, u"New poll"_s);
        // Called without a test, as an empty action never gets this far.
        connect(m_add, &QAbstractButton::clicked, this, [add = std::move(add)] { add(); });
    }
    m_header = new EditorHeader(label, m_add, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_header);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    layout->addLayout(m_content);
}
