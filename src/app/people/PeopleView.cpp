// The sharing panel's views: header, rows, pills, popovers and questions.

#include "app/people/PeopleView.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/FlowLayout.h"

#include "app/pages/SettingsTab.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/navigation/NavigationSection.h"
#include "model/people/PeopleSection.h"
#include "model/people/PeopleStore.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/icons/IconView.h"
#include "ui/list/ListKit.h"
#include "ui/modal/TolvaModal.h"
#include "ui/settings/SEBox.h"
#include "ui/settings/SESection.h"
#include "ui/settings/SESegmented.h"
#include "ui/settings/SETagsInput.h"
#include "ui/settings/SEText.h"
#include "ui/settings/SETextField.h"
#include "ui/settings/SEToggle.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextFit.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QApplication>
#include <QCollator>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Text that does not parse as a colour comes out black, so a mistyped constant shows up as black
// ink or fill and not as an error. `alpha` goes on top of the parsed colour.
QColor peopleHex(const QString& hex, double alpha = 1)
{
    return toColor(RGB::fromHex(QStringView(hex)).value_or(RGB::black()), alpha);
}

// Asks by widget, not for the whole application. The callers that paint ask anew at each paint, so
// they need no stored flag when the scheme changes.
bool lightScheme(const QWidget* widget)
{
    return !ColorScheme::isDark(widget);
}

/// The pill row: the pills wrap onto as many lines as they take at the
/// panel's width, so none is cut at its edge; past three lines the row
/// scrolls, so that the list above keeps its room.
class PeoplePillScroll : public QScrollArea {
public:
    // With the spacing below this caps the height: three lines of pills have two gaps between
    // them, hence `mostLines - 1` in `fit()`. The same spacing is handed to the flow layout in
    // `PeopleView`; were the two to differ, the cap would cut through a line of pills.
    static constexpr int mostLines = 3;
    static constexpr int spacing = 5;

    explicit PeoplePillScroll(QWidget* parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidgetResizable(true);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
    }

    /// Takes the height the pills need at the row's width, three lines at the most.
    void fit()
    {
        // The constructor sets no widget, and a resize can arrive before one is there, so `fit()`
        // has to do without one.
        QWidget* pills = widget();
        if (!pills)
            return;
        const QMargins margins = pills->layout() ? pills->layout()->contentsMargins() : QMargins();
        // Worked through for the panel's pill row, whose layout has margins of 1 above and below:
        // three pill heights, plus 2 × 5 for the gaps, plus 2 for the margins, so 12 more than the
        // pills themselves.
        const int most = mostLines * Pill::fixedHeight + (mostLines - 1) * spacing + margins.top() + margins.bottom();
        // The height follows from the width, as a narrower row wraps onto more lines. A widget
        // whose layout cannot tell its height for a width answers with a negative number, and the
        // plain size hint stands in for it below.
        const int needed = pills->heightForWidth(viewport()->width());
        const int high = std::min(needed >= 0 ? needed : pills->sizeHint().height(), most);
        // `setFixedHeight` resizes the area, which leads back here through `resizeEvent`; without
        // this check each round would set the height again. The minimum is compared too, because a
        // layout may have given the right height by chance while it is not yet fixed.
        if (height() != high || minimumHeight() != high)
            setFixedHeight(high);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // A new width can change the number of lines, so the height is worked out again after the
        // base class has laid out the viewport, whose width `fit()` reads.
        fit();
    }
};

