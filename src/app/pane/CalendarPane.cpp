// CalendarPane: the canvas host with its overlays, the action bar and the page preview.
#include "app/pane/CalendarPane.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"

#include "app/month/MonthCanvas.h"
#include "app/month/MonthGrid.h"
#include "app/pane/ActionBar.h"
#include "app/pane/BarShadow.h"
#include "app/pane/PaneActions.h"
#include "app/pane/SelectionToolbar.h"
#include "app/web/WebViews.h"
#include "app/window/ContentView.h"
#include "canvas/CalendarCanvas.h"
#include "grid/ModelGridInput.h"
#include "grid/SnapshotBuilder.h"
#include "model/polls/PollsSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/range/RangePanelSection.h"
#include "ui/style/Animator.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"
#include "ui/style/ViewEffect.h"

#include <QPainter>

namespace {

/// The faint dimming of the grid while the range panel is open; it never takes the pointer.
class DimOverlay : public QWidget {
public:
    explicit DimOverlay(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("dim"));
    }

    void setDim(bool dim)
    {
        if (dim == m_dim)
            return;
        m_dim = dim;
        m_alpha.start(m_alpha.value(), dim ? 0.025 : 0, Motion::dim(), [this] { update(); });
    }
    double alpha() const { return m_alpha.value(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_alpha.value() > 0)
            QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(m_alpha.value())));
    }

private:
    bool m_dim = false;
    Animator m_alpha { 0 };
};

constexpr int kBarBottom = 30;

} // namespace

