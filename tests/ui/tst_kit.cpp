/*
 * Tests the widget kit with Qt Test. Each check builds a widget, often in a fixed-width Column,
 * and shows it, grabs it or renders it. It then compares sizes with QFontMetricsF of the matching
 * Typography font, or compares single pixels with Palette colours. init puts every test in the
 * light appearance, so expected colours use the light variants. Tests that need the dark
 * appearance switch the shared Appearance themselves and restore it with a scope guard. Animated
 * states are awaited with QTRY macros, not read at once.
 */
#include "QueuedWork.h"
#include "ui/Appearance.h"
#include "ui/CardHeader.h"
#include "ui/Chip.h"
#include "ui/CircleIconButtonStyle.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/HoverCard.h"
#include "ui/InitialTile.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"
#include "ui/SearchPill.h"
#include "ui/SheetScaffold.h"
#include "ui/StatCard.h"
#include "ui/SymbolButton.h"
#include "ui/SymbolImage.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>
#include <thread>

namespace {

// Grabs the whole widget afresh on each call, so a read after a state change sees the new paint.
// Only the one pixel at point is returned.
QColor pixel(QWidget& widget, QPoint point)
{
    return widget.grab().toImage().pixelColor(point);
}

// Sends a button-less move straight to the widget, not through the window system, so its move
// handler runs before sendEvent returns. point is in widget coordinates and its global position is
// mapped from it.
void hover(QWidget& widget, QPointF point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

// Holds a widget in a layout of a fixed width, as a screen column would.
struct Column
{
    // The fixed width together with zero margins gives the children exactly width pixels between
    // them. This is why an expanding button in a Column(300) measures exactly 300.
    explicit Column(int width)
    {
        window.setFixedWidth(width);
        layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Waits for exposure so that layouts have run before any test reads sizes. A timeout is
    // recorded as a failure of the running test.
    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The window owns the layout and every widget added to it, and all of them go when the Column
    // leaves scope.
    QWidget window;
    QHBoxLayout* layout;
};

} // namespace

class KitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so no test inherits an appearance set by
    // the one before.
    void init() { applyAppearance(QStringLiteral("light")); }

    // The list names every symbol the interface asks for. Each name must be known and must draw
    // visible ink, not a blank or transparent image.
    void everyNamedSymbolIsShipped()
    {
        const QStringList used{"arrow.clockwise",
                               "arrow.down.doc.fill",
                               "arrow.right",
                               "building.2",
                               "calendar",
                               "chart.bar.fill",
                               "checkmark",
                               "checkmark.circle",
                               "checkmark.circle.fill",
                               "chevron.down",
                               "circle",
                               "clock",
                               "clock.fill",
                               "doc.richtext.fill",
                               "doc.text",
                               "doc.text.fill",
                               "dollarsign",
                               "ellipsis",
                               "envelope",
                               "exclamationmark.circle",
                               "exclamationmark.triangle.fill",
                               "flag.checkered",
                               "folder",
                               "folder.badge.plus",
                               "folder.fill",
                               "gauge.with.dots.needle.67percent",
                               "gearshape",
                               "gearshape.fill",
                               "hourglass",
                               "lock.fill",
                               "macwindow",
                               "magnifyingglass",
                               "menubar.rectangle",
                               "moon.zzz.fill",
                               "paperplane.fill",
                               "pencil",
                               "person.2",
                               "person.2.fill",
                               "person.fill",
                               "play.fill",
                               "plus",
                               "power",
                               "record.circle",
                               "stop.fill",
                               "sum",
                               "tablecells",
                               "tray",
                               "tray.full",
                               "tray.full.fill",
                               "trash",
                               "xmark",
                               "xmark.circle.fill"};
        // Each symbol is rendered in red at 24 pixels and its pixels with alpha above 128 are
        // counted. More than 20 means real ink was drawn and not just a stray edge.
        for (const QString& name : used) {
            QVERIFY2(Symbols::contains(name), qPrintable(name));
            const QImage image = Symbols::pixmap(name, Qt::red, 24).toImage();
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inked += image.pixelColor(x, y).alpha() > 128;
            QVERIFY2(inked > 20, qPrintable(name + QStringLiteral(" draws nothing")));
        }
        // An unknown name is rejected. symbolName reads the name back from an icon that
        // Symbols::icon built, so the two are checked as a round trip.
        QVERIFY(!Symbols::contains(QStringLiteral("no.such.symbol")));
        QCOMPARE(Symbols::symbolName(Symbols::icon(QStringLiteral("plus"))), QStringLiteral("plus"));
    }

    void symbolsAreTintedWithTheirColour()
    {
        // At 24 pixels the filled stop square covers the centre (12, 12). It must match the
        // requested colour exactly there, while the corner stays fully transparent.
        const QImage image = Symbols::pixmap(QStringLiteral("stop.fill"), QColor(10, 200, 30), 24).toImage();
        QCOMPARE(image.pixelColor(12, 12), QColor(10, 200, 30));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    void chipKeepsItsFullWidth()
    {
        // A narrow row: the neighbouring text gives way, the chips never do.
        Column column(300);
        // 300 pixels is too narrow for the long text and both chips together, so the layout has to
        // shrink something.
        auto* neighbour = new KitText(QStringLiteral("A long project name that has to give way"), Typography::body(),
                                      Palette::primaryLabel());
        auto* plain = new Chip(QStringLiteral("Overdue by 12 days"), Palette::blue());
        auto* withIcon = new Chip(QStringLiteral("Overdue by 12 days"), Palette::blue(), QStringLiteral("checkmark"));
        column.layout->addWidget(neighbour);
        column.layout->addWidget(plain);
        column.layout->addWidget(withIcon);
        column.show();
        // Measured in the chips' font, 10.5 medium, so the widths below follow from the same text
        // advance.
        const double text = QFontMetricsF(Typography::font(10.5, Typography::Weight::medium))
                                .horizontalAdvance(QStringLiteral("Overdue by 12 days"));
        // A plain chip is the text advance plus 14, rounded up: an advance of 100.2 gives 115. The
        // chip with a symbol also adds the symbol box for 8.5 and a 3-pixel gap.
        QCOMPARE(plain->width(), int(std::ceil(text + 14)));
        QCOMPARE(withIcon->width(), int(std::ceil(text + 14 + Symbols::boxSize(8.5) + 3)));
        // The neighbour ends up narrower than its size hint, which shows it gave way while the
        // chips kept their widths.
        QVERIFY(neighbour->width() < neighbour->sizeHint().width());
    }

    void searchPillClearButton()
    {
        SearchPill pill(QStringLiteral("Search clients"));
        pill.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pill));
        // The field has a fixed width of 150 whatever its text.
        QCOMPARE(pill.field()->width(), 150);
        QCOMPARE(pill.field()->placeholderText(), QStringLiteral("Search clients"));
        QVERIFY(!pill.clearButton()->isVisible());
        // Counts textChanged from the pill itself, not from its inner field.
        QSignalSpy changed(&pill, &SearchPill::textChanged);
        QTest::keyClick(pill.field(), Qt::Key_Space);
        QCOMPARE(pill.text(), QStringLiteral(" "));
        QVERIFY(pill.clearButton()->isVisible());
        QCOMPARE(pill.clearButton()->accessibleName(), QStringLiteral("Clear search"));
        pill.clearButton()->click();
        QCOMPARE(pill.text(), QString());
        QVERIFY(!pill.clearButton()->isVisible());
        // There are two emissions, one for the typed space and one for the clear button.
        QCOMPARE(changed.count(), 2);
    }

