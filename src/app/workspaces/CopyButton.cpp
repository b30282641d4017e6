#include "app/workspaces/CopyButton.h"

#include "base/Clock.h"
#include "model/core/ModelHosts.h"

using namespace Qt::StringLiterals;

namespace workspaces {

CopyButton::CopyButton(const QString& text, QWidget* parent)
    : TolvaIconButton(u"doc.on.doc"_s, u"Copy"_s, parent)
    , m_text(text)
{
    setObjectName(u"copy"_s);
    connect(this, &QAbstractButton::clicked, this, &CopyButton::copy);
}

CopyButton::~CopyButton() = default;

void CopyButton::setText(const QString& text)
{
    m_text = text;
}

void CopyButton::copy()
{
    Pasteboard::copy(m_text);
    setCopied(true);
    // The resets that have run go now (never from inside their own call);
    // they run in the order of the presses, all being as long.
    m_resets.erase(m_resets.begin(), m_resets.begin() + m_ran);
    m_ran = 0;
    // The timers die with the button, so a reset never reaches a gone one.
    m_resets.push_back(Clock::shared().schedule(shownFor, [this] {
        ++m_ran;
        setCopied(false);
    }));
}

void CopyButton::setCopied(bool copied)
{
    m_copied = copied;
    setSystemName(copied ? u"checkmark"_s : u"doc.on.doc"_s);
}

} // namespace workspaces