/// Draws `text` in `rect`, fading out at the trailing edge when it doesn't fit.
void drawFadingText(QPainter& painter, const QRectF& rect, const QString& text, const QColor& ink)
{
    // Measures with the font the painter holds, so callers set the font before they call.
    const QFontMetricsF metrics(painter.font());
    // As every list name: one that reaches into the last points of its room
    // fades out over them, even when it just fits.
    if (!FadeTruncated::fades(metrics.horizontalAdvance(text), rect.width())) {
        painter.setPen(ink);
        painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, text);
        return;
    }
    // The ink is full up to `FadeTruncated::fade` points before the right edge and clear at the
    // edge itself. Past its last stop a gradient goes on in that stop's colour, so nothing shows
    // beyond the rectangle.
    QLinearGradient fade(rect.right() - FadeTruncated::fade, 0, rect.right(), 0);
    QColor clear = ink;
    clear.setAlphaF(0);
    fade.setColorAt(0, ink);
    fade.setColorAt(1, clear);
    painter.save();
    // The clip holds the text to its room while the drawing rectangle is made 400 wider, so that
    // the text is laid out on one line past the edge and fades instead of being cut at a letter.
    // The clip set here replaces the caller's, which `restore()` brings back.
    painter.setClipRect(rect);
    painter.setPen(QPen(QBrush(fade), 1));
    painter.drawText(
        QRectF(rect.left(), rect.top(), rect.width() + 400, rect.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.restore();
}

// Starts from the application's font, so the family follows it, and sets the size in pixels, not
// points; fractions are rounded, 12.5 to 13. Code that measures and code that paints the same text
// must ask for the same size and weight, or the text will not fit the width set aside for it.
QFont systemFont(double size, QFont::Weight weight = QFont::Normal)
{
    QFont font = QApplication::font();
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    return font;
}

/// Opens `content`, a form of `scope`, in a popover hung from `anchor`; it is
/// deleted when it closes, and closes when the scope ends.
TolvaPopover* openPopover(const ServerScope& scope, QWidget* content, QWidget* anchor, TolvaPopover::Edge edge)
{
    // The function owns `content` from the call on, so it must delete it when there is nothing to
    // open. Callers that keep the result have to reckon with null.
    if (scope.ended()) {
        delete content;
        return nullptr;
    }
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the holder at the size its content asks for, so a form that grows while it is open, as
    // when a failure message appears, takes the popover's content with it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
    auto* popover = new TolvaPopover(holder, anchor, edge);
    QObject::connect(popover, &TolvaPopover::closed, popover, &QObject::deleteLater);
    popover->open();
    // The popover deletes itself on closing, often long before the scope ends. The callback stays
    // registered with the scope, so it holds a guarded pointer and does nothing once the popover
    // is gone.
    const QPointer<TolvaPopover> shown = popover;
    scope.whenEnded([shown] {
        if (shown)
            shown->dismiss();
    });
    return popover;
}

/// A question card for the panel: the title, no content, "Cancel" (Escape) and
/// one action, which runs only while `scope`, the one it is asked on, lasts.
QWidget* panelQuestion(const ServerScope& scope, const QString& title, const QString& action, TolvaButtonKind kind,
    std::function<void()> run)
{
    auto* cancel = new TolvaButton(u"Cancel"_s);
    auto* act = new TolvaButton(action, kind);
    auto* modal = new TolvaModal(title, std::nullopt, false, PeopleModal::width, nullptr, { cancel, act });
    QObject::connect(cancel, &QAbstractButton::clicked, [] { PeopleModal::shared().hide(); });
    // The card goes away in either case, but the action is dropped when the scope ended while the
    // question stood open. Both `scope` and `run` are copied into the handler, as the caller's
    // locals are gone by the time of the click.
    QObject::connect(act, &QAbstractButton::clicked, [scope, run] {
        PeopleModal::shared().hide();
        if (!scope.ended())
            run();
    });
    return modal;
}

/// Keeps the keyed widgets of a list: those still wanted are reused in the
/// new order, new ones made, the rest deleted.
template <typename Make>
void syncKeyed(
    QLayout* layout, QHash<QString, QPointer<QWidget>>& kept, const QStringList& keys, Make&& make, int at = 0)
{
    // Taking each wanted widget out of `kept` leaves the unwanted ones behind there. `make` gets
    // the old widget or null and has to hand back the old one if it got one: a widget taken out
    // and not returned is no longer tracked or deleted here. Keys must differ from each other,
    // since a second equal key would find nothing to reuse and replace the first one's entry.
    QHash<QString, QPointer<QWidget>> next;
    for (const QString& key : keys) {
        QPointer<QWidget> widget = kept.take(key);
        widget = make(key, widget.data());
        next.insert(key, widget);
    }
    // Deleted later and not at once, so that a row whose own click led to this sync is not
    // destroyed while its handler still runs. Until then it may still sit in the layout, behind
    // the widgets inserted below.
    for (const QPointer<QWidget>& gone : std::as_const(kept))
        if (gone)
            gone->deleteLater();
    // All wanted widgets leave the layout before any goes back, so the indexes below count from a
    // known state. With the keys a and b and a layout of a, an old row and a stretch: a is
    // removed, then a goes in at 0 and b at 1, which gives a, b, the old row, the stretch. A
    // trailing stretch thus stays last.
    for (const QString& key : keys)
        if (QWidget* widget = next.value(key))
            layout->removeWidget(widget);
    // A flow holds the keyed widgets alone, in order; a box may hold others around them.
    auto* box = qobject_cast<QBoxLayout*>(layout);
    int index = at;
    for (const QString& key : keys)
        if (QWidget* widget = next.value(key)) {
            if (box)
                box->insertWidget(index++, widget);
            else
                layout->addWidget(widget);
            // A child added to a parent that is already on screen stays hidden until it is shown.
            // This comes after the layout has taken the widget in, because a pill made without a
            // parent would otherwise open as a window of its own.
            widget->show();
        }
    // The caller's map becomes the record for the next sync, so the same map must be passed each
    // time for the same layout.
    kept = next;
}

// ---- Row button ----

/// The small rounded text button of request rows.
class RowButton : public QAbstractButton {
public:
    RowButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr)
        : QAbstractButton(parent)
    {
        setText(title);
        // Has the button repainted when the pointer enters or leaves, which `paintEvent` needs, as
        // it picks the ground's strength from `underMouse()`.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        connect(this, &QAbstractButton::clicked, this, [action] { action(); });
    }
    QSize sizeHint() const override
    {
        // Eight pixels of room on either side of the title. The font is the one `paintEvent` draws
        // with; change both together.
        const QFontMetrics metrics(systemFont(12, QFont::Medium));
        return { metrics.horizontalAdvance(text()) + 16, 22 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = TolvaPalette::of(this).header1();
        QColor ground = ink;
        ground.setAlphaF(underMouse() ? 0.14 : 0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        QColor text = ink;
        text.setAlphaF(0.8);
        painter.setPen(text);
        painter.setFont(systemFont(12, QFont::Medium));
        painter.drawText(rect(), Qt::AlignCenter, this->text());
    }
};

// ---- Person rows ----

/// What a person row shows and does, shared by the own row and the painted list.
struct PersonRowLook {
    // The one place that says where the pick box lies, used for drawing and for telling a press on
    // the box from one on the name. For a row starting at 0 and a font of 14 it runs from 6 to 28
    // over the full height; the box is drawn from 10 to 24 in its middle, so presses up to 4
    // pixels beside it still count, and the name starts at 36.
    static QRectF boxArea(const QRectF& row, int fontSize)
    {
        return { row.left() + 10 - 4, row.top(), fontSize + 8.0, row.height() };
    }

    // No person means the user's own row, which counts as available. For others it is asked for
    // the kind the panel shows now, so the answer changes with the switch. The cast is there
    // because `people()` is reached through a non-const model; only the kind is read.
    static bool available(const CalendarModel& model, const std::optional<Person>& person)
    {
        return !person || person->theyShare[const_cast<CalendarModel&>(model).people().kind()];
    }

    // Everything that can change, such as the kind, the picks and the scheme, is read from the
    // model or widget at this moment. A row therefore needs no more than an `update()` after a
    // change in the store. The painter is handed back as it came.
    static void paint(QPainter& painter, const QWidget* on, const QRectF& row, CalendarModel& model, qint64 id,
        const QString& name, const std::optional<Person>& person, bool hover, int fontSize)
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const bool light = lightScheme(on);
        const PeopleKind kind = model.people().kind();
        const RGB tint = peopleKind::rgb(kind, light);
        const bool picked = model.people().picked().contains(id);
        const QRectF ground = row.adjusted(2, 1, -2, -1);
        if (hover) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(light ? QColor(0, 0, 0, 10) : QColor(255, 255, 255, 15));
            painter.drawRoundedRect(ground, 10, 10);
        }
        if (picked) {
            // Dash lengths count in pen widths: with a pen of 2 the pattern gives dashes of 4 and
            // gaps of 3 pixels. The ring is inset by 1, half the pen, so its stroke stays within
            // the hover ground.
            QPen dash(toColor(tint, 0.5), 2);
            dash.setDashPattern({ 2.0, 1.5 });
            painter.setPen(dash);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(ground.adjusted(1, 1, -1, -1), 12, 12);
        }
        // Set after the hover ground and the ring, so these keep their full strength, and the box
        // and the name alone are dimmed for someone who does not share this kind.
        painter.setOpacity(available(model, person) ? 1.0 : 0.4);
        const QRectF area = boxArea(row, fontSize);
        const QRectF box(area.center().x() - fontSize / 2.0, area.center().y() - fontSize / 2.0, fontSize, fontSize);
        ListCheckbox::paint(painter, box, picked, tint, true, toColor(peopleKind::tick(kind, light)));
        painter.setFont(systemFont(fontSize));
        const double left = area.right() + 8;
        const QColor ink = TolvaPalette::of(on).header1();
        // Someone who does not share this kind is dimmed on purpose.
        std::optional<TextInk::Dim> dimmed;
        // Held in an optional outside the condition so that it lives until the name has been
        // drawn. Its colour is the ink at 0.4, the same strength the painter's opacity gives.
        if (!available(model, person))
            dimmed.emplace(QColor::fromRgbF(ink.redF(), ink.greenF(), ink.blueF(), 0.4f));
        drawFadingText(painter, QRectF(left, row.top(), row.right() - left - 8, row.height()), name, ink);
        painter.restore();
    }

    /// A press: the box adds or removes (when the person shares the kind), elsewhere Ctrl adds.
    static void press(CalendarModel& model, qint64 id, const std::optional<Person>& person, bool inBox,
        Qt::KeyboardModifiers modifiers)
    {
        // A press on the box of someone who does not share this kind ends here without a pick; it
        // does not fall through to the press on the name. Presses on the name are not checked for
        // availability: they go to the store, with Ctrl deciding the flag that the box sets to
        // true.
        if (inBox) {
            if (available(model, person))
                model.people().pickPerson(id, true);
            return;
        }
        model.people().pickPerson(id, modifiers.testFlag(Qt::ControlModifier));
    }

    static void askRemove(CalendarModel& model, qint64 id, const QString& name)
    {
        // The scope is taken when the question is asked, not when it is answered. The removal thus
        // goes to the server the user was looking at, and `panelQuestion` drops it if that scope
        // has ended by then.
        const ServerScope asked = model.scope();
        PeopleModal::shared().show(asked,
            panelQuestion(asked, u"Remove "_s + name + u"?"_s, u"Remove"_s, TolvaButtonKind::destructive,
                [asked, id] { asked->people().removePerson(id); }));
    }

    /// The right-click menu of a listed person; `settings` opens the share popover.
    static void menu(
        QWidget* on, CalendarModel& model, const Person& person, const QPoint& at, std::function<void()> settings)
    {
        // `popup()` below returns at once, so the actions run after this function has ended. That
        // is why they capture ids, names and a pointer to the model by value and no reference to
        // `person`, and why the menu deletes itself on closing.
        auto* menu = new QMenu(on);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(u"Sharing…"_s, on, [settings] { settings(); });
        const qint64 userId = person.userId;
        QList<PeopleGroup> groups;
        // Keeps the groups the person is not yet in. When none is left, the submenu is not made at
        // all, so it never opens empty.
        for (const PeopleGroup& group : model.people().groupsByName())
            if (std::none_of(group.members.cbegin(), group.members.cend(),
                    [&](const PeopleGroup::Member& member) { return member.userId == userId; }))
                groups.append(group);
        CalendarModel* target = &model;
        if (!groups.isEmpty()) {
            QMenu* add = menu->addMenu(u"Add to Group"_s);
            for (const PeopleGroup& group : std::as_const(groups)) {
                const QString groupId = group.id;
                add->addAction(
                    group.name, on, [target, groupId, userId] { target->people().addToGroup(groupId, userId); });
            }
        }
        menu->addSeparator();
        const QString name = person.displayName();
        menu->addAction(u"Remove…"_s, on, [target, userId, name] { askRemove(*target, userId, name); });
        menu->popup(at);
    }
};