    void searchPillKeys()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit;
        auto* pill = new SearchPill(QStringLiteral("Search clients"));
        layout->addWidget(other);
        layout->addWidget(pill);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        // Ctrl+F pressed while another widget in the same window has focus still moves focus into
        // the pill's field.
        QTest::keyClick(other, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(pill->field()->hasFocus());
        QTest::keyClicks(pill->field(), QStringLiteral("harbor"));
        // A second Ctrl+F, with focus already in the field, selects the whole text.
        QTest::keyClick(pill->field(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(pill->field()->selectedText(), QStringLiteral("harbor"));

        // The search uses the text without spaces and tabs at its ends; a line break stays.
        pill->setText(QStringLiteral(" \tHarbor \t"));
        // query() trims spaces and tabs at the ends, while text() keeps the raw input.
        QCOMPARE(pill->query().text(), QStringLiteral("Harbor"));
        QCOMPARE(pill->text(), QStringLiteral(" \tHarbor \t"));
        pill->setText(QStringLiteral("a\n "));
        // Only spaces and tabs are trimmed: "a\n " gives "a\n", so the line feed stays.
        QCOMPARE(pill->query().text(), QStringLiteral("a\n"));

        // Escape both clears the text and takes focus out of the field.
        QTest::keyClick(pill->field(), Qt::Key_Escape);
        QCOMPARE(pill->text(), QString());
        QVERIFY(!pill->field()->hasFocus());

        // A hidden pill takes no Ctrl+F.
        pill->hide();
        other->setFocus();
        QTest::keyClick(other, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(other->hasFocus());
    }

    void glowButtonSizes_data()
    {
        // The horizontal padding added to the label advance differs by kind: 32 for prominent and
        // 26 for quiet.
        QTest::addColumn<bool>("prominent");
        QTest::addColumn<int>("padding");
        QTest::newRow("prominent") << true << 32;
        QTest::newRow("quiet") << false << 26;
    }

    void glowButtonSizes()
    {
        QFETCH(bool, prominent);
        QFETCH(int, padding);
        Column column(300);
        auto* hugging = new QPushButton(QStringLiteral("Create Invoice"));
        // The last argument chooses hugging (false) or expanding (true). The hugging button is
        // aligned left so the layout does not stretch it.
        GlowButtonStyle::apply(hugging, prominent, {}, false);
        auto* expanding = new QPushButton(QStringLiteral("Continue"));
        GlowButtonStyle::apply(expanding, prominent, {}, true);
        auto* stack = new QVBoxLayout;
        stack->addWidget(hugging, 0, Qt::AlignLeft);
        stack->addWidget(expanding);
        column.layout->addLayout(stack);
        column.show();
        const double label = QFontMetricsF(Typography::font(13, Typography::Weight::medium))
                                 .horizontalAdvance(QStringLiteral("Create Invoice"));
        // A hugging button is ceil(label advance at 13 medium + padding). For example, 90.3 + 32
        // gives 123.
        QCOMPARE(hugging->width(), int(std::ceil(label + padding)));
        // The expanding button fills the whole 300-pixel column, because Column has zero margins.
        QCOMPARE(expanding->width(), 300);
    }

    void glowButtonColours()
    {
        QPushButton inkButton(QStringLiteral("New Entry"));
        GlowButtonStyle* ink = GlowButtonStyle::apply(&inkButton, true, {});
        // Prominent with an empty colour list falls back to an ink fill with an inkInverse label.
        QCOMPARE(ink->fillColor(), Palette::ink().light());
        QCOMPARE(ink->labelColor(), Palette::inkInverse().light());
        QPushButton violetButton(QStringLiteral("Save"));
        GlowButtonStyle* violet = GlowButtonStyle::apply(&violetButton, true, Palette::violetBlue());
        // With violetBlue colours the reported fill is violet and the label is white.
        QCOMPARE(violet->fillColor(), Palette::violet());
        QCOMPARE(violet->labelColor(), QColor(Qt::white));
        QPushButton quietButton(QStringLiteral("Cancel"));
        GlowButtonStyle* quiet = GlowButtonStyle::apply(&quietButton, false, Palette::violetBlue());
        // A quiet button fills with surfaceRaised whatever colours it is given.
        QCOMPARE(quiet->fillColor(), Palette::surfaceRaised().light());

        // What is drawn: the fill in the middle of the capsule, nothing at its corner.
        violetButton.show();
        QVERIFY(QTest::qWaitForWindowExposed(&violetButton));
        // x = 8 at mid-height lies inside the capsule, and the fill's rgba must match violet
        // exactly.
        QCOMPARE(pixel(violetButton, QPoint(8, violetButton.height() / 2)).rgba(), Palette::violet().rgba());
        // grab would include the window background. Rendering into a transparent ARGB image, with
        // only DrawChildren, leaves the area outside the rounded corner at alpha 0.
        QImage alone(violetButton.size(), QImage::Format_ARGB32);
        alone.fill(Qt::transparent);
        violetButton.render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(alone.pixelColor(0, 0).alpha(), 0);
    }

    void disabledAndPressedOpacity()
    {
        QPushButton glow(QStringLiteral("Save"));
        GlowButtonStyle* glowStyle = GlowButtonStyle::apply(&glow, true, Palette::violetBlue());
        QPushButton circle(Symbols::icon(QStringLiteral("play.fill")), QString());
        CircleIconButtonStyle* circleStyle = CircleIconButtonStyle::apply(&circle, Palette::violetBlue(), 28);
        QCOMPARE(glowStyle->currentOpacity(), 1.0);
        glow.setEnabled(false);
        circle.setEnabled(false);
        // Disabled buttons fade to 0.45 for the glow style and 0.35 for the circle style.
        QCOMPARE(glowStyle->currentOpacity(), 0.45);
        QCOMPARE(circleStyle->currentOpacity(), 0.35);

        glow.setEnabled(true);
        glow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&glow));
        // The press animates, so the check waits for pressProgress to reach 1. At full press the
        // opacity is 0.8.
        QTest::mousePress(&glow, Qt::LeftButton);
        QTRY_COMPARE(glowStyle->pressProgress(), 1.0);
        QCOMPARE(glowStyle->currentOpacity(), 0.8);
        QTest::mouseRelease(&glow, Qt::LeftButton);
        // Release animates the progress back to 0.
        QTRY_COMPARE(glowStyle->pressProgress(), 0.0);
    }

    void circleButtonGeometry()
    {
        QPushButton button(Symbols::icon(QStringLiteral("stop.fill")), QString());
        CircleIconButtonStyle* style = CircleIconButtonStyle::apply(&button, {}, 28);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // apply with 28 fixes the button at 28 by 28 whatever its icon asks for.
        QCOMPARE(button.size(), QSize(28, 28));
        // 11.2 equals 0.4 × 28.
        QCOMPARE(style->symbolFontSize(), 11.2);
        QCOMPARE(style->fillColor(), Palette::ink().light());
        QCOMPARE(style->labelColor(), Palette::inkInverse().light());
        // The stop square in the middle is drawn in inkInverse on an ink circle.
        QCOMPARE(pixel(button, QPoint(14, 14)), Palette::inkInverse().light());
        // (14, 14) is inside the stop square, and (14, 3) is inside the circle but above the
        // square, so the two colours are told apart.
        QCOMPARE(pixel(button, QPoint(14, 3)), Palette::ink().light());
    }

    void initialTileLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initial");
        QTest::newRow("plain") << "acme"
                               << "A";
        // The composed é and the e followed by a combining acute accent both give the single
        // letter É. The combining mark is not dropped or left as a separate character.
        QTest::newRow("composed accent") << QString::fromUtf8("élan") << QString::fromUtf8("É");
        QTest::newRow("decomposed accent") << QString::fromUtf8("e\u0301lan") << QString::fromUtf8("É");
        // An empty text gives an empty initial, with no placeholder letter.
        QTest::newRow("empty") << ""
                               << "";
        // A character beyond 16 bits takes two UTF-16 units, and the initial keeps both rather
        // than half of the pair.
        QTest::newRow("beyond 16 bits") << QString::fromUcs4(U"\U0001D49Cx") << QString::fromUcs4(U"\U0001D49C");
    }