CalendarPane::CalendarPane(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_canvas(new CalendarCanvas(this))
    , m_month(new MonthGrid(model, !model.month(), this))
    , m_toolbar(new SelectionToolbar(model, this))
    , m_dim(new DimOverlay(this))
    , m_actionBar(new ActionBar(
          model, [this] { return m_preview; }, this))
    // In the dark scheme both bars lift off the grid on a shadow of their own.
    , m_toolbarShadow(new BarShadow(m_toolbar, 8, 6, 2, 0.4))
    , m_actionBarShadow(new BarShadow(m_actionBar, 12, 12, 4, 0.4))
{
    setObjectName(QStringLiteral("calendarPane"));
    // The table holds only the model, so one table serves every picture.
    m_canvas->actions = paneActions(model);
    m_toolbar->hide();
    m_actionBar->hide();
    connect(m_actionBar, &ActionBar::previewChosen, this, &CalendarPane::setPreview);
    m_edit = model.editState().edit();
    m_model.observe(this, fields(), [this] { refresh(); });
    refresh();
}

CalendarPane::~CalendarPane()
{
    showPreview(std::nullopt);
}

CalendarModel::Changes CalendarPane::fields()
{
    using F = CalendarModel::Field;
    return ModelGridInput::fields()
        | CalendarModel::Changes { F::ScrollKey, F::MarkToolbar, F::SelectedOptions, F::Edit, F::Polls, F::PollDraft,
              F::Overview, F::Selection, F::BlackDark, F::EventTextSize };
}

std::optional<QUrl> CalendarPane::previewURL(const CalendarModel& model)
{
    const std::optional<EditState> edit = model.editState().edit();
    if (!edit)
        return std::nullopt;
    std::optional<QString> text;
    if (edit->view == EditView::Page) {
        if (const std::optional<AdminPage> page = model.editState().editPage())
            text = page->url;
    } else if (edit->view == EditView::Poll) {
        if (const std::optional<Poll> poll = model.polls().editPoll())
            text = poll->shareUrl;
    }
    if (!text)
        return std::nullopt;
    // Only the server's own kind of address is shown: https, or http on this machine.
    const QUrl address(*text, QUrl::StrictMode);
    if (!CalendarModel::openable(address))
        return std::nullopt;
    return address;
}

QPointF CalendarPane::toolbarCentre(const QRectF& anchor)
{
    return { anchor.center().x(), std::max(14.0, anchor.top() - 16) };
}

bool CalendarPane::dimmed(const CalendarModel& model, bool dark)
{
    return model.rangePanel().rangePanelShown() && !model.gridDrafts().drafting() && !dark;
}

void CalendarPane::setPreview(bool preview)
{
    if (preview == m_preview)
        return;
    m_preview = preview;
    refresh();
}

void CalendarPane::refresh()
{
    m_refreshedDark = ColorScheme::isDark(this);
    // Closing the editor or going back to a structure turns the preview off.
    const std::optional<EditState> edit = m_model.editState().edit();
    if (edit != m_edit) {
        m_edit = edit;
        if (!edit || edit->view == EditView::Structure)
            m_preview = false;
    }
    const bool month = m_model.month();
    // The month view's items are built while it is in use only.
    m_month->canvas()->setShelved(!month);
    if (month) {
        // Before it is shown: a month view that appears starts at the anchor's
        // month rather than scrolling there from where it was last left.
        hookLiveResize();
        m_month->refresh(ColorScheme::isDark(this));
    }
    m_month->setVisible(month);
    m_canvas->setVisible(!month);
    if (!month)
        applySnapshot();
    placeOverlays();
}

void CalendarPane::applySnapshot()
{
    GridBuildSettings settings { m_model.calendar(), m_model.preferences().eventTextSize(),
        m_model.preferences().blackDark() };
    const ModelGridInput input(m_model);
    const GridSnapshot snapshot = SnapshotBuilder::snapshot(input, ColorScheme::isDark(this), settings);
    // A drag begun on the picture of one server or account ends, uncommitted,
    // when the picture becomes another's.
    if (m_drawnOn != m_model.scope()) {
        m_canvas->cancelDrag();
        m_drawnOn = m_model.scope();
    }
    m_canvas->apply(snapshot, m_model.scrollKey());
}

void CalendarPane::placeOverlays()
{
    const bool month = m_model.month();
    const bool dark = ColorScheme::isDark(this);
    m_canvas->setGeometry(rect());
    m_month->setGeometry(rect());
    m_dim->setGeometry(rect());
    m_dim->setVisible(!month);
    static_cast<DimOverlay*>(m_dim)->setDim(!month && dimmed(m_model, dark));

    const std::optional<QRectF> anchor = m_model.editState().markToolbar();
    const bool toolbar = !month && anchor && !m_model.editState().selectedOptions().isEmpty();
    if (toolbar) {
        m_toolbar->refresh();
        m_toolbar->adjustSize();
        const QPointF centre = toolbarCentre(*anchor);
        m_toolbar->move(int(centre.x() - m_toolbar->width() / 2.0), int(centre.y() - m_toolbar->height() / 2.0));
        m_toolbar->raise();
    }
    showToolbar(toolbar);

    const std::optional<QUrl> address = m_preview ? previewURL(m_model) : std::nullopt;
    showPreview(address);

    const bool bar = m_edit && (m_edit->view == EditView::Page || m_edit->view == EditView::Poll);
    m_actionBar->setVisible(bar);
    if (bar) {
        m_actionBar->refresh();
        m_actionBar->adjustSize();
        m_actionBar->move((width() - m_actionBar->width()) / 2, height() - kBarBottom - m_actionBar->height());
        m_actionBar->raise();
    }
}

void CalendarPane::hookLiveResize()
{
    // The month rows keep their bitmaps while the window is resized by hand,
    // and repaint once when the resize ends.
    if (m_liveResizeHooked)
        return;
    ContentView* content = nullptr;
    for (QWidget* up = parentWidget(); up && !content; up = up->parentWidget())
        content = qobject_cast<ContentView*>(up);
    if (!content)
        return;
    m_liveResizeHooked = true;
    MonthCanvas* canvas = m_month->canvas();
    const QPointer<ContentView> watched(content);
    canvas->liveResize = [watched] { return watched && watched->resizingByHand(); };
    connect(content, &ContentView::resizeByHandEnded, canvas, &MonthCanvas::endLiveResize);
}

void CalendarPane::showToolbar(bool shown)
{
    if (shown == m_toolbarShown)
        return;
    m_toolbarShown = shown;
    // On its way out it keeps its last place and takes no more clicks.
    m_toolbar->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    if (shown) {
        // It comes in from where a fade out left it, not from a first frame at full strength.
        ViewEffect::on(m_toolbar)->setOpacity(m_toolbarFade.value());
        m_toolbarShadow->setStrength(m_toolbarFade.value());
        m_toolbar->show();
    }
    m_toolbarFade.animateTo(shown ? 1 : 0, Animation::easeOut(toolbarFade), [this] {
        const double opacity = m_toolbarFade.value();
        ViewEffect::on(m_toolbar)->setOpacity(opacity);
        m_toolbarShadow->setStrength(opacity);
        if (opacity <= 0 && !m_toolbarFade.isRunning())
            m_toolbar->hide();
    });
}

void CalendarPane::showPreview(const std::optional<QUrl>& address)
{
    if (!address) {
        delete m_previewView.data();
        m_loadedPreview.reset();
        return;
    }
    if (!m_previewView) {
        // Nothing of the previewed page stays on disk (the view's profile is
        // off the record). Without the web engine the calendar stays in view.
        WebView::Options options;
        options.background = toColor(Theme::surface(ColorScheme::isDark(this)));
        m_previewView = WebViews::create(options, this);
        if (!m_previewView)
            return;
        m_previewView->show();
    }
    m_previewView->setGeometry(rect());
    m_previewView->raise();
    // Compared with the address last loaded, not the page's own: a page that
    // redirects is not loaded again on every change.
    if (m_loadedPreview != address) {
        m_loadedPreview = address;
        m_previewView->load(*address);
    }
}

void CalendarPane::resizeEvent(QResizeEvent*)
{
    placeOverlays();
}

void CalendarPane::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The window's palette reaches every widget of it at its showing: the
    // pane's picture changes only with the scheme.
    if (event->type() == QEvent::PaletteChange && m_refreshedDark == ColorScheme::isDark(this))
        return;
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        refresh();
}
