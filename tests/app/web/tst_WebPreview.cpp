// The page preview with the web engine's plugin: the pane loads it on
// demand, shows the poll's share address in its view over the calendar,
// and drops the view when the preview ends.

#include "ModelTestSupport.h"
#include "PaneTestSupport.h"
#include "TestMain.h"
#include "model/EditStateSection.h"

#include "app/pane/CalendarPane.h"
#include "app/web/WebViews.h"
#include "canvas/CalendarCanvas.h"
#include "model/PollsSection.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWebPreview : public ModelSuite {
    Q_OBJECT

private Q_SLOTS:
    // No web engine until a preview opens; then one view over the pane with
    // the address; none once the preview is off.
    void previewLoadsTheEngineOnDemand()
    {
        CalendarModel model;
        Poll shared = panetest::poll(u"p1"_s, {});
        shared.shareUrl = u"http://127.0.0.1:9/p/1"_s;
        model.polls().setPolls({ shared });
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
        CalendarPane pane(model);
        pane.resize(900, 700);
        pane.show();
        ModelEnvironment::settle();
        QVERIFY(!pane.previewView());
        QVERIFY(!WebViews::loaded());

        pane.setPreview(true);
        ModelEnvironment::settle();
        QVERIFY2(pane.previewView(), qPrintable(WebViews::failure()));
        QVERIFY(WebViews::loaded());
        QCOMPARE(pane.loadedPreview(), std::optional<QUrl>(QUrl(u"http://127.0.0.1:9/p/1"_s)));
        QCOMPARE(pane.previewView()->geometry(), pane.rect());

        pane.setPreview(false);
        ModelEnvironment::settle();
        QVERIFY(!pane.previewView());
        QVERIFY(!pane.loadedPreview());
        QVERIFY(pane.canvas()->isVisible());
    }
};

TOLVA_TEST_MAIN(TestWebPreview)
#include "tst_WebPreview.moc"