/// The user's own row: a pick box and "Me"; no menu.
class PersonRow : public QWidget {
public:
    // For the own row `person` is empty, which `PersonRowLook::available` takes as available, so
    // the row is never dimmed. The model is held by reference and must outlive the row.
    PersonRow(CalendarModel& model, qint64 id, const QString& name, const std::optional<Person>& person, int height,
        int fontSize, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_model(model)
        , m_id(id)
        , m_fontSize(fontSize)
        , m_name(name)
        , m_person(person)
    {
        setObjectName(u"personRow"_s);
        setAccessibleName(name);
        setFixedHeight(height);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PersonRowLook::paint(painter, this, QRectF(rect()), m_model, m_id, m_name, m_person, underMouse(), m_fontSize);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Other buttons go to the base class, which ignores the press so that it can reach the
        // parent.
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        PersonRowLook::press(m_model, m_id, m_person,
            PersonRowLook::boxArea(QRectF(rect()), m_fontSize).contains(event->position()), event->modifiers());
    }

private:
    CalendarModel& m_model;
    qint64 m_id;
    int m_fontSize;
    QString m_name;
    std::optional<Person> m_person;
};

// ---- Search field ----

class PeopleSearchBox : public QWidget {
public:
    PeopleSearchBox(CalendarModel& model, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_model(model)
    {
        setFixedHeight(27);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(8);
        auto* icon = new LineIconView(Icon::searchLine(), 15, 1.5, this);
        icon->setColor(peopleHex(u"#8a8a8a"_s));
        row->addWidget(icon);
        m_field = new QLineEdit(this);
        m_field->setFrame(false);
        m_field->setPlaceholderText(u"Search"_s);
        m_field->setAccessibleName(u"Search people"_s);
        m_field->setFont(systemFont(14));
        // The field takes the focus by a click and not by Tab.
        m_field->setFocusPolicy(Qt::ClickFocus);
        m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
        m_field->setStyleSheet(u"QLineEdit { background: transparent; border: none; }"_s);
        row->addWidget(m_field, 1);
        m_clear = new PeopleClearButton(this);
        row->addWidget(m_clear);
        connect(m_clear, &QAbstractButton::clicked, this, [this] { m_field->clear(); });
        // Connected before the stored search is put in below, so that text runs through this
        // handler once and is written back to the store unchanged.
        connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_clear->setVisible(!text.isEmpty());
            m_model.people().setSearch(text);
        });
        m_field->setText(m_model.people().search());
        // Needed on its own: when the stored search is empty, `setText` changes nothing and sends
        // no signal, and the clear button would stay visible beside an empty field.
        m_clear->setVisible(!m_field->text().isEmpty());
        applyScheme();
    }
    QLineEdit* field() const { return m_field; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(lightScheme(this) ? QColor(0, 0, 0, 13) : QColor(255, 255, 255, 15));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    void changeEvent(QEvent* event) override
    {
        // `applyScheme()` sets the palette of the inner field, not of this widget, so it does not
        // set off this event again.
        if (event->type() == QEvent::PaletteChange)
            applyScheme();
        QWidget::changeEvent(event);
    }

private:
    /// The clear button: a small cross at 40 % of the label colour.
    class PeopleClearButton : public QAbstractButton {
    public:
        explicit PeopleClearButton(QWidget* parent)
            : QAbstractButton(parent)
        {
            setFixedSize(12, 12);
            setCursor(Qt::ArrowCursor);
            setFocusPolicy(Qt::NoFocus);
            setAccessibleName(u"Clear"_s);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QColor ink = TolvaPalette::of(this).header1();
            ink.setAlphaF(0.4);
            IconView::paint(painter, Icon::xBold(), QRectF(1.5, 1.5, 9, 9), ink);
        }
    };

    void applyScheme()
    {
        // Starts from the field's present palette and changes two roles. The placeholder has a
        // grey for each scheme, while the text takes the label ink the painted names use.
        QPalette palette = m_field->palette();
        palette.setColor(QPalette::PlaceholderText, peopleHex(lightScheme(this) ? u"#9a9a9a"_s : u"#797979"_s));
        palette.setColor(QPalette::Text, TolvaPalette::of(this).header1());
        m_field->setPalette(palette);
    }

    CalendarModel& m_model;
    QLineEdit* m_field;
    QAbstractButton* m_clear;
};

// ---- Add-person and new-group forms ----

/// "Add" or "Create": enabled while the trimmed text is not empty and nothing is on its way.
class PeopleForm : public QWidget {
public:
    /// The form's command of the people section, run under the scope the user submitted in.
    using Send = std::function<QCoro::Task<Tried<void>>(PeopleSection&, ServerScope, QString)>;