    void initialTileLetter()
    {
        QFETCH(QString, text);
        QFETCH(QString, initial);
        QCOMPARE(InitialTile(text, {}, 40).initial(), initial);
    }

    void initialTileWithoutColoursIsViolet()
    {
        // With no text and an empty colour list, the tile is rendered into a transparent image so
        // that the alpha of its fill can be read.
        InitialTile tile(QString(), {}, 40);
        tile.resize(40, 40);
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        tile.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QColor expected = Palette::violet();
        // The expected fill is violet at 16 % opacity. Red and blue are allowed a difference of 2
        // for premultiplication rounding.
        expected.setAlphaF(0.16f);
        const QColor drawn = image.pixelColor(20, 20);
        QCOMPARE(drawn.alpha(), expected.alpha());
        QVERIFY(std::abs(drawn.red() - expected.red()) <= 2 && std::abs(drawn.blue() - expected.blue()) <= 2);
    }

    void headersWithoutSubtitleShowTheTitleAlone()
    {
        CardHeader card(QStringLiteral("clock.fill"), {}, QStringLiteral("Today"));
        PageHeader page(QStringLiteral("Clients"));
        CardHeader cardWithSubtitle(QStringLiteral("clock.fill"), {}, QStringLiteral("Today"),
                                    QStringLiteral("3 entries"));
        card.show();
        page.show();
        cardWithSubtitle.show();
        const double title = QFontMetricsF(Typography::font(14, Typography::Weight::semibold)).height();
        // A card header without a subtitle is one title line at 14 semibold, but never below 24. A
        // line height of 17.3 gives 24, and one of 25.2 gives 26.
        QCOMPARE(card.sizeHint().height(), std::max(24, int(std::ceil(title))));
        QVERIFY(cardWithSubtitle.sizeHint().height() > card.sizeHint().height());
        // A page header without a subtitle is exactly one line at 28 medium, rounded up.
        QCOMPARE(page.sizeHint().height(),
                 int(std::ceil(QFontMetricsF(Typography::font(28, Typography::Weight::medium)).height())));
    }

