/*
 * Turns typed text and clicked pills into proposals for a new tag list, and draws the list last
 * set. Typing, a remove mark and a suggestion click can each end in changed(), while m_tags itself
 * alters only in setTags(), which remakes the pills around one lasting text field. Suggestions are
 * filtered again after each edit and rebuild, and m_shown holds the last result so that unchanged
 * pills are left alone.
 */
#include "ui/settings/SETagsInput.h"

#include "base/BlankText.h"

#include "ui/controls/FlowLayout.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/settings/SEBox.h"
#include "ui/settings/SEPill.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// A suggestion pill that adds itself when clicked.
class SuggestionPill : public SEPill {
public:
    SuggestionPill(const QString& text, std::function<void()> pick)
        : SEPill(text, std::nullopt, false)
        , m_pick(std::move(pick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Accepting the press keeps it from passing to the parent and brings the matching release to
    // this pill.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_pick();
    }

private:
    std::function<void()> m_pick;
};

} // namespace

SETagsInput::SETagsInput(
    QStringList tags, const QString& placeholder, bool disabled, QStringList suggestions, QWidget* parent)
    : QWidget(parent)
    , m_tags(std::move(tags))
    , m_placeholder(placeholder)
    , m_disabled(disabled)
    , m_suggestions(std::move(suggestions))
    , m_flowHolder(new QWidget)
    , m_flow(new FlowLayout(4, m_flowHolder))
    , m_edit(new TolvaLineEdit)
    , m_suggestionHolder(new QWidget)
    , m_suggestionFlow(new FlowLayout(4, m_suggestionHolder))
{
    m_flow->setContentsMargins(0, 5, 0, 5);
    m_flowHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_box = new SEBox(m_flowHolder);
    m_edit->setMinimumWidth(60);
    m_edit->setMinimumHeight(20);
    m_edit->setEnabled(!disabled);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_box);
    column->addWidget(m_suggestionHolder);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (disabled) {
        auto* fade = new QGraphicsOpacityEffect(m_box);
        fade->setOpacity(0.6);
        m_box->setGraphicsEffect(fade);
    }

    // Has to happen before the first rebuild(): with no suggestions, rebuildSuggestions() finds
    // nothing changed and returns before it would hide the holder.
    m_suggestionHolder->hide();
    connect(m_edit, &QLineEdit::returnPressed, this, &SETagsInput::add);
    connect(m_edit, &TolvaLineEdit::focusLost, this, &SETagsInput::add);
    // A pasted "a, b" arrives as one change and adds both tags at once. add() clears the field
    // with its signals blocked, so this handler is not entered again from there.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.contains(u','))
            add();
        else
            rebuildSuggestions();
    });
    rebuild();
}

QStringList SETagsInput::added(const QStringList& tags, const QString& text)
{
    QStringList kept;
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) {
        const QString tag = trimmedBlanks(piece, Blanks::Unicode);
        // With the tag "x" present, "a, x,,b" gives "a" and "b". Case counts here, unlike in
        // matching(): "X" is kept beside "x".
        if (!tag.isEmpty() && !tags.contains(tag))
            kept.append(tag);
    }
    return kept;
}

QStringList SETagsInput::matching(const QStringList& tags, const QStringList& suggestions, const QString& text)
{
    const QString query = trimmedBlanks(text, Blanks::Unicode).toCaseFolded();
    QSet<QString> folded;
    for (const QString& tag : tags)
        folded.insert(tag.toCaseFolded());
    QStringList matches;
    for (const QString& suggestion : suggestions) {
        // With the tag "Home" and the text " WORK ", the suggestions "home", "Homework" and "Work"
        // leave "Homework" and "Work". Blank text matches every suggestion that is not yet a tag.
        const QString key = suggestion.toCaseFolded();
        if (!folded.contains(key) && (query.isEmpty() || key.contains(query)))
            matches.append(suggestion);
    }
    return matches;
}

void SETagsInput::setTags(const QStringList& tags)
{
    m_tags = tags;
    rebuild();
}

QStringList SETagsInput::shownSuggestions() const
{
    if (m_disabled)
        return {};
    return matching(m_tags, m_suggestions, m_edit->text());
}

void SETagsInput::pickSuggestion(const QString& suggestion)
{
    if (m_disabled)
        return;
    // Blocked until the method returns, so the clearing does not reach the textChanged handler;
    // the suggestions are therefore rebuilt by hand at the end.
    const QSignalBlocker quiet(m_edit);
    m_edit->clear();
    Q_EMIT changed(m_tags + QStringList { suggestion });
    rebuildSuggestions();
}

void SETagsInput::add()
{
    // Also ends the second call when Return has already emptied the field and the focus then
    // leaves.
    if (m_edit->text().isEmpty())
        return; // nothing typed: nothing to add or clear
    const QStringList kept = added(m_tags, m_edit->text());
    {
        const QSignalBlocker quiet(m_edit);
        m_edit->clear();
    }
    // Text made up of blanks or existing tags is cleared from the field but reports no change.
    if (!kept.isEmpty())
        Q_EMIT changed(m_tags + kept);
    rebuildSuggestions();
}

void SETagsInput::rebuild()
{
    // The text field stays; the pills before it are made again.
    m_flow->removeWidget(m_edit);
    // Later: the pill whose remove mark was clicked may be the one asking.
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        // Only pills are left at this point; a text field still in the flow would be deleted with
        // them.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const QString& tag : m_tags) {
        auto* pill = new SEPill(tag, std::nullopt, true, m_disabled);
        connect(pill, &SEPill::removed, this, [this, tag] {
            if (m_disabled)
                return;
            // Starts from the tags at the time of the click and drops every equal copy, so a tag
            // held twice goes entirely.
            QStringList rest = m_tags;
            rest.removeAll(tag);
            Q_EMIT changed(rest);
        });
        m_flow->addWidget(pill);
    }
    m_edit->setPlaceholderText(m_tags.isEmpty() ? m_placeholder : QString());
    m_flow->addWidget(m_edit);
    m_flowHolder->updateGeometry();
    rebuildSuggestions();
}

void SETagsInput::rebuildSuggestions()
{
    const QStringList shown = shownSuggestions();
    // Typing that leaves the matches as they were keeps the existing pills, without flicker or a
    // new layout.
    if (shown == m_shown && m_suggestionFlow->count() == shown.size())
        return;
    m_shown = shown;
    while (QLayoutItem* item = m_suggestionFlow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // A click on one of these pills can lead here through pickSuggestion(). Deleting it at
            // once would destroy the running callback and the string it passed by reference.
            widget->deleteLater();
        }
        delete item;
    }
    for (const QString& suggestion : shown)
        m_suggestionFlow->addWidget(new SuggestionPill(suggestion, [this, suggestion] { pickSuggestion(suggestion); }));
    m_suggestionHolder->setVisible(!shown.isEmpty());
    m_suggestionHolder->updateGeometry();
}