    PeopleForm(CalendarModel& model, const QString& label, const QString& action, int width, bool submitOnReturn,
        Send send, std::function<void()> done, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_model(model)
        , m_send(std::move(send))
        , m_done(std::move(done))
    {
        // With the width fixed, a long failure message wraps and makes the form taller, not wider.
        setFixedWidth(width);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(12, 12, 12, 12);
        m_layout->setSpacing(8);
        m_layout->addWidget(new SELabel(label, false, this));
        auto* field = new SETextField({}, {}, std::nullopt, this);
        m_field = field->editor();
        m_field->setObjectName(u"peopleFormField"_s);
        m_layout->addWidget(field);
        m_failure = new QLabel(this);
        // The message is shown as it comes; without this a label may take text that looks like
        // markup as rich text.
        m_failure->setTextFormat(Qt::PlainText);
        m_failure->setFont(systemFont(11));
        m_failure->setWordWrap(true);
        inkFailure();
        m_failure->hide();
        m_button = new TolvaButton(action, TolvaButtonKind::primary);
        m_button->setParent(this);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(m_button);
        m_buttonRow = row;
        m_layout->addWidget(m_failure);
        m_layout->addLayout(row);
        connect(m_field, &QLineEdit::textChanged, this, [this] { syncButton(); });
        connect(m_button, &QAbstractButton::clicked, this, [this] { submit(); });
        // When this is off, the form does not connect the Return key and sending is left to the
        // button. The single-field form turns it on, the group form does not.
        if (submitOnReturn)
            connect(m_field, &QLineEdit::returnPressed, this, [this] { submit(); });
        // An untouched field sends no change signal, so the button's first state has to be set by
        // hand.
        syncButton();
    }
    /// Puts `widget` above the failure message.
    void insertBeforeFailure(QWidget* widget) { m_layout->insertWidget(m_layout->indexOf(m_failure), widget); }
    QLineEdit* field() const { return m_field; }
    TolvaButton* button() const { return m_button; }
    QLabel* failure() const { return m_failure; }

    /// The text the action sends: white space and line breaks trimmed.
    QString trimmed() const { return m_field->text().trimmed(); }

    void submit()
    {
        // The same trimmed text is checked, sent and used for enabling the button. The checks are
        // repeated here although the button is disabled in the same cases, because Return reaches
        // this method without the button. A missing connection or an ended scope leaves the form
        // as it is, with its text.
        const QString text = trimmed();
        const ServerScope begun = m_model.scope();
        if (text.isEmpty() || m_sending || begun.ended() || !begun.connection())
            return;
        // Set before `run` is called, because a coroutine of this kind starts at once and may
        // already fail before it returns; setting the flag afterwards would leave the form locked.
        m_sending = true;
        m_failure->hide();
        syncButton();
        run(QPointer<PeopleForm>(this), begun, text);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // A form is made without a parent and put into a popover later, so its scheme can change
        // with the parent as well as with the palette.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
            inkFailure();
        QWidget::changeEvent(event);
    }

private:
    /// The failure's ink, in the scheme the form draws in.
    void inkFailure()
    {
        if (!m_failure)
            return;
        QPalette danger;
        // Clears what the palette claims to set, so that the next line marks the text ink alone
        // and the label goes on inheriting the other roles from its parent.
        danger.setResolveMask(0);
        danger.setColor(QPalette::WindowText, dangerText(ColorScheme::isDark(this)));
        m_failure->setPalette(danger);
    }

    // Static and given a guarded pointer, because the popover may close and delete the form while
    // the request is on its way. After each wait `self` has to be checked before it is used; the
    // scope and the text are copies that belong to the coroutine.
    static QCoro::Task<void> run(QPointer<PeopleForm> self, ServerScope begun, QString text)
    {
        // Copied out of the form while it surely exists. The command may be a lambda with
        // captures, which has to stay alive as long as the task it started, and `done` is still
        // needed when the form is gone.
        const Send send = self->m_send;
        const std::function<void()> done = self->m_done;
        // Sent to the last server: the form is free for the next one.
        QCoro::Task<Tried<void>> call = tidiedOnEnd(send(begun->people(), begun, text), [self] {
            if (self) {
                self->m_sending = false;
                self->syncButton();
            }
        });
        const Tried<void> sent = co_await std::move(call);
        // A refusal keeps the form open with the user's text: the flag is cleared, the reason
        // shown, the button enabled again and the form resized to make room for the message. If
        // the form has been closed meanwhile, there is nowhere to show the reason and it is
        // dropped.
        if (!sent) {
            if (!self)
                co_return;
            self->m_sending = false;
            self->m_failure->setText(sent.failure());
            self->m_failure->show();
            self->syncButton();
            self->adjustSize();
            co_return;
        }
        if (self)
            self->m_sending = false;
        // Called even if the form is gone, so the callback must not rely on it; the one from
        // `PeopleView` checks its popover first.
        done();
    }

    void syncButton()
    {
        // Enabled on the same trimming the action uses, so a text of line breaks alone never offers a dead button.
        m_button->setEnabled(!trimmed().isEmpty() && !m_sending);
    }

    CalendarModel& m_model;
    Send m_send;
    std::function<void()> m_done;
    QVBoxLayout* m_layout;
    TolvaLineEdit* m_field;
    QLabel* m_failure = nullptr;
    TolvaButton* m_button;
    QHBoxLayout* m_buttonRow;
    // True from `submit()` until the request succeeds or fails or its scope ends. It disables the
    // button and also stops a second Return from sending the same text twice.
    bool m_sending = false;
};

PeopleForm* addPersonForm(CalendarModel& model, std::function<void()> done)
{
    return new PeopleForm(
        model, u"Username or email"_s, u"Add"_s, 260, true,
        [](PeopleSection& people, ServerScope begun, QString login) { return people.requestPerson(begun, login); },
        std::move(done));
}

PeopleForm* newGroupForm(CalendarModel& model, std::function<void()> done)
{
    // Shared between the command and the segmented control, both of which may outlive this
    // function. The command reads it when it is sent, so the choice standing at that moment
    // counts. It starts at `work`, the same value the control is given as its first selection; the
    // two must agree.
    auto shares = std::make_shared<PeopleGroup::Shares>(PeopleGroup::Shares::work);
    auto* form = new PeopleForm(
        model, u"Name"_s, u"Create"_s, 280, false,
        [shares](PeopleSection& people, ServerScope begun, QString name) {
            return people.createGroup(begun, name, *shares);
        },
        std::move(done));
    // Each insertion lands directly above the failure label, so calls made in reading order stay
    // in reading order: name field, this caption, the control, then the failure.
    form->insertBeforeFailure(new SELabel(u"Everyone in it shares with each other"_s, false, form));
    QList<TolvaSegmented::Option> options;
    for (const PeopleGroup::Shares value : groupShares::allCases())
        options.append({ int(value), value == PeopleGroup::Shares::both ? u"Both"_s : groupShares::title(value) });
    auto* segmented = new SESegmented(options, int(PeopleGroup::Shares::work), false, form);
    // The control shows what the form holds: a pick is stored, then shown.
    QObject::connect(segmented, &TolvaSegmented::chosen, form, [shares, segmented](const QVariant& value) {
        *shares = PeopleGroup::Shares(value.toInt());
        segmented->setSelection(int(*shares));
    });
    form->insertBeforeFailure(segmented);
    return form;
}

// ---- Rename ----

QWidget* renameGroupModal(const ServerScope& scope, const QString& name, std::function<void(QString)> rename)
{
    auto* holder = new SETextField(u"Name"_s, name, std::nullopt);
    TolvaLineEdit* field = holder->editor();
    auto* cancel = new TolvaButton(u"Cancel"_s);
    auto* act = new TolvaButton(u"Rename"_s, TolvaButtonKind::primary);
    auto* modal = new TolvaModal(u"Rename Group"_s, std::nullopt, false, PeopleModal::width, holder, { cancel, act });
    // Focus given to the modal goes on to the name field, so the user can type at once.
    modal->setFocusProxy(field);
    modal->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(cancel, &QAbstractButton::clicked, [] { PeopleModal::shared().hide(); });
    // Shared by the button and the Return key. With an ended scope it just closes the card;
    // otherwise it passes the trimmed name on, and the caller decides what an empty or unchanged
    // name means.
    const auto submit = [scope, field, rename] {
        if (scope.ended())
            PeopleModal::shared().hide();
        else
            rename(field->text().trimmed());
    };
    QObject::connect(act, &QAbstractButton::clicked, submit);
    QObject::connect(field, &QLineEdit::returnPressed, submit);
    return modal;
}

// ---- Group pill ----

class GroupPill : public Pill {
public:
    GroupPill(CalendarModel& model, const PeopleGroup& group, QWidget* parent = nullptr)
        : Pill(group.name, Theme::green(), PillLook::groupOff(), false, {}, parent)
        , m_model(model)
        , m_group(group)
    {
        setObjectName(u"groupPill"_s);
        // The base class gets an empty action and the click is connected here instead, so that the
        // key is formed at the click from the group the pill holds by then.
        connect(this, &QAbstractButton::clicked, this, [this] { m_model.people().togglePill(key()); });
        set(group);
    }
    // The store's set of switched-on pills and the keys in `PeopleView::sync()` use this same
    // form, so the prefix has to change in all of them together. A group with the id 12 gives
    // "g:12".
    QString key() const { return u"g:"_s + m_group.id; }
    void set(const PeopleGroup& group)
    {
        // Comes first, as `key()` reads the id from here when the on state is looked up below.
        m_group = group;
        setText(group.name);
        setToolTip(group.name + u": "_s + groupShares::title(group.shares));
        setOn(m_model.people().pills().contains(key()));
        updateGeometry();
    }