    // Sizes are measured once per text and kept: each change that alters them is measured again.
    void textSizeFollowsEachChange()
    {
        const QFont body = Typography::body();
        KitText text(QStringLiteral("Hi"), body, Palette::primaryLabel());
        const QFontMetricsF metrics(body);
        // The width hint is the text advance rounded up, and it is measured again after setText.
        QCOMPARE(text.sizeHint().width(), int(std::ceil(metrics.horizontalAdvance(QStringLiteral("Hi")))));
        const QString longer = QStringLiteral("A much longer line of words to wrap");
        text.setText(longer);
        QCOMPARE(text.sizeHint().width(), int(std::ceil(metrics.horizontalAdvance(longer))));

        const QFont large = Typography::font(24, Typography::Weight::bold);
        // A font change re-measures both the width and the line height.
        text.setFont(large);
        QCOMPARE(text.sizeHint(), QSize(int(std::ceil(QFontMetricsF(large).horizontalAdvance(longer))),
                                        int(std::ceil(QFontMetricsF(large).height()))));

        // With a wrap width of 80 the text wraps at 80 even when offered 2000, so the two heights
        // are equal.
        text.setWordWrap(true, 80);
        const int oneLine = int(std::ceil(QFontMetricsF(large).height()));
        QVERIFY(text.heightForWidth(80) > 2 * oneLine);
        QCOMPARE(text.heightForWidth(2000), text.heightForWidth(80));
        // Without that width, 2000 pixels fit the whole text on one line, while 80 still wraps it.
        text.setWordWrap(true);
        QCOMPARE(text.heightForWidth(2000), oneLine);
        QVERIFY(text.heightForWidth(80) > 2 * oneLine);
        // The new, shorter text drops the old wrapped height: "Hi" fits on one line at 80.
        text.setText(QStringLiteral("Hi"));
        QCOMPARE(text.heightForWidth(80), oneLine);
    }

