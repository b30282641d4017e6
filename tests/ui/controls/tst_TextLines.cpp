// The lines an editor's text takes, as the fields that grow with their text
// count them: every paragraph at least one, wrapped lines each, within bounds.
#include "TestMain.h"
#include "ui/controls/TextLines.h"
#include "ui/controls/TolvaArea.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

// Each row lays its text out in a shown editor of known width, so the expected counts come from
// real wrapping and not from counting newline characters.
class TestTextLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Counted on the notes area's own editor, at a width that holds two
    // words of the test's and a known number of letters.
    void countsLaidOutLines_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("most");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << u"one line"_s << 1 << 99 << 1;
        QTest::newRow("paragraphs") << u"paragraphs"_s << 1 << 99 << 3;
        // Six words at two to a line make three lines, though the text is a single paragraph.
        QTest::newRow("wrapped lines") << u"wrapped"_s << 1 << 99 << 3;
        QTest::newRow("trailing newline") << u"trailing newline"_s << 1 << 99 << 2;
        // The newline after the six words opens an empty paragraph, which counts as a line of its
        // own: 3 + 1.
        QTest::newRow("wrapped, then a trailing newline") << u"wrapped newline"_s << 1 << 99 << 4;
        QTest::newRow("empty text") << u"empty"_s << 1 << 99 << 1;
        QTest::newRow("empty text, two at least") << u"empty"_s << 2 << 8 << 2;
        // Three and a half lines of letters without a space have to break inside the word, and the
        // half takes a fourth line.
        QTest::newRow("a long word") << u"long word"_s << 1 << 99 << 4;
        // Twelve paragraphs of one word each are cut to the most, 8.
        QTest::newRow("more than the most") << u"many"_s << 2 << 8 << 8;
    }
    void countsLaidOutLines()
    {
        QFETCH(QString, kind);
        QFETCH(int, least);
        QFETCH(int, most);
        QFETCH(int, lines);
        TolvaArea area(QString(), {});
        QPlainTextEdit& editor = *area.editor();
        const QFontMetricsF metrics(editor.font());
        const QString word = u"planning"_s;
        const double wordWidth = metrics.horizontalAdvance(word + u' ');
        area.resize(400, 600);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Two words and half of a third across.
        area.resize(area.width() - editor.viewport()->width() + int(std::ceil(2.5 * wordWidth)), 600);
        QCoreApplication::processEvents();
        const double across = editor.viewport()->width() - 2 * editor.document()->documentMargin();
        // The expected counts hold only while two words fit and a third does not; the extra 1
        // allows for the pixel that ceil may add.
        QVERIFY(across > 2 * wordWidth && across < 2.5 * wordWidth + 1);

        const QString sixWords = QStringList(6, word).join(u' ');
        const int letters = int(across / metrics.horizontalAdvance(u'x'));
        QString text;
        // The kind "empty" matches no branch below and leaves the text empty.
        if (kind == u"one line")
            text = word;
        else if (kind == u"paragraphs")
            text = u"a\nb\nc"_s;
        else if (kind == u"wrapped")
            text = sixWords;
        else if (kind == u"trailing newline")
            text = word + u'\n';
        else if (kind == u"wrapped newline")
            text = sixWords + u'\n';
        else if (kind == u"long word")
            text = QString(3 * letters + letters / 2, u'x');
        else if (kind == u"many")
            text = QStringList(12, word).join(u'\n');
        editor.setPlainText(text);
        // Lets pending layout work finish before the document's lines are counted.
        QCoreApplication::processEvents();
        QCOMPARE(textlines::count(*editor.document(), least, most), lines);
    }
};

TOLVA_TEST_MAIN(TestTextLines)
#include "tst_TextLines.moc"
