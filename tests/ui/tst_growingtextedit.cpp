// The growing text field with lines far longer than a paragraph Qt can lay out quickly: they are
// held in pieces, and the text, copying, pasting and editing keys never see the joins.
#include "ui/GrowingTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QtTest>

namespace {

// The longest paragraph of the field's document.
int longestParagraph(const GrowingTextEdit& field)
{
    int longest = 0;
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length() - 1);
    return longest;
}

// 1,000,000 characters on one line: words, and a run without any break opportunity.
QString oneLongLine()
{
    QString text = QStringLiteral("Call notes ").repeated(50000);
    text += QString(450000, QLatin1Char('x'));
    return text;
}

} // namespace

class GrowingTextEditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set, or pasted (over a selection, between two lines), a million characters on one line lay
    // out as short paragraphs and read back exactly.
    void aLongLineIsHeldInPiecesAndReadsBackWhole()
    {
        const QString line = oneLongLine();
        GrowingTextEdit field(2, 4);
        field.resize(400, 100);
        field.show();
        field.setText(line);
        QCOMPARE(field.text(), line);
        QVERIFY(longestParagraph(field) <= 2 * GrowingTextEdit::pieceLength);

        field.setText(QStringLiteral("first\nlast"));
        QTextCursor cursor = field.textCursor();
        cursor.setPosition(2);
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        field.setTextCursor(cursor);
        QGuiApplication::clipboard()->setText(line + QStringLiteral("\r\nnext"));
        field.paste();
        QCOMPARE(field.text(), QStringLiteral("fi") + line + QStringLiteral("\nnextst"));
        QVERIFY(longestParagraph(field) <= 2 * GrowingTextEdit::pieceLength);

        // Undone, the paste leaves the text as it was; redone, it is back whole.
        field.undo();
        QCOMPARE(field.text(), QStringLiteral("first\nlast"));
        field.redo();
        QCOMPARE(field.text(), QStringLiteral("fi") + line + QStringLiteral("\nnextst"));
    }

    // Copying across a join copies the characters only; Backspace, Delete and the arrows act on
    // the characters on either side of it; a Return in a piece is one line break.
    void theJoinsAreInvisibleToEditing()
    {
        const QString line = QStringLiteral("0123456789").repeated(GrowingTextEdit::pieceLength / 10 * 3);
        GrowingTextEdit field(2, 4);
        field.setText(line);
        QCOMPARE(field.document()->blockCount(), 3);
        // The second piece starts after the first one's characters and the join.
        const int join = field.document()->findBlockByNumber(1).position();
        QCOMPARE(join, GrowingTextEdit::pieceLength + 1);
        QCOMPARE(field.documentPosition(GrowingTextEdit::pieceLength + 5), join + 5);

        QTextCursor cursor = field.textCursor();
        cursor.setPosition(join - 2);
        cursor.setPosition(join + 2, QTextCursor::KeepAnchor);
        field.setTextCursor(cursor);
        field.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("901"));

        cursor.setPosition(join);
        field.setTextCursor(cursor);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QString expected = line;
        expected.remove(GrowingTextEdit::pieceLength - 1, 1);
        QCOMPARE(field.text(), expected);
        // A deletion across a join, undone and redone, keeps the join soft.
        cursor.setPosition(join - 3);
        cursor.setPosition(join + 3, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        field.undo();
        QCOMPARE(field.text(), expected);
        field.redo();
        field.undo();
        QCOMPARE(field.text(), expected);
        cursor.setPosition(join - 1);
        field.setTextCursor(cursor);
        QTest::keyClick(&field, Qt::Key_Delete);
        expected.remove(GrowingTextEdit::pieceLength - 1, 1);
        QCOMPARE(field.text(), expected);
        QTest::keyClick(&field, Qt::Key_Left);
        QTest::keyClick(&field, Qt::Key_Right);
        QTest::keyClick(&field, Qt::Key_Right);
        QTest::keyClicks(&field, QStringLiteral("#"));
        expected.insert(GrowingTextEdit::pieceLength, QLatin1Char('#'));
        QCOMPARE(field.text(), expected);

        cursor.setPosition(field.documentPosition(10));
        field.setTextCursor(cursor);
        QTest::keyClick(&field, Qt::Key_Return);
        expected.insert(10, QLatin1Char('\n'));
        QCOMPARE(field.text(), expected);
    }

    // Whatever line breaks a text comes with read back as they were, long lines held in pieces
    // among them, also after typing elsewhere in it.
    void givenLineBreaksReadBackAsSet_data()
    {
        QTest::addColumn<QString>("text");
        const QString piece = QStringLiteral("0123456789").repeated(GrowingTextEdit::pieceLength / 10);
        QTest::newRow("CR LF, CR and LF") << QStringLiteral("a\r\nb\rc\nd\r\n\r\n");
        QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028\u2028b\u2029c\u2029");
        QTest::newRow("Qt's frame marks") << QStringLiteral("a\uFDD0b\uFDD1c");
        QTest::newRow("long lines between CR LFs")
            << piece.repeated(3) + QStringLiteral("\r\n") + piece.repeated(2) + QStringLiteral("\u2028x\r\n");
    }

    void givenLineBreaksReadBackAsSet()
    {
        QFETCH(QString, text);
        GrowingTextEdit field(2, 4);
        field.setText(text);
        QCOMPARE(field.text(), text);
        field.moveCursor(QTextCursor::End);
        QTest::keyClicks(&field, QStringLiteral("zz"));
        QCOMPARE(field.text(), text + QStringLiteral("zz"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        field.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&field, QStringLiteral("y"));
        QCOMPARE(field.text(), QLatin1Char('y') + text + QLatin1Char('z'));
    }

    // A line break typed among given ones is a line feed: Return in an empty line that a CR LF
    // opened, Shift+Return after a given line separator.
    void aTypedLineBreakIsALineFeed()
    {
        GrowingTextEdit field(2, 4);
        field.setText(QStringLiteral("a\r\n\r\nb"));
        field.setTextCursor(QTextCursor(field.document()->findBlockByNumber(1)));
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(field.text(), QStringLiteral("a\r\n\n\r\nb"));

        field.setText(QStringLiteral("a\u2028b"));
        QTextCursor cursor = field.textCursor();
        cursor.setPosition(2);
        field.setTextCursor(cursor);
        QTest::keyClick(&field, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(field.text(), QStringLiteral("a\u2028\nb"));
    }
};

QTEST_MAIN(GrowingTextEditTest)
#include "tst_growingtextedit.moc"
