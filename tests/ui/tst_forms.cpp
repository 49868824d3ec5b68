#include "ui/FieldFrame.h"
#include "ui/FormRow.h"
#include "ui/FormSection.h"
#include "ui/GroupedForm.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KitText.h"
#include "ui/ToggleSwitch.h"
#include "ui/Typography.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

class FormsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Typography::applyInterfaceFont(); }

    // Field labels of every section share one column as wide as the longest label: no label is
    // cut and every field starts at the same x.
    void labelColumnFitsTheLongestLabel()
    {
        GroupedForm form;
        form.resize(460, 400);
        FormSection* first = form.addSection(QStringLiteral("App"));
        FormSection* second = form.addSection(QStringLiteral("Billing"));
        auto* shortField = new QLineEdit;
        auto* longField = new QComboBox;
        auto* otherField = new QLineEdit;
        first->addRow(QStringLiteral("Name"), shortField);
        first->addRow(QStringLiteral("System tray while tracking"), longField);
        second->addRow(QStringLiteral("Hourly rate"), otherField);
        // A switch sits at the trailing edge and takes no part in the column.
        first->addRow(QStringLiteral("A switch with a label longer than all the others"), new ToggleSwitch);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const QList<KitText*> labels = form.findChildren<KitText*>();
        int checked = 0;
        for (KitText* label : labels) {
            if (label->text() == QLatin1String("App") || label->text() == QLatin1String("Billing"))
                continue;
            QVERIFY2(label->width() >= label->sizeHint().width(),
                     qPrintable(label->text() + QStringLiteral(" is cut")));
            ++checked;
        }
        QCOMPARE(checked, 4);
        const auto left = [&form](QWidget* field) { return field->mapTo(&form, QPoint(0, 0)).x(); };
        QCOMPARE(left(shortField), left(longField));
        QCOMPARE(left(otherField), left(longField));
    }

    // A form held shorter than its rows (a window on a small screen) scrolls; its rows keep the
    // heights they ask for, multi-line fields included. It asks for more as a row grows.
    // A field in a frame of the kit shows the focus as the other fields do: the frame's outline
    // turns into the focus ring.
    void fieldFrameOutlinesTheFocusedField_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("line") << false;
        QTest::newRow("multi-line") << true;
    }

    void fieldFrameOutlinesTheFocusedField()
    {
        QFETCH(bool, multiLine);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit;
        QWidget* field = multiLine ? static_cast<QWidget*>(new GrowingTextEdit(2, 4)) : new QLineEdit;
        auto* frame = new FieldFrame(field, QMargins(10, 7, 10, 7));
        layout->addWidget(other);
        layout->addWidget(frame);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto edge = [frame] { return frame->grab().toImage().pixelColor(1, frame->height() / 2); };
        // The grey outline against the violet ring.
        const auto isRing = [](const QColor& color) { return color.blue() - color.green() > 40; };
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QVERIFY(!isRing(edge()));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QVERIFY2(isRing(edge()), qPrintable(edge().name()));
        other->setFocus();
        QTRY_VERIFY(!isRing(edge()));
    }

    void shortFormScrollsAndKeepsItsRowsWhole()
    {
        GroupedForm form;
        FormSection* section = form.addSection();
        QList<GrowingTextEdit*> fields;
        for (int i = 0; i < 6; ++i) {
            fields << new GrowingTextEdit(3, 5);
            section->addRow(QStringLiteral("Field %1").arg(i), fields.last());
        }
        form.resize(460, 200);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int wanted = form.sizeHint().height();
        QVERIFY(wanted > 2 * form.height());
        for (GrowingTextEdit* field : fields)
            QCOMPARE(field->height(), field->sizeHint().height());
        QScrollBar* bar = form.findChild<QScrollArea*>()->verticalScrollBar();
        const int range = bar->maximum();
        QCOMPARE(range, wanted - form.height());

        section->addRow(QStringLiteral("More"), new QLineEdit);
        QTRY_VERIFY(form.sizeHint().height() > wanted);
        QTRY_VERIFY(bar->maximum() > range);
    }
};

QTEST_MAIN(FormsTest)
#include "tst_forms.moc"