    // The line kept between paints draws the pixels a fresh drawText draws, through changes of
    // text, width and direction.
    void keptLineDrawsAsDrawText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("left") << QStringLiteral("Website redesign") << left;
        // Trailing spaces with right alignment check that the kept line places them as drawText
        // does.
        QTest::newRow("right, trailing spaces")
            << QStringLiteral("9:00 – 10:30  ") << int(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("centred at the top") << QStringLiteral("Mon 7 Dec") << int(Qt::AlignHCenter | Qt::AlignTop);
        QTest::newRow("bottom") << QStringLiteral("1:30") << int(Qt::AlignLeft | Qt::AlignBottom);
        // At 240 and at 150 pixels this text is too long and must be cut at a word boundary, as
        // elidedAtWords does.
        QTest::newRow("cut at a word") << QStringLiteral("A long project name that has to give way to its neighbour")
                                       << left;
        // Line breaks and tabs pass through a single-line draw, as in drawText with
        // TextSingleLine.
        QTest::newRow("line breaks and tabs") << QStringLiteral("Call\nwith\tthe\r\nclient") << left;
        // Right-to-left script, drawn first in a left-to-right widget and then in a mirrored one.
        QTest::newRow("right to left") << QStringLiteral("שלום עולם, מה שלומך היום?") << left;
    }

