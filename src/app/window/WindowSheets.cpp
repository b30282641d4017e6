/*
 * Puts widgets over a host window as modal overlays and tracks them in one hash from key to
 * backdrop, content and back callable. Presenting under a key first dismisses what that key held,
 * then wires the backdrop's own signal and Escape to one lookup, and finally ties the sheet to its
 * scope. Dismissing drops the entry at once and lets the widget fade out afterwards, so the
 * queries, which read the hash alone, already report the key as down during the fade.
 */
#include "app/window/WindowSheets.h"

#include "ui/modal/TolvaModalBackdrop.h"
#include "ui/modal/TolvaModalMorph.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QShortcut>
#include <QVBoxLayout>

WindowSheets::WindowSheets(QWidget* host)
    : QObject(host)
    , m_host(host)
{
}

QWidget* WindowSheets::padded(QWidget* content, int width, int vertical)
{
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, vertical, 0, vertical);
    layout->setSpacing(0);
    layout->addWidget(content);
    if (width > 0)
        frame->setFixedWidth(width);
    return frame;
}

bool WindowSheets::present(const ServerScope& scope, const QString& key, QWidget* content, std::function<void()> back)
{
    if (!m_host || !content)
        return false;
    // No backdrop takes ownership of the content on this path, so it is deleted here.
    if (scope.ended()) {
        delete content;
        return false;
    }
    // Erases the old entry before the insert below; the old backdrop fades out on its own while
    // the new one is shown.
    dismiss(key);
    auto* morph = new TolvaModalMorph(content, 0);
    auto* backdrop = new TolvaModalBackdrop(morph, true, m_host);
    const auto goBack = [this, key] {
        const auto at = m_sheets.constFind(key);
        if (at != m_sheets.constEnd() && at->back)
            at->back();
    };
    connect(backdrop, &TolvaModalBackdrop::back, this, goBack);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), backdrop);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, goBack);
    m_sheets.insert(key, Sheet { backdrop, content, std::move(back) });
    backdrop->raise();
    backdrop->show();
    // Escape reaches the sheet whose backdrop holds the focus.
    backdrop->setFocusPolicy(Qt::StrongFocus);
    backdrop->setFocus(Qt::OtherFocusReason);
    const QPointer<WindowSheets> self = this;
    const QPointer<QWidget> shown = content;
    // The scope may end long after this sheet was replaced. Comparing the content pointer, not
    // just the key, keeps that from closing a newer sheet under the same key.
    scope.whenEnded([self, key, shown] {
        if (self && shown && self->content(key) == shown)
            self->dismiss(key);
    });
    return true;
}

void WindowSheets::dismiss(const QString& key)
{
    const auto at = m_sheets.find(key);
    if (at == m_sheets.end())
        return;
    // Copied out first, as erasing invalidates the iterator.
    QPointer<TolvaModalBackdrop> backdrop = at->backdrop;
    m_sheets.erase(at);
    if (!backdrop)
        return;
    backdrop->setPresented(false);
    // Gone once the closing fade is over; the backdrop lets clicks through meanwhile.
    FrameClock::shared().schedule(Motion::modalOutSeconds + 0.05, [backdrop] {
        if (backdrop)
            backdrop->deleteLater();
    });
}

bool WindowSheets::isUp(const QString& key) const
{
    return m_sheets.contains(key);
}

bool WindowSheets::anyUp() const
{
    return !m_sheets.isEmpty();
}

QWidget* WindowSheets::content(const QString& key) const
{
    const auto at = m_sheets.constFind(key);
    return at == m_sheets.constEnd() ? nullptr : at->content.data();
}

TolvaModalBackdrop* WindowSheets::backdrop(const QString& key) const
{
    const auto at = m_sheets.constFind(key);
    return at == m_sheets.constEnd() ? nullptr : at->backdrop.data();
}
