/*
 * Lists invite codes and runs one create or revoke at a time. The codes come from outside through
 * setCodes(), which rebuilds the rows; the class never edits its own list after a change. Instead,
 * a successful change calls the reload function, and the busy flag stays set until that has
 * finished. Both kinds of change share settle() for their outcome and freeAfterScope() for a
 * server left midway.
 */
#include "app/settings/InviteCodes.h"

#include "app/settings/ErrorLine.h"
#include "app/settings/SettingsChoices.h"
#include "model/accounts/ServerAdminSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Reload is taken by value, so it outlives the view if that is deleted during the wait. An empty
// function is skipped. Because done runs only while the view lives, the callback may use the view
// without a test of its own.
QCoro::Task<void> inviteCodesFinish(QPointer<InviteCodes> view, InviteCodes::Reload reload, std::function<void()> done)
{
    if (reload) {
        QCoro::Task<void> reloading = reload();
        co_await std::move(reloading);
    }
    if (view)
        done();
}

} // namespace

// m_rowsLayout is built on m_rows, so m_rows must stay declared before it in the class: members
// are initialised in declaration order.
InviteCodes::InviteCodes(
    CalendarModel& model, QList<InviteCode> codes, std::optional<QString> loadError, Reload reload, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_codes(std::move(codes))
    , m_loadError(std::move(loadError))
    , m_reload(std::move(reload))
    , m_rows(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rows))
    , m_new(new TolvaButton(u"New invite"_s, TolvaButtonKind::secondary, true))
    , m_errorLine(new ErrorLine)
{
    setObjectName(u"inviteCodes"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    layout->addWidget(m_rows);
    layout->addWidget(m_new, 0, Qt::AlignLeft);
    layout->addWidget(m_errorLine);
    connect(m_new, &TolvaButton::clicked, this, &InviteCodes::create);
    rebuild();
}

// Leaves m_busy and m_error alone, so an error from a create or revoke outlasts a new read, until
// the next change starts.
void InviteCodes::setCodes(const QList<InviteCode>& codes, const std::optional<QString>& loadError)
{
    m_codes = codes;
    m_loadError = loadError;
    rebuild();
}

// Uses the same filter as rebuild(), so this list matches the rows on screen in content and order.
QStringList InviteCodes::shownCodes() const
{
    QStringList shown;
    for (const InviteCode& code : settingschoices::listedCodes(m_codes))
        shown.append(code.code);
    return shown;
}

void InviteCodes::rebuild()
{
    // Old rows are detached at once, so that refresh() no longer finds their buttons, but deleted
    // later, in case one of those buttons is still delivering the click that led here.
    for (QWidget* row : m_rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    for (const InviteCode& invite : settingschoices::listedCodes(m_codes)) {
        auto* row = new QWidget(m_rows);
        row->setObjectName(u"invite:"_s + invite.code);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(7);
        auto* field = new QWidget;
        auto* inside = new QHBoxLayout(field);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->setSpacing(10);
        // The code can be selected and copied by hand too.
        auto* code = new QLabel(invite.code);
        code->setTextFormat(Qt::PlainText);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        code->setFont(mono);
        code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        code->setObjectName(u"code"_s);
        inside->addWidget(code);
        // Either the note or a stretch takes the spare width, which keeps the code at the left
        // edge.
        if (invite.note)
            inside->addWidget(
                new TolvaLabel(
                    *invite.note, TolvaFont::label(), [](const TolvaPalette& palette) { return palette.placeholder(); },
                    TolvaLabel::Lines::OneCut),
                1);
        else
            inside->addStretch(1);
        line->addWidget(new TolvaFieldBox(field), 1);
        auto* link = new TolvaIconButton(u"link"_s, u"Copy Invite Link"_s);
        auto* copy = new TolvaIconButton(u"doc.on.doc"_s, u"Copy Code"_s);
        auto* revokeButton = new TolvaIconButton(u"trash"_s, u"Revoke"_s);
        // refresh() finds the revoke buttons by this name, so the two must change together.
        revokeButton->setObjectName(u"revoke"_s);
        line->addWidget(link);
        line->addWidget(copy);
        line->addWidget(revokeButton);
        // The invite is captured by value, since setCodes() can replace the list while this row's
        // buttons still exist.
        connect(link, &TolvaIconButton::clicked, this, [this, invite] { copyLink(invite); });
        connect(copy, &TolvaIconButton::clicked, this, [this, text = invite.code] {
            if (m_model)
                m_model->copy(text, u"Copied "_s + text);
        });
        connect(revokeButton, &TolvaIconButton::clicked, this, [this, text = invite.code] { revoke(text); });
        m_rowsLayout->addWidget(row);
    }
    // New buttons start out enabled, so a rebuild during a change must apply the busy state again.
    refresh();
}

void InviteCodes::refresh()
{
    m_new->setEnabled(!m_busy);
    // Only creating and revoking are locked during a change; the two copy buttons stay usable.
    for (TolvaIconButton* button : m_rows->findChildren<TolvaIconButton*>(u"revoke"_s))
        button->setEnabled(!m_busy);
    // A failed create or revoke says more than the sheet's failed read.
    m_errorLine->setText(m_error ? m_error : m_loadError);
}

void InviteCodes::copyLink(const InviteCode& invite)
{
    if (!m_model || !m_model->connection())
        return;
    m_model->serverAdmin().copyInviteLink(m_model->scope(), invite);
}

void InviteCodes::create()
{
    if (!m_model || !m_model->connection() || m_busy)
        return;
    m_busy = true;
    m_error.reset();
    refresh();
    // The lambda captures nothing and takes its values as parameters. Captures would die with the
    // temporary lambda at the first wait, while parameters are kept in the coroutine's frame.
    [](QPointer<InviteCodes> self, ServerScope begun) -> QCoro::Task<void> {
        // The new code's link is copied on its server only.
        QCoro::Task<Tried<InviteCode>> making
            = tidiedOnEnd(begun->serverAdmin().createInviteCode(begun), [self] { InviteCodes::freeAfterScope(self); });
        const Tried<InviteCode> made = co_await std::move(making);
        if (self)
            self->settle(made ? std::nullopt : std::optional(made.failure()));
    }(this, m_model->scope());
}

// The code comes in by reference from a row's button and is copied into the coroutine, so it stays
// valid when that row is removed.
void InviteCodes::revoke(const QString& code)
{
    if (!m_model || !m_model->connection() || m_busy)
        return;
    m_busy = true;
    m_error.reset();
    refresh();
    [](QPointer<InviteCodes> self, ServerScope begun, QString code) -> QCoro::Task<void> {
        QCoro::Task<Tried<void>> revoking = tidiedOnEnd(
            begun->serverAdmin().revokeInviteCode(begun, code), [self] { InviteCodes::freeAfterScope(self); });
        const Tried<void> revoked = co_await std::move(revoking);
        if (self)
            self->settle(revoked ? std::nullopt : std::optional(revoked.failure()));
    }(this, m_model->scope(), code);
}

// Clears the busy flag without reading the codes again. It is static and takes a weak pointer
// because the view may be gone by then.
void InviteCodes::freeAfterScope(QPointer<InviteCodes> self)
{
    // The server was left while the change was out: the next one's codes may be changed.
    if (!self)
        return;
    self->m_busy = false;
    self->refresh();
}

// A failure unlocks the buttons at once and leaves the list as it is. A success keeps them locked
// until the reload ends, so no further change starts from rows that are out of date.
void InviteCodes::settle(const std::optional<QString>& failure)
{
    if (failure) {
        m_error = failure;
        m_busy = false;
        refresh();
        return;
    }
    QPointer<InviteCodes> self(this);
    inviteCodesFinish(self, m_reload, [self] {
        self->m_busy = false;
        self->refresh();
    });
}