    void keptLineDrawsAsDrawText()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        const QFont font = Typography::body();
        KitText label(text, font, Palette::primaryLabel());
        label.setAlignment(Qt::Alignment(alignment));
        // The label paints through its kept line into a transparent image of its current size.
        const auto painted = [&] {
            QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            label.render(&image, {}, {}, QWidget::DrawChildren);
            return image;
        };
        // The reference is drawn with a fresh QPainter using the same font, pen, direction and
        // antialiasing. drawText gets TextSingleLine and the text cut by elidedAtWords at the
        // label's width.
        const auto drawn = [&] {
            QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setLayoutDirection(label.layoutDirection());
            painter.setFont(font);
            painter.setPen(Palette::primaryLabel().resolved());
            const QRectF area(label.rect());
            painter.drawText(area, alignment | Qt::TextSingleLine,
                             KitText::elidedAtWords(label.text(), QFontMetricsF(painter.font()), area.width()));
            return image;
        };
        // Lines are shared between labels of the same text: one in another font or direction
        // has lines of its own.
        KitText bold(text, Typography::font(20, Typography::Weight::bold), Palette::primaryLabel());
        KitText mirrored(text, font, Palette::primaryLabel());
        mirrored.setLayoutDirection(Qt::RightToLeft);
        for (KitText* twin : {&bold, &mirrored}) {
            twin->setAlignment(Qt::Alignment(alignment));
            twin->resize(240, 40);
            twin->grab();
        }
        // The bold twin must really measure wider, or the sharing check above would prove nothing.
        QVERIFY(bold.sizeHint().width() > label.sizeHint().width());
        label.resize(240, 40);
        // The second paint comes from the kept line, not a fresh layout, and must still match.
        QCOMPARE(painted(), drawn());
        QCOMPARE(painted(), drawn());
        // Each change of text, size and direction must invalidate the kept line before the next
        // paint.
        label.setText(text + QStringLiteral(" again"));
        QCOMPARE(painted(), drawn());
        label.resize(150, 30);
        QCOMPARE(painted(), drawn());
        label.setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(painted(), drawn());
    }

    void statCardShrinksBeforeCutting()
    {
        StatCard card(QStringLiteral("dollarsign"), Palette::mintTeal(), QStringLiteral("Billable value"),
                      QStringLiteral("$1,234,567,890.00"));
        // The value label is found by its text among the card's KitText children.
        KitText* value = nullptr;
        for (KitText* text : card.findChildren<KitText*>()) {
            if (text->text() == QLatin1String("$1,234,567,890.00"))
                value = text;
        }
        QVERIFY(value);
        const QFont full = Typography::font(24, Typography::Weight::medium, -0.6);
        const double natural = QFontMetricsF(full).horizontalAdvance(value->text());
        // With room for 70 % it shrinks to fit whole; with 40 % it stops at 60 % and is cut.
        const QFont shrunk = value->fittedFont(natural * 0.7);
        QVERIFY(std::abs(shrunk.pointSizeF() - full.pointSizeF() * 0.7) < 0.05);
        QCOMPARE(QFontMetricsF(shrunk).elidedText(value->text(), Qt::ElideRight, natural * 0.7 + 1), value->text());
        const QFont smallest = value->fittedFont(natural * 0.4);
        QCOMPARE(smallest.pointSizeF(), full.pointSizeF() * 0.6);
        QVERIFY(QFontMetricsF(smallest).elidedText(value->text(), Qt::ElideRight, natural * 0.4) != value->text());
        // With room to spare the full size is kept and nothing is enlarged.
        QCOMPARE(value->fittedFont(natural + 1).pointSizeF(), full.pointSizeF());
    }

    // The card carries its colours but draws its symbol in the secondary style, in both
    // appearances and after the colours change (the Due card turns orange-pink while overdue).
    void statCardSymbolIsSecondaryWhateverItsColours_data()
    {
        QTest::addColumn<ColorList>("colors");
        QTest::addColumn<ColorList>("recoloured");
        QTest::addColumn<bool>("dark");
        QTest::newRow("mint-teal") << Palette::mintTeal() << ColorList() << false;
        QTest::newRow("orange-pink, dark") << Palette::orangePink() << ColorList() << true;
        QTest::newRow("no colours") << ColorList() << ColorList() << false;
        QTest::newRow("recoloured") << Palette::violetPurple() << Palette::orangePink() << false;
    }
    void statCardSymbolIsSecondaryWhateverItsColours()
    {
        QFETCH(ColorList, colors);
        QFETCH(ColorList, recoloured);
        QFETCH(bool, dark);
        // The shared appearance is switched for this row, and the scope guard sets it back to
        // system even when a QCOMPARE returns early.
        Appearance::shared().setSetting(dark ? AppearanceSetting::dark : AppearanceSetting::light);
        const auto restore = qScopeGuard([] { Appearance::shared().setSetting(AppearanceSetting::system); });
        StatCard card(QStringLiteral("calendar"), colors, QStringLiteral("Due"), QStringLiteral("Mar 14"));
        if (!recoloured.isEmpty())
            card.setColors(recoloured);
        QCOMPARE(card.colors(), recoloured.isEmpty() ? colors : recoloured);
        // The width is at least 200 so the layout has room to place the symbol, and grab forces
        // layout and paint before the symbol is looked up.
        card.resize(card.sizeHint().expandedTo(QSize(200, 0)));
        card.grab();
        SymbolImage* shown = card.findChild<SymbolImage*>();
        QVERIFY(shown);
        // The reference is the same symbol at 11 medium in secondaryLabel, rendered at the size
        // the card gave its own.
        SymbolImage secondary(QStringLiteral("calendar"), 11, Typography::Weight::medium, Palette::secondaryLabel());
        secondary.resize(shown->size());
        const auto drawn = [](QWidget& symbol) {
            QImage image(symbol.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            symbol.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        const QImage expected = drawn(secondary);
        // The reference must differ from an all-transparent image of the same size and format, so
        // the equality below is not two blanks.
        QVERIFY(expected != QImage(expected.size(), expected.format()));
        QCOMPARE(drawn(*shown), expected);
    }

    // A shape drawn again is copied from the first drawing, so whatever tells two shapes apart
    // (size, corner, colours, pixel ratio) must draw them apart, and a copy must look as drawn:
    // off the main thread every shape is drawn afresh, and the two differ at most by the
    // rounding of the edges' blending.
    void shapesDrawnAgainLookAsDrawn()
    {
        // Each field is a property that can tell two drawings apart: pixel ratio, frame, corner
        // radius, fill and border.
        struct Shape
        {
            double ratio;
            QRectF frame;
            double radius;
            QColor fill;
            QColor border;
        };
        const auto draw = [](const Shape& shape) {
            QImage image((QSizeF(60, 40) * shape.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(shape.ratio);
            image.fill(Qt::white);
            QPainter painter(&image);
            KitPainter::fillShape(painter, shape.frame, shape.radius, shape.fill, shape.border);
            return image;
        };
        const QRectF frame(4, 4, 50, 30);
        // Each shape after the first changes a single property: fill, border, no border (an
        // invalid QColor), radius, a smaller frame, pixel ratio 2 or a negative radius. A drawing
        // reused across any of them would show.
        const std::vector<Shape> shapes{
            {1, frame, 8, Qt::red, Qt::blue},  {1, frame, 8, Qt::green, Qt::blue},
            {1, frame, 8, Qt::red, Qt::green}, {1, frame, 8, Qt::red, QColor()},
            {1, frame, 14, Qt::red, Qt::blue}, {1, frame.adjusted(0, 0, -10, -5), 8, Qt::red, Qt::blue},
            {2, frame, 8, Qt::red, Qt::blue},  {1, frame, -1, Qt::red, Qt::blue},
        };
        // Two rounds, so the second round finds every shape already drawn once and compares what
        // it gets back on the main thread against fresh drawings.
        for (int round = 0; round < 2; ++round) {
            for (const Shape& shape : shapes) {
                const QImage copied = draw(shape);
                QImage direct;
                // Drawn on a separate thread, which the test describes as drawn afresh. join runs
                // before any comparison, so capturing direct by reference is fine.
                std::thread([&] { direct = draw(shape); }).join();
                QCOMPARE(copied.size(), direct.size());
                for (int y = 0; y < copied.height(); ++y) {
                    for (int x = 0; x < copied.width(); ++x) {
                        const QColor a = copied.pixelColor(x, y);
                        const QColor b = direct.pixelColor(x, y);
                        // Each colour channel may differ by at most 2 for edge blending. Alpha is
                        // not compared, since both images start opaque white.
                        QVERIFY2(std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
                                     std::abs(a.blue() - b.blue()) <= 2,
                                 qPrintable(QStringLiteral("%1 at %2, %3").arg(round).arg(x).arg(y)));
                    }
                }
            }
        }
    }

    void glassCardPaddingAndShadow()
    {
        // With no padding and no shadow, the card is exactly its 80 by 40 content and reserves no
        // shadow margins.
        GlassCard tight(12, std::nullopt, false);
        auto* content = new QWidget;
        content->setFixedSize(80, 40);
        tight.setContent(content);
        tight.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tight));
        QCOMPARE(tight.size(), QSize(80, 40));
        QCOMPARE(tight.shadowMargins(), QMargins());

        GlassCard padded(12, 16, true);
        auto* inner = new QWidget;
        inner->setFixedSize(80, 40);
        padded.setContent(inner);
        padded.show();
        QVERIFY(QTest::qWaitForWindowExposed(&padded));
        // A padding of 16 on each side gives 80 + 32 = 112 by 40 + 32 = 72.
        QCOMPARE(padded.cardRect().size(), QSizeF(112, 72));
        // The border lies inside the card's frame: its outermost row is the hairline, not beyond it.
        const QImage image = padded.grab().toImage();
        const QRect card = padded.cardRect().toRect();
        // The card's top row is the hairline border and the row below it is the surface, so the
        // border is drawn inside the card rect.
        QCOMPARE(image.pixelColor(card.center().x(), card.top()), Palette::hairline().light());
        QCOMPARE(image.pixelColor(card.center().x(), card.top() + 1), Palette::surface().light());
    }

    void hoverCardRaisesOnlyTheFill()
    {
        // A card shown under the pointer starts hovered: the pointer rests elsewhere.
        QCursor::setPos(QPoint(-500, -500));
        HoverCard card(12, false);
        card.resize(120, 50);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCOMPARE(pixel(card, QPoint(60, 25)), Palette::surface().light());
        // The synthetic move sets hovering at once, but the fill animates, so the raised colour is
        // awaited.
        hover(card, QPointF(60, 25));
        QVERIFY(card.isHovering());
        QTRY_COMPARE(pixel(card, QPoint(60, 25)), Palette::surfaceRaised().light());
        // Hover leaves the border alone, and only selection turns it into the strong hairline.
        QCOMPARE(pixel(card, QPoint(60, 0)), Palette::hairline().light());
        card.setSelected(true);
        QCOMPARE(pixel(card, QPoint(60, 0)), Palette::hairlineStrong().light());
        // A Leave event ends hovering. Once settle reports true, the fill is still raised, which
        // follows the card being selected.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&card, &leave);
        QVERIFY(!card.isHovering());
        QVERIFY(settle(card));
        QCOMPARE(pixel(card, QPoint(60, 25)), Palette::surfaceRaised().light());

        QSignalSpy clicked(&card, &HoverCard::clicked);
        // A click in the middle emits clicked exactly once.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(60, 25));
        QCOMPARE(clicked.count(), 1);
    }

    void sheetScaffoldIsExactlyItsWidth()
    {
        auto* save = new QPushButton(QStringLiteral("Save"));
        GlowButtonStyle::apply(save, true, Palette::violetBlue());
        // The width passed is 440, with an empty colour list, a plain line edit as the body and
        // Save as the only footer button.
        SheetScaffold sheet(QStringLiteral("person.2.fill"), {}, QStringLiteral("New Client"), std::nullopt, 440,
                            new QLineEdit, {save});
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // The sheet is exactly the width it was given, not its content's hint. QRect::right is
        // left + width − 1, hence the −1 in the next check.
        QCOMPARE(sheet.width(), 440);
        // The footer's buttons sit at the trailing edge, inside its 20-point padding.
        QCOMPARE(save->geometry().right(), 440 - 20 - 1);
    }
};

// QTEST_MAIN creates the QApplication that widgets need, then runs every private slot as a test,
// with init before each one.
QTEST_MAIN(KitTest)
#include "tst_kit.moc"