    // The name is remembered as it stood when the card opened. On submit the card closes first; an
    // empty name, the old name or an ended scope then sends nothing, so confirming an untouched
    // field costs no request.
    void askRename()
    {
        const ServerScope asked = m_model.scope();
        const QString id = m_group.id;
        const QString before = m_group.name;
        PeopleModal::shared().show(asked, renameGroupModal(asked, before, [asked, id, before](const QString& name) {
            PeopleModal::shared().hide();
            if (name.isEmpty() || name == before || asked.ended())
                return;
            asked->people().renameGroup(id, name);
        }));
    }
    void askLeave()
    {
        // Taken on opening the question, together with the id, as the pill may be gone by the time
        // the user answers.
        const ServerScope asked = m_model.scope();
        const QString id = m_group.id;
        PeopleModal::shared().show(asked,
            panelQuestion(asked, u"Leave “"_s + m_group.name + u"”?"_s, u"Leave"_s, TolvaButtonKind::destructive,
                [asked, id] { asked->people().leaveGroup(id); }));
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        PeopleStore& store = m_model.people();
        // Everyone may be removed when the store doesn't know who "me" is.
        const bool knowsMe = store.me().has_value();
        const qint64 me = knowsMe ? store.me()->userId : 0;
        const QString groupId = m_group.id;
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(u"Select all in group"_s, this, [this, groupId] { m_model.people().pickGroup(groupId); });
        menu->addAction(u"Copy Invite Link"_s, this, [this, groupId] { m_model.people().copyGroupInvite(groupId); });
        const auto isMember = [&](qint64 userId) {
            return std::any_of(m_group.members.cbegin(), m_group.members.cend(),
                [&](const PeopleGroup::Member& member) { return member.userId == userId; });
        };
        // People who have accepted and are not yet members. As with the removable ones below, an
        // empty list means no submenu.
        QList<Person> candidates;
        for (const Person& person : store.accepted())
            if (!isMember(person.userId))
                candidates.append(person);
        if (!candidates.isEmpty()) {
            QMenu* add = menu->addMenu(u"Add"_s);
            for (const Person& person : std::as_const(candidates)) {
                const qint64 userId = person.userId;
                add->addAction(person.displayName(), this,
                    [this, groupId, userId] { m_model.people().addToGroup(groupId, userId); });
            }
        }
        QList<PeopleGroup::Member> removable;
        // The user is left out of the list, since "Leave…" below covers that case. While the store
        // has no `me`, `me` is 0 and is not compared at all.
        for (const PeopleGroup::Member& member : m_group.members)
            if (!knowsMe || member.userId != me)
                removable.append(member);
        if (!removable.isEmpty()) {
            QMenu* remove = menu->addMenu(u"Remove"_s);
            for (const PeopleGroup::Member& member : std::as_const(removable)) {
                const qint64 userId = member.userId;
                const QString name = member.displayName();
                const QString groupName = m_group.name;
                // The names are captured as they were when the menu opened, because a sync may
                // give `m_group` another content before the action is chosen. The question then
                // asks about what the user saw.
                remove->addAction(name, this, [this, groupId, userId, name, groupName] {
                    // Removing someone else from a group is asked first.
                    const ServerScope asked = m_model.scope();
                    PeopleModal::shared().show(asked,
                        panelQuestion(asked, u"Remove "_s + name + u" from “"_s + groupName + u"”?"_s, u"Remove"_s,
                            TolvaButtonKind::destructive,
                            [asked, groupId, userId] { asked->people().removeFromGroup(groupId, userId); }));
                });
            }
        }
        menu->addSeparator();
        menu->addAction(u"Rename…"_s, this, [this] { askRename(); });
        menu->addAction(u"Leave…"_s, this, [this] { askLeave(); });
        menu->popup(event->globalPos());
    }

private:
    CalendarModel& m_model;
    PeopleGroup m_group;
};

// ---- Friend row ----

class FriendRow : public QWidget {
public:
    FriendRow(CalendarModel& model, const Person& person, int height, int fontSize, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_model(model)
        , m_fontSize(fontSize)
    {
        setFixedHeight(height);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        m_names = new QWidget(this);
        m_namesLayout = new QHBoxLayout(m_names);
        m_namesLayout->setContentsMargins(0, 0, 0, 0);
        m_namesLayout->setSpacing(5);
        // The name and its pills ask no width of the row: the name stays whole
        // and the pills that no longer fit beside it are left out, rather than
        // widening the page past its edge.
        m_names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The room for the pills depends on this inner widget's width, which the row's layout
        // sets, so its resizes are watched directly.
        m_names->installEventFilter(this);
        row->addWidget(m_names, 1);
        m_markers = new QWidget(this);
        // An empty widget that only reserves the place: two boxes of 12 with a gap of 4, so 28
        // wide. The boxes themselves are drawn by the row's `paintEvent` at this widget's
        // position.
        m_markers->setFixedSize(12 * 2 + 4, 12);
        row->addWidget(m_markers);
        m_gear = new HeaderIcon(Icon::gearLine(), this);
        row->addWidget(m_gear);
        // Reads the id at the click, so the gear follows a row that `set()` has given another
        // person.
        connect(m_gear, &QAbstractButton::clicked, this, [this] {
            openPopover(
                m_model.scope(), new PersonSettings(m_model, m_person.userId), m_gear, TolvaPopover::Edge::right);
        });
        set(person);
    }
    void set(const Person& person)
    {
        m_person = person;
        // The name and the pills are made anew on each call and the old ones deleted at once. This
        // works because the pills' actions are empty, so no click on them can lead back here.
        while (QLayoutItem* item = m_namesLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        auto* name = new QLabel(person.displayName(), m_names);
        name->setTextFormat(Qt::PlainText);
        name->setFont(systemFont(m_fontSize));
        m_namesLayout->addWidget(name);
        QList<PeopleGroup> groups;
        // A group id that the store cannot resolve is passed over and gets no pill.
        for (const QString& id : person.groupIds)
            if (const std::optional<PeopleGroup> group = m_model.people().group(id))
                groups.append(*group);
        const QCollator collator;
        std::stable_sort(groups.begin(), groups.end(),
            [&](const PeopleGroup& a, const PeopleGroup& b) { return collator.compare(a.name, b.name) < 0; });
        for (const PeopleGroup& group : std::as_const(groups))
            m_namesLayout->addWidget(new Pill(
                group.name, Theme::green(), PillLook::groupOff(), false, [] {}, m_names));
        for (const QString& tag : person.tags)
            m_namesLayout->addWidget(new Pill(
                tag, Theme::gray()[6], PillLook::tagOff(), false, [] {}, m_names));
        m_namesLayout->addStretch(1);
        // The size policy ignores what the names ask for, so without this minimum the layout could
        // squeeze the name itself. Pills get no such guarantee.
        m_names->setMinimumWidth(name->sizeHint().width());
        // Runs after all pills are in the layout; a resize may not follow when a person's groups
        // or tags change, so the filter alone would not do.
        fitPills();
        m_markers->update();
        // The markers are drawn by the row and not by `m_markers`, so the row needs a repaint when
        // the shares change.
        update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_names && event->type() == QEvent::Resize)
            fitPills();
        return QWidget::eventFilter(watched, event);
    }

    /// Shows the pills, in order, that fit whole after the name.
    void fitPills()
    {
        // Widths add up from the left, the name first, which is counted but never hidden. Once one
        // pill does not fit, `room` stays false and all later ones go too, so no later pill jumps
        // ahead. With 200 of room, spacing 5, a name of 80 and pills of 60, 70 and 20: the first
        // ends at 145 and shows, the second would end at 220 and is hidden, and so is the third,
        // though it is narrow enough. The trailing stretch has no widget and is skipped.
        int used = 0;
        bool room = true;
        for (int i = 0; i < m_namesLayout->count(); ++i) {
            QWidget* item = m_namesLayout->itemAt(i)->widget();
            if (!item)
                continue;
            const int wide = item->sizeHint().width() + (i > 0 ? m_namesLayout->spacing() : 0);
            if (i > 0) {
                room = room && used + wide <= m_names->width();
                item->setVisible(room);
            }
            used += wide;
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The share markers: one box per kind, clear where nothing of that kind is shared.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool light = lightScheme(this);
        const QPoint origin = m_markers->geometry().topLeft();
        double x = origin.x();
        for (const PeopleKind kind : { PeopleKind::work, PeopleKind::nonWork }) {
            if (m_person.iShare[kind])
                ListCheckbox::paint(painter, QRectF(x, origin.y(), 12, 12), true, peopleKind::rgb(kind, light), false,
                    toColor(peopleKind::tick(kind, light)));
            // Moves on by 12 for the box and 4 for the gap even when nothing was drawn, so each
            // kind keeps its own column down the whole list.
            x += 16;
        }
    }

private:
    CalendarModel& m_model;
    int m_fontSize;
    Person m_person;
    QWidget* m_names;
    QHBoxLayout* m_namesLayout;
    QWidget* m_markers;
    HeaderIcon* m_gear;
};

} // namespace

// ---- Header icon ----

HeaderIcon::HeaderIcon(const Icon& icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setFixedSize(18, 18);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void HeaderIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hover state is kept by the enter and leave events below, each of which asks for the
    // repaint that shows it.
    const QColor ink = m_hover ? TolvaPalette::of(this).icon() : peopleHex(u"#555555"_s);
    LineIconView::paint(painter, m_icon, QRectF(rect()), LineIconView::lineWidth(m_icon, 18, 1.8), ink);
}

void HeaderIcon::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HeaderIcon::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// ---- Pill ----

const PillLook& PillLook::groupOff()
{
    // Made at the first call and kept for the rest of the run, so the reference handed out stays
    // valid.
    static const PillLook look { u"#e0f4e2"_s, u"#e0f4e2"_s, u"#277334"_s, u"#277334"_s };
    return look;
}

const PillLook& PillLook::tagOff()
{
    static const PillLook look { u"#d6d4d2"_s, u"#414141"_s, u"#555555"_s, u"#c2c2c2"_s };
    return look;
}

Pill::Pill(
    const QString& text, const RGB& rgb, const PillLook& off, bool on, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_rgb(rgb)
    , m_off(off)
    , m_on(on)
{
    setText(text);
    setFixedHeight(fixedHeight);
    // A pill keeps its whole name: the panel's row of pills wraps, and a name
    // wider than the row is elided where it has no room.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // An empty action is allowed and leaves the click to the caller, as `GroupPill` does.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

void Pill::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

QSize Pill::sizeHint() const
{
    // Ten pixels of room on either side, matching the 20 that `paintEvent` takes off before
    // eliding, and the same font as there. A pill at its own width therefore shows its whole name.
    const QFontMetrics metrics(systemFont(13, QFont::DemiBold));
    return { metrics.horizontalAdvance(text()) + 20, fixedHeight };
}

void Pill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    // Fill and ink switch together: the pill's own colour under white when on, the pair of the
    // present scheme when off. `m_off` is not used while the pill is on.
    const QColor fill = m_on ? toColor(m_rgb) : peopleHex(dark ? m_off.fillDark : m_off.fillLight);
    const QColor ink = m_on ? QColor(Qt::white) : peopleHex(dark ? m_off.textDark : m_off.textLight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setPen(ink);
    painter.setFont(systemFont(13, QFont::DemiBold));
    // Whole at its own width; elided only where it was given less.
    const QString shown = width() >= sizeHint().width()
        ? text()
        : painter.fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - 20));
    if (TextFit::watching())
        TextFit::checkUncovered(this, shown, QRectF(rect()));
    painter.drawText(rect(), Qt::AlignCenter, shown);
}

// ---- Request row ----

RequestRow::RequestRow(CalendarModel& model, const Person& person, int height, int fontSize, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_person(person)
    , m_fontSize(fontSize)
{
    // The name is painted, not a label, so the layout holds a stretch and the buttons at the
    // trailing edge. The buttons have a layout of their own, which `rebuildButtons()` can empty
    // without touching the rest.
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 8, 0);
    row->setSpacing(6);
    row->addStretch(1);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(6);
    row->addLayout(m_buttons);
    rebuildButtons();
}

void RequestRow::setPerson(const Person& person)
{
    // Compared before the old person is overwritten. The buttons depend on the state alone, so a
    // sync that changes something else keeps them, and with them a press or hover in progress.
    const bool stateChanged = person.state != m_person.state;
    m_person = person;
    if (stateChanged)
        rebuildButtons();
    update();
}

void RequestRow::rebuildButtons()
{
    while (QLayoutItem* item = m_buttons->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const qint64 id = m_person.userId;
    CalendarModel* model = &m_model;
    if (m_person.state == Person::State::incoming) {
        m_buttons->addWidget(new RowButton(u"Accept"_s, [model, id] { model->people().acceptPerson(id); }));
        m_buttons->addWidget(new RowButton(u"Decline"_s, [this] { decline(); }));
    } else {
        // Withdrawing one's own request goes through the same call of the store as declining
        // someone else's; just the title differs.
        m_buttons->addWidget(new RowButton(u"Cancel"_s, [this] { decline(); }));
    }
}

void RequestRow::decline()
{
    m_model.people().declinePerson(m_person.userId);
}

void RequestRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(systemFont(m_fontSize));
    QColor ink = TolvaPalette::of(this).header1();
    // A request one made oneself waits: dimmed on purpose.
    std::optional<TextInk::Dim> dimmed;
    if (m_person.state != Person::State::incoming) {
        ink.setAlphaF(0.5);
        dimmed.emplace(ink);
    }
    // The name's room ends short of the buttons where the layout placed
    // them (before it has, where their sizes would put them), so a long name
    // fades out before the first and never runs under it.
    const QMargins insets = layout()->contentsMargins();
    // Worked through for a row 240 wide with a right inset of 8 and buttons of 60 and 50 not yet
    // placed: 232, less 66 and 56, is 110; one spacing too many was taken off, so 6 comes back and
    // the buttons start at 116. The gap of 6 + 6 then ends the name at 104. Once the layout has
    // run, the first button's real position is taken instead.
    double end = width() - insets.right();
    if (const QRect placed = m_buttons->geometry(); placed.isValid() && placed.width() > 0) {
        end = placed.left();
    } else {
        for (int i = 0; i < m_buttons->count(); ++i)
            if (QWidget* widget = m_buttons->itemAt(i)->widget())
                end -= widget->sizeHint().width() + m_buttons->spacing();
        end += m_buttons->spacing();
    }
    end -= layout()->spacing() + 6;
    // The left inset is read from the layout, so a row whose margins were changed from outside, as
    // `SharingFriends` does, moves its name along. In a row too narrow for any name the width
    // stops at 0.
    drawFadingText(
        painter, QRectF(insets.left(), 0, std::max(0.0, end - insets.left()), height()), m_person.displayName(), ink);
}

// ---- Person share popover ----

PersonSettings::PersonSettings(CalendarModel& model, qint64 userId, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_id(userId)
{
    setFixedWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(0);
    SettingsEditor::setSeInline(this, true);
    // Observing only tells of later changes, so the first build needs the call below.
    model.observe(this, CalendarModel::Field::People, [this] { sync(); });
    sync();
}

void PersonSettings::sync()
{
    // Three cases follow. With a body and a person, only values are brought up to date; with a
    // body but no person, the body is removed; without a body, one is built if the person exists.
    // Someone who disappears and comes back while the popover is open thus gets a new body.
    const std::optional<Person> person = m_model.people().person(m_id);
    if (m_body) {
        // Switches and the tags keep their widgets while the person is there: only their values follow.
        if (person) {
            for (auto* toggle : m_body->findChildren<SEToggle*>()) {
                // The number was put on the toggle when it was made below, 0 for work and 1 for
                // the other kind. Both places must keep to the same numbers.
                const PeopleKind kind
                    = toggle->property("peopleKind").toInt() == 0 ? PeopleKind::work : PeopleKind::nonWork;
                toggle->setOn(person->iShare[kind]);
            }
            for (auto* tags : m_body->findChildren<SETagsInput*>())
                if (tags->tags() != person->tags)
                    tags->setTags(person->tags);
            return;
        }
        delete m_body;
        m_body = nullptr;
    }
    if (!person)
        return;
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* share = new SESection(u"Share"_s, std::nullopt, false, false);
    for (const PeopleKind kind : { PeopleKind::work, PeopleKind::nonWork }) {
        auto* toggle = new SEToggle(peopleKind::title(kind), person->iShare[kind], false, toColor(::rgb(kind)));
        toggle->setProperty("peopleKind", kind == PeopleKind::work ? 0 : 1);
        const qint64 id = m_id;
        connect(toggle, &SEToggle::changed, this, [this, id, kind](bool on) {
            // The shares are read afresh at the toggle, not taken from the time the switch was
            // built, so the other kind keeps its latest value. With work shared and the second
            // switch turned on, both are sent. If the person is gone, the change starts from
            // default shares.
            const std::optional<Person> current = m_model.people().person(id);
            PeopleShares shares = current ? current->iShare : PeopleShares();
            shares.set(kind, on);
            m_model.people().setShare(shares, id);
        });
        share->addWidget(toggle);
    }
    body->addWidget(share);
    auto* tagsSection = new SESection(u"Tags"_s, std::nullopt);
    auto* tags = new SETagsInput(person->tags, u"Tags"_s, false, m_model.people().tagsByName());
    const qint64 id = m_id;
    // The whole list is passed on at each change, not the single tag added or removed. The store's
    // answer comes back through `sync()`, which leaves the field alone when the tags already
    // agree.
    connect(
        tags, &SETagsInput::changed, this, [this, id](const QStringList& list) { m_model.people().setTags(list, id); });
    tagsSection->addWidget(tags);
    body->addWidget(tagsSection);
    layout()->addWidget(m_body);
}

// ---- The painted list of people ----

PeopleListView::PeopleListView(CalendarModel& model, int rowHeight, int fontSize, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_rowHeight(rowHeight)
    , m_fontSize(fontSize)
{
    // The rows are painted and no widgets, so a screen reader would find nothing inside this one.
    // The accessible item methods further down give it the names, places and presses of the rows.
    controlaccessibility::ensureInstalled();
    setObjectName(u"personList"_s);
    setAccessibleName(u"People"_s);
    // Without tracking, move events come only while a button is held, and the hover ground would
    // not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFixedHeight(0);
}

void PeopleListView::setPeople(const QList<Person>& people)
{
    m_people = people;
    // The widget is exactly as tall as its rows, and the scroll area around it does the scrolling:
    // 20 people at 28 each make 560. An empty list takes no height.
    setFixedHeight(int(m_people.size()) * m_rowHeight);
    // The hover is a row number, not a person, so it may point past the end of a shorter list.
    if (m_hover >= m_people.size())
        m_hover = -1;
    update();
}

// An empty rectangle means the person is not listed; `openSettings()` relies on that.
QRect PeopleListView::rowRect(qint64 userId) const
{
    for (qsizetype i = 0; i < m_people.size(); ++i)
        if (m_people[i].userId == userId)
            return { 0, int(i) * m_rowHeight, width(), m_rowHeight };
    return {};
}

qsizetype PeopleListView::rowAt(double y) const
{
    // The division rounds towards zero, so a `y` of -3 would land in row 0; the test for `y >= 0`
    // keeps it out. With rows of 28, a `y` of 60 gives row 2, and anything below the last row
    // gives -1.
    const qsizetype row = qsizetype(y) / m_rowHeight;
    return y >= 0 && row < m_people.size() ? row : -1;
}

void PeopleListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the rows in sight are drawn, however long the list.
    const qsizetype first = std::max<qsizetype>(0, event->rect().top() / m_rowHeight);
    // The bottom of a `QRect` is its last pixel, so an area from 0 to 55 with rows of 28 ends in
    // row 1 and does not reach row 2. With no people `last` is -1 and the loop does not run.
    const qsizetype last = std::min<qsizetype>(m_people.size() - 1, event->rect().bottom() / m_rowHeight);
    for (qsizetype i = first; i <= last; ++i) {
        const Person& person = m_people[i];
        PersonRowLook::paint(painter, this, QRectF(0, double(i * m_rowHeight), width(), m_rowHeight), m_model,
            person.userId, person.displayName(), person, i == m_hover, m_fontSize);
    }
}

void PeopleListView::mouseMoveEvent(QMouseEvent* event)
{
    const qsizetype row = rowAt(event->position().y());
    // Moves within one row end here. A move to another row repaints the two rows concerned, the
    // old one before the number changes and the new one after.
    if (row == m_hover)
        return;
    if (m_hover >= 0)
        update(0, int(m_hover) * m_rowHeight, width(), m_rowHeight);
    m_hover = row;
    if (m_hover >= 0)
        update(0, int(m_hover) * m_rowHeight, width(), m_rowHeight);
}

void PeopleListView::leaveEvent(QEvent* event)
{
    if (m_hover >= 0)
        update(0, int(m_hover) * m_rowHeight, width(), m_rowHeight);
    m_hover = -1;
    QWidget::leaveEvent(event);
}

QString PeopleListView::accessibleItemName(int index) const
{
    if (index < 0 || index >= m_people.size())
        return {};
    const Person& person = m_people.at(index);
    // Reads the name and the username, or the username alone when the name is missing or empty, so
    // that no item starts with a bare comma.
    if (person.name && !person.name->isEmpty())
        return *person.name + u", "_s + person.username;
    return person.username;
}

QRect PeopleListView::accessibleItemRect(int index) const
{
    return QRect(0, index * m_rowHeight, width(), m_rowHeight);
}

void PeopleListView::accessibleItemPress(int index)
{
    if (index < 0 || index >= m_people.size())
        return;
    // A copy, because the pick can change the store and thereby lead to `setPeople()`, which
    // replaces the list a reference would point into.
    const Person person = m_people.at(index);
    // Acts like a plain click on the name, not on the box and without Ctrl.
    PersonRowLook::press(m_model, person.userId, person, false, Qt::NoModifier);
}

void PeopleListView::mousePressEvent(QMouseEvent* event)
{
    // A press below the last row has no person and is left to the base class, as are the other
    // mouse buttons.
    const qsizetype row = rowAt(event->position().y());
    if (event->button() != Qt::LeftButton || row < 0)
        return QWidget::mousePressEvent(event);
    const Person person = m_people[row];
    const QRectF rect(0, double(row * m_rowHeight), width(), m_rowHeight);
    PersonRowLook::press(m_model, person.userId, person,
        PersonRowLook::boxArea(rect, m_fontSize).contains(event->position()), event->modifiers());
}

void PeopleListView::contextMenuEvent(QContextMenuEvent* event)
{
    const qsizetype row = rowAt(event->pos().y());
    if (row < 0)
        return;
    const Person person = m_people[row];
    const qint64 userId = person.userId;
    PersonRowLook::menu(this, m_model, person, event->globalPos(), [this, userId] { openSettings(userId); });
}

void PeopleListView::openSettings(qint64 userId)
{
    // The popover hangs from the row's trailing side, on a small anchor that follows the row.
    if (!m_anchor) {
        // Made once and used again for later popovers. It covers the row it marks, so it must let
        // the mouse through, or it would keep presses and hover from the list.
        m_anchor = new QWidget(this);
        m_anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QRect row = rowRect(userId);
    // Someone no longer in the list has no row; the popover then hangs from the place of the first
    // one.
    m_anchor->setGeometry(row.isEmpty() ? QRect(0, 0, width(), m_rowHeight) : row);
    m_anchor->show();
    openPopover(m_model.scope(), new PersonSettings(m_model, userId), m_anchor, TolvaPopover::Edge::right);
}

// ---- The panel's list ----

PeopleView::PeopleView(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 8);
    layout->setSpacing(0);

    // Header: search, the add menu, settings.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->setContentsMargins(0, 0, 4, 7);
    auto* search = new PeopleSearchBox(model, this);
    m_search = search->field();
    header->addWidget(search, 1);
    auto* add = new HeaderIcon(Icon::plusLine(), this);
    add->setObjectName(u"peopleAdd"_s);
    add->setToolTip(u"Add"_s);
    header->addWidget(add);
    auto* gear = new HeaderIcon(Icon::gearLine(), this);
    gear->setObjectName(u"peopleSettings"_s);
    gear->setToolTip(u"Settings"_s);
    header->addWidget(gear);
    layout->addLayout(header);
    connect(add, &QAbstractButton::clicked, this, [this, add] {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName(u"peopleAddMenu"_s);
        // Each form closes its popover once its request went through.
        const auto openForm = [this, add](auto makeForm) {
            // The form needs its closing callback before the popover exists, so both share this
            // cell, which is filled once the popover is open. It stays null if the scope had
            // already ended, and turns null when the popover is deleted; the callback then does
            // nothing.
            auto popover = std::make_shared<QPointer<TolvaPopover>>();
            QWidget* form = makeForm(m_model, [popover] {
                if (*popover)
                    (*popover)->dismiss();
            });
            *popover = openPopover(m_model.scope(), form, add, TolvaPopover::Edge::bottom);
        };
        menu->addAction(u"Add Person…"_s, this, [openForm] { openForm(addPersonForm); });
        menu->addAction(u"New Group…"_s, this, [openForm] { openForm(newGroupForm); });
        menu->popup(add->mapToGlobal(QPoint(0, add->height() + 4)));
    });
    connect(gear, &QAbstractButton::clicked, this, [this] {
        // The tab is chosen first, so the page opens on it. If the settings are already the open
        // sheet, the toggle is left out, as it would switch them off.
        SettingsPage::shared().setTab(SettingsTab::calendarSharing);
        if (m_model.sheet() != Sheet::Settings)
            m_model.navigation().toggle(Sheet::Settings);
    });

    // Requests and people.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(2, 2, 2, 8);
    m_listLayout->setSpacing(0);
    // Stays the last item, because `syncKeyed` inserts rows from the top; a short list thus keeps
    // to the upper edge and does not spread out.
    m_listLayout->addStretch(1);
    scroll->setWidget(m_list);
    // The scroll area turns the grounds on; the panel's card shows through.
    m_list->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    // The user's own row stays in sight below the list.
    m_meSlot = new QWidget(this);
    auto* meLayout = new QVBoxLayout(m_meSlot);
    meLayout->setContentsMargins(2, 0, 1, 4);
    layout->addWidget(m_meSlot);

    auto* pillScroll = new PeoplePillScroll(this);
    m_pills = pillScroll;
    pillScroll->setObjectName(u"pillRow"_s);
    auto* pillRow = new QWidget;
    m_pillLayout = new FlowLayout(PeoplePillScroll::spacing, pillRow);
    m_pillLayout->setContentsMargins(0, 1, 0, 1);
    pillScroll->setWidget(pillRow);
    // The scroll area turns the row's ground on; the panel's card shows through.
    pillRow->setAutoFillBackground(false);
    layout->addWidget(m_pills);

    // The kind switch.
    auto* kindRow = new QHBoxLayout;
    kindRow->setContentsMargins(4, 8, 4, 0);
    // Inked at each paint in the scheme it draws in.
    auto* kindLabel = new TolvaLabel(
        u"Show availability outside work"_s, TolvaFont::label(),
        [](const TolvaPalette& palette) { return palette.label(); }, TolvaLabel::Lines::OneCut, this);
    kindRow->addWidget(kindLabel, 1);
    kindRow->addSpacing(8);
    m_switch = new TolvaSwitch(model.people().kind() != PeopleKind::work);
    m_switch->setObjectName(u"peopleKindSwitch"_s);
    m_switch->setAccessibleName(kindLabel->text());
    kindRow->addWidget(m_switch);
    layout->addLayout(kindRow);
    // Off means work. On means the other kind, or both when Alt is held; the keyboard is asked
    // directly because the signal carries no modifiers. `sync()` shows the switch as on for both
    // of these, so the two look alike here.
    connect(m_switch, &TolvaSwitch::toggledByUser, this, [this](bool on) {
        if (!on) {
            m_model.people().setPeopleKind(PeopleKind::work);
            return;
        }
        const bool alt = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
        m_model.people().setPeopleKind(alt ? PeopleKind::both : PeopleKind::nonWork);
    });

    model.observe(this, CalendarModel::Field::People, [this] { sync(); });
    sync();
}

void PeopleView::sync()
{
    // Brings the whole panel in line with the store after any change, reusing widgets by key.
    // Nothing is remembered here about what changed, so it may be called at any time and more than
    // once.
    const PeopleStore& store = m_model.people();
    m_switch->setOn(store.kind() != PeopleKind::work);

    QList<Person> requests = store.incoming() + store.outgoing();
    const QList<Person> listed = store.listed();
    QStringList keys;
    QHash<QString, Person> people;
    // The headings appear only together with requests; otherwise the list stands alone without a
    // title. Requests from users 7 and 9 give the keys heading:requests, r:7, r:9, heading:people,
    // people, in that order from top to bottom.
    if (!requests.isEmpty()) {
        keys.append(u"heading:requests"_s);
        for (const Person& person : std::as_const(requests)) {
            keys.append(u"r:"_s + QString::number(person.userId));
            people.insert(keys.last(), person);
        }
        keys.append(u"heading:people"_s);
    }
    keys.append(u"people"_s);
    syncKeyed(m_listLayout, m_rows, keys, [&](const QString& key, QWidget* existing) -> QWidget* {
        if (key.startsWith(u"heading:"_s)) {
            if (existing)
                return existing;
            auto* holder = new QWidget(m_list);
            auto* box = new QVBoxLayout(holder);
            const bool first = key == u"heading:requests"_s;
            box->setContentsMargins(7, first ? 6 : 12, 0, 2);
            box->addWidget(new SESubheading(first ? u"Requests"_s : u"People"_s, holder));
            return holder;
        }
        // All listed people share this one key and one painted widget, so a long list makes no
        // widget per person. The cast after this call relies on the key never making another type.
        if (key == u"people"_s)
            return existing ? existing : new PeopleListView(m_model, rowHeight, fontSize, m_list);
        const Person& person = people[key];
        if (auto* row = dynamic_cast<RequestRow*>(existing)) {
            row->setPerson(person);
            return row;
        }
        return new RequestRow(m_model, person, rowHeight, fontSize, m_list);
    });
    if (auto* list = static_cast<PeopleListView*>(m_rows.value(u"people"_s).data()))
        list->setPeople(listed);

    // "Me".
    auto* meLayout = static_cast<QVBoxLayout*>(m_meSlot->layout());
    // No member keeps this map: it is read back from the layout, with the user's id stored on the
    // row. When the id changes, the old row finds no key and is deleted, and a new one is made.
    // The new row goes in at 0, ahead of one still waiting for its deletion, so the next sync
    // finds the right one.
    QHash<QString, QPointer<QWidget>> meRows;
    if (QLayoutItem* item = meLayout->itemAt(0); item && item->widget())
        meRows.insert(item->widget()->property("meId").toString(), item->widget());
    QStringList meKeys;
    if (store.me())
        meKeys.append(QString::number(store.me()->userId));
    syncKeyed(meLayout, meRows, meKeys, [&](const QString& key, QWidget* existing) -> QWidget* {
        if (existing)
            return existing;
        auto* row = new PersonRow(m_model, key.toLongLong(), u"Me"_s, std::nullopt, rowHeight, fontSize, m_meSlot);
        row->setProperty("meId", key);
        return row;
    });
    m_meSlot->setVisible(store.me().has_value());

    // Pills: groups first, then tags, each in the locale's order.
    QStringList pillKeys;
    QHash<QString, PeopleGroup> groups;
    for (const PeopleGroup& group : store.groupsByName()) {
        // The prefixes keep a tag apart from a group whose id reads the same, and they are part of
        // the keys the store uses for pills that are switched on.
        pillKeys.append(u"g:"_s + group.id);
        groups.insert(pillKeys.last(), group);
    }
    for (const QString& tag : store.tagsByName())
        pillKeys.append(u"t:"_s + tag);
    syncKeyed(m_pillLayout, m_pillWidgets, pillKeys, [&](const QString& key, QWidget* existing) -> QWidget* {
        if (key.startsWith(u"g:"_s)) {
            if (auto* pill = dynamic_cast<GroupPill*>(existing)) {
                pill->set(groups[key]);
                return pill;
            }
            return new GroupPill(m_model, groups[key]);
        }
        // A tag's text is its key, so a reused pill can differ in its on state alone. Group pills
        // never get here, as their prefix was dealt with above.
        if (auto* pill = dynamic_cast<Pill*>(existing)) {
            pill->setOn(m_model.people().pills().contains(key));
            return pill;
        }
        CalendarModel* model = &m_model;
        // Cuts off the two characters of the prefix: "t:home" shows as "home", while the click
        // still passes the full key.
        return new Pill(key.mid(2), Theme::gray()[6], PillLook::tagOff(), store.pills().contains(key),
            [model, key] { model->people().togglePill(key); });
    });
    m_pills->setVisible(!store.groups().isEmpty() || !store.tags().isEmpty());
    // After the pills are in place, because the number of lines they wrap onto sets the height. A
    // sync can change the pills without any resize that would call `fit()`.
    static_cast<PeoplePillScroll*>(m_pills)->fit();
    // Picks and the kind are read from the store at paint time, so rows whose widgets were kept
    // still need a repaint to show them. The own row below is no part of `m_rows` and gets its
    // repaint separately.
    for (const QPointer<QWidget>& row : std::as_const(m_rows))
        if (row)
            row->update();
    for (QWidget* row : m_meSlot->findChildren<QWidget*>(u"personRow"_s))
        row->update();
}

// ---- Friends list ----

SharingFriends::SharingFriends(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    model.observe(this, CalendarModel::Field::People, [this] { sync(); });
    sync();
}

void SharingFriends::sync()
{
    const PeopleStore& store = m_model.people();
    // Incoming requests come before one's own, as in the panel's list.
    const QList<Person> requests = store.incoming() + store.outgoing();
    QStringList keys;
    QHash<QString, Person> people;
    if (!requests.isEmpty()) {
        keys.append(u"heading:requests"_s);
        for (const Person& person : requests) {
            keys.append(u"r:"_s + QString::number(person.userId));
            people.insert(keys.last(), person);
        }
        keys.append(u"heading:people"_s);
    }
    for (const Person& person : store.accepted()) {
        // A request that is accepted changes its key from r:7 to f:7. Its request row therefore
        // finds no key and is deleted, and a friend row is made, so a row never has to turn into
        // the other type.
        keys.append(u"f:"_s + QString::number(person.userId));
        people.insert(keys.last(), person);
    }
    // Unlike in the panel, each friend is a widget here, since a row carries pills and a gear of
    // its own. The stretch added in the constructor stays last, as the rows go in from the top.
    syncKeyed(m_layout, m_rows, keys, [&](const QString& key, QWidget* existing) -> QWidget* {
        if (key.startsWith(u"heading:"_s)) {
            if (existing)
                return existing;
            auto* holder = new QWidget(this);
            auto* box = new QVBoxLayout(holder);
            const bool first = key == u"heading:requests"_s;
            box->setContentsMargins(0, first ? 0 : 12, 0, 2);
            box->addWidget(new SESubheading(first ? u"Requests"_s : u"People"_s, holder));
            return holder;
        }
        const Person& person = people[key];
        if (key.startsWith(u"r:"_s)) {
            if (auto* row = dynamic_cast<RequestRow*>(existing)) {
                row->setPerson(person);
                return row;
            }
            auto* row = new RequestRow(m_model, person, rowHeight, fontSize, this);
            // The request's name starts where the friends' names do.
            row->layout()->setContentsMargins(0, 0, 0, 0);
            return row;
        }
        if (auto* row = dynamic_cast<FriendRow*>(existing)) {
            row->set(person);
            return row;
        }
        return new FriendRow(m_model, person, rowHeight, fontSize, this);
    });
}
