// Renders every kit component in the light and the dark appearance to PNG files under
// PELLWICK_TEST_OUTPUT/gallery/ (one at 1x, one at 2x), for review by eye, and checks that each
// rendering holds a drawing.

#include "ui/AppBackground.h"
#include "ui/AppMark.h"
#include "ui/Appearance.h"
#include "ui/CardHeader.h"
#include "ui/Chip.h"
#include "ui/CircleIconButtonStyle.h"
#include "ui/ColorHelpers.h"
#include "ui/Divider.h"
#include "ui/EmptyHero.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/HoverCard.h"
#include "ui/IconBadge.h"
#include "ui/InitialTile.h"
#include "ui/KitText.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"
#include "ui/SearchPill.h"
#include "ui/SectionLabel.h"
#include "ui/SheetScaffold.h"
#include "ui/StatCard.h"
#include "ui/SymbolImage.h"
#include "ui/Symbols.h"
#include "ui/SystemImageLabel.h"
#include "ui/Typography.h"

#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

using Builder = std::function<QWidget*()>;

// Builds a push button with a Symbols icon only when symbol is non-empty, then hands all look and
// sizing to GlowButtonStyle; callers pass an empty colour list to exercise the style's default
// colours.
QPushButton* glowButton(const QString& text, bool prominent, const ColorList& colors, bool expands = false,
                        const QString& symbol = QString())
{
    auto* button = symbol.isEmpty() ? new QPushButton(text) : new QPushButton(Symbols::icon(symbol), text);
    GlowButtonStyle::apply(button, prominent, colors, expands);
    return button;
}

// Builds an icon-only button, with empty text, whose colours and diameter come from
// CircleIconButtonStyle.
QPushButton* circleButton(const QString& symbol, const ColorList& colors, double size)
{
    auto* button = new QPushButton(Symbols::icon(symbol), QString());
    CircleIconButtonStyle::apply(button, colors, size);
    return button;
}

// Widgets side by side (a row, centred vertically and packed to the left) or stacked.
QWidget* lineUp(QBoxLayout::Direction direction, const QList<QWidget*>& widgets, int spacing)
{
    auto* holder = new QWidget;
    auto* layout = new QBoxLayout(direction, holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Only LeftToRight counts as a row; any other direction adds widgets with default alignment
    // and no trailing stretch.
    const bool isRow = direction == QBoxLayout::LeftToRight;
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, isRow ? Qt::AlignVCenter : Qt::Alignment());
    // The stretch takes up the leftover width, so the widgets stay packed at the left instead of
    // spreading across the holder.
    if (isRow)
        layout->addStretch(1);
    return holder;
}

// Default gap of 12 between neighbours, the same as column.
QWidget* row(const QList<QWidget*>& widgets, int spacing = 12)
{
    return lineUp(QBoxLayout::LeftToRight, widgets, spacing);
}

QWidget* column(const QList<QWidget*>& widgets, int spacing = 12)
{
    return lineUp(QBoxLayout::TopToBottom, widgets, spacing);
}

KitText* bodyText(const QString& text)
{
    return new KitText(text, Typography::body(), Palette::primaryLabel());
}

// Lays every symbol name out four to a row: name index i goes to grid row i / 4, column i % 4, so
// index 9 lands in row 2, column 1. Each cell pairs the glyph at size 20 with its name as a
// caption.
QWidget* symbolSheet()
{
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    const QStringList names = Symbols::names();
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = row({new SymbolImage(names[i], 20, Typography::Weight::Medium, Palette::primaryLabel()),
                          new KitText(names[i], Typography::caption(), Palette::secondaryLabel())},
                         6);
        grid->addWidget(cell, i / 4, i % 4);
    }
    return holder;
}

// Shows one card at rest, one hovered and one selected, all fixed at 150 by 44.
QWidget* hoverCards()
{
    const auto card = [](const QString& text, bool selected) {
        auto* hoverCard = new HoverCard(12, selected);
        auto* label = bodyText(text);
        label->setContentsMargins(14, 10, 14, 10);
        hoverCard->setContent(label);
        hoverCard->setFixedSize(150, 44);
        return hoverCard;
    };
    HoverCard* hovered = card(QStringLiteral("Hovered"), false);
    // A synthetic pointer move at (40, 20), inside the 150 by 44 card, is sent straight to the
    // middle card so it renders in its hovered state without a real pointer.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 20), QPointF(40, 20), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hovered, &move);
    return row({card(QStringLiteral("At rest"), false), hovered, card(QStringLiteral("Selected"), true)});
}

// Puts a two-row form, one field filled and one empty, inside a SheetScaffold with a plain Cancel
// button and a prominent Save button.
QWidget* sheet()
{
    auto* form = new QWidget;
    auto* layout = new QFormLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(QStringLiteral("Name"), new QLineEdit(QStringLiteral("Acme Co")));
    layout->addRow(QStringLiteral("Email"), new QLineEdit);
    auto* save = glowButton(QStringLiteral("Save"), true, Palette::violetBlue());
    return new SheetScaffold(QStringLiteral("person.2.fill"), Palette::violetPurple(), QStringLiteral("New Client"),
                             QStringLiteral("Who you bill for your time."), 440, form,
                             {glowButton(QStringLiteral("Cancel"), false, {}), save});
}

// The list is built once, on first call, and keeps its order, so an index stored by render_data
// names the same entry when render runs. Each entry pairs a name used for the test row and file
// names with a builder that makes a fresh widget every time it is called.
const QList<QPair<QString, Builder>>& components()
{
    static const QList<QPair<QString, Builder>> list{
        {QStringLiteral("app-background"),
         [] {
             auto* background = new AppBackground;
             background->setFixedSize(240, 120);
             return background;
         }},
        {QStringLiteral("glass-card"),
         [] {
             auto* padded = new GlassCard(16, 16, false);
             padded->setContent(bodyText(QStringLiteral("Padded card")));
             auto* shadowed = new GlassCard(16, 16, true);
             shadowed->setContent(bodyText(QStringLiteral("With a shadow")));
             // std::nullopt is passed where the other two cards pass 16, to show the card's look
             // with that argument left empty.
             auto* tight = new GlassCard(8, std::nullopt, false);
             tight->setContent(bodyText(QStringLiteral("No padding")));
             return row({padded, shadowed, tight});
         }},
        {QStringLiteral("hover-card"), hoverCards},
        {QStringLiteral("icon-badge"),
         [] {
             return row({new IconBadge(QStringLiteral("clock.fill"), Palette::violet(), 24),
                         new IconBadge(QStringLiteral("person.2.fill"), Palette::violet(), 34),
                         new IconBadge(QStringLiteral("doc.text.fill"), Palette::violet(), 56)});
         }},
        {QStringLiteral("app-mark"), [] { return row({new AppMark(24), new AppMark(64), new AppMark(96)}); }},
        {QStringLiteral("initial-tile"),
         [] {
             // Covers avatar colours from the palette, an empty colour list, an accented first
             // letter, a one-letter name, an empty name and an explicit hex gradient, at three
             // sizes.
             return row({new InitialTile(QStringLiteral("Acme"), Palette::clientAvatarColors(QStringLiteral("Acme")), 40),
                         new InitialTile(QStringLiteral("Globex"), Palette::clientAvatarColors(QStringLiteral("Globex")), 40),
                         new InitialTile(QStringLiteral("Initech"), Palette::clientAvatarColors(QStringLiteral("Initech")), 40),
                         new InitialTile(QStringLiteral("élan"), {}, 40),
                         new InitialTile(QStringLiteral("A"), Palette::clientAvatarColors(QStringLiteral("A")), 28),
                         new InitialTile(QString(), {}, 28),
                         new InitialTile(QStringLiteral("zeta"), hexGradient(QStringLiteral("#12B886")), 56)});
         }},
        {QStringLiteral("card-header"),
         [] {
             auto* holder = column({new CardHeader(QStringLiteral("clock.fill"), Palette::violetBlue(),
                                                   QStringLiteral("Today"), QStringLiteral("3 entries")),
                                    new CardHeader(QStringLiteral("folder.fill"), {}, QStringLiteral("Projects"))});
             holder->setFixedWidth(320);
             return holder;
         }},
        {QStringLiteral("section-label"), [] { return row({new SectionLabel(QStringLiteral("Recent projects"))}); }},
        {QStringLiteral("page-header"),
         [] {
             auto* header = new PageHeader(QStringLiteral("Invoices"), QStringLiteral("12 total"),
                                           {glowButton(QStringLiteral("New Invoice"), true, {}, false, QStringLiteral("plus"))});
             auto* bare = new PageHeader(QStringLiteral("Clients"));
             auto* holder = column({header, bare}, 20);
             holder->setFixedWidth(560);
             return holder;
         }},
        {QStringLiteral("stat-card"),
         [] {
             auto* tracked = new StatCard(QStringLiteral("clock.fill"), Palette::violetBlue(), QStringLiteral("Tracked"),
                                          QStringLiteral("12:45"), QStringLiteral("18 entries"));
             auto* value = new StatCard(QStringLiteral("dollarsign"), Palette::mintTeal(), QStringLiteral("Billable value"),
                                        QStringLiteral("$12,345,678.90"), QStringLiteral("Before rounding"));
             // A fixed width of 150 with a long amount shows how the card copes when its value is
             // wider than usual.
             value->setFixedWidth(150);
             auto* plain = new StatCard(QStringLiteral("tray.full.fill"), Palette::amberOrange(),
                                        QStringLiteral("Unbilled"), QStringLiteral("$0.00"));
             auto* holder = row({tracked, value, plain});
             holder->setFixedWidth(560);
             return holder;
         }},
        {QStringLiteral("empty-hero"),
         [] {
             auto* hero = new EmptyHero(
                 QStringLiteral("person.2.fill"), Palette::violetPurple(), QStringLiteral("No clients yet"),
                 QStringLiteral("Add the people and companies you work for. Their rates and currencies carry into "
                                "projects and invoices."),
                 {glowButton(QStringLiteral("Add Client"), true, {}, false, QStringLiteral("plus"))});
             hero->setFixedSize(560, 360);
             return hero;
         }},
        {QStringLiteral("chip"),
         [] {
             // Chip takes a single colour, so the gradient lists give their first entry.
             return row({new Chip(QStringLiteral("Paid"), Palette::mintTeal().first(), QStringLiteral("checkmark")),
                         new Chip(QStringLiteral("Sent"), Palette::blue(), QStringLiteral("paperplane.fill")),
                         new Chip(QStringLiteral("Overdue"), Palette::crimson().first(),
                                  QStringLiteral("exclamationmark.circle")),
                         new Chip(QStringLiteral("Draft"), Palette::graphite().first()),
                         new Chip(QStringLiteral("82% of 40h"), Palette::amberOrange().first()),
                         new Chip(QStringLiteral("Acme Co"), colorFromHex(QStringLiteral("#4F7CFF")))},
                        6);
         }},
        {QStringLiteral("search-pill"),
         [] {
             auto* filled = new SearchPill(QStringLiteral("Search clients"));
             // One pill holds typed text while the other shows only its placeholder.
             filled->setText(QStringLiteral("acme"));
             return row({new SearchPill(QStringLiteral("Search projects")), filled});
         }},
        {QStringLiteral("glow-button"),
         [] {
             // A disabled prominent button sits in the same row as the enabled ones, so both
             // states appear in one picture.
             auto* disabled = glowButton(QStringLiteral("Create Invoice"), true, Palette::violetBlue());
             disabled->setEnabled(false);
             // The fourth argument, true, asks the style to let this button expand, so it is
             // placed alone below the row.
             auto* wide = glowButton(QStringLiteral("Get Started"), true, Palette::violetBlue(), true);
             auto* holder = column({row({glowButton(QStringLiteral("Save"), true, Palette::violetBlue()),
                                         glowButton(QStringLiteral("New Entry"), true, {}, false, QStringLiteral("plus")),
                                         glowButton(QStringLiteral("Export CSV"), false, {}, false,
                                                    QStringLiteral("tablecells")),
                                         glowButton(QStringLiteral("Cancel"), false, {}),
                                         disabled}),
                                    wide});
             holder->setFixedWidth(600);
             return holder;
         }},
        {QStringLiteral("circle-button"),
         [] {
             auto* disabled = circleButton(QStringLiteral("play.fill"), Palette::violetBlue(), 28);
             disabled->setEnabled(false);
             return row({circleButton(QStringLiteral("stop.fill"), Palette::crimson(), 28),
                         circleButton(QStringLiteral("play.fill"), Palette::violetBlue(), 28),
                         circleButton(QStringLiteral("play.fill"), {}, 28), disabled,
                         circleButton(QStringLiteral("plus"), Palette::mintTeal(), 40),
                         circleButton(QStringLiteral("stop.fill"), {}, 20)});
         }},
        {QStringLiteral("sheet-scaffold"), sheet},
        {QStringLiteral("system-image-label"),
         [] {
             // The third label is changed after it is made, with a callout font and a legible tint
             // of the mint colour, to show overrides next to the default labels.
             auto* copied = makeSystemImageLabel(QStringLiteral("Email copied"), QStringLiteral("checkmark"));
             copied->setFont(Typography::callout());
             copied->setColor(legibleTint(Palette::mintTeal().first()));
             return row({makeSystemImageLabel(QStringLiteral("Open Pellwick"), QStringLiteral("macwindow")),
                         makeSystemImageLabel(QStringLiteral("Stop"), QStringLiteral("stop.fill")), copied});
         }},
        {QStringLiteral("divider"),
         [] {
             auto* holder = column({bodyText(QStringLiteral("Above")), new Divider, bodyText(QStringLiteral("Below"))});
             holder->setFixedWidth(240);
             return holder;
         }},
        {QStringLiteral("symbols"), symbolSheet},
    };
    return list;
}

// Counts the pixels that differ from the top-left one: a blank rendering has none.
int drawnPixels(const QImage& image)
{
    // The top-left pixel lies in the host's 24-pixel margin, so it holds the background colour
    // that the count compares against.
    const QRgb background = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != background;
    }
    return count;
}

} // namespace

class tst_KitGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The interface font is applied before any widget is built so every rendering uses it; mkpath
    // creates the nested gallery folder and fails the run if it cannot.
    void initTestCase()
    {
        Typography::applyInterfaceFont();
        QVERIFY(QDir().mkpath(outputFolder()));
    }

    // Adds one row per component for each appearance, all light rows first and then all dark,
    // named like chip-dark; each row stores the component's index, which render looks up again.
    void render_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<int>("index");
        for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (int i = 0; i < components().size(); ++i)
                QTest::addRow("%s-%s", qPrintable(components()[i].first), qPrintable(appearance)) << appearance << i;
        }
    }

    void render()
    {
        QFETCH(QString, appearance);
        QFETCH(int, index);
        // The shared appearance is switched first and checked, so the grabs below show the
        // intended scheme.
        applyAppearance(appearance);
        QCOMPARE(Appearance::shared().isDark(), appearance == QLatin1String("dark"));

        // The component becomes a child of this stack-held background through the layout, so it is
        // destroyed with the host at the end of each row.
        AppBackground host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(components()[index].second());
        host.show();
        // Grabbing before the window is exposed could give an unpainted image.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Sizes the host to its hint but never below 120 by 60, so even a tiny component leaves a
        // picture with margin around it.
        host.resize(host.sizeHint().expandedTo(QSize(120, 60)));
        // Lets hover transitions finish, so the picture shows their end state.
        QTest::qWait(200);

        const QString name = components()[index].first + QLatin1Char('-') + appearance;
        const QImage normal = host.grab().toImage();
        QVERIFY(normal.save(outputFolder() + name + QStringLiteral(".png")));
        // The image has twice the host's pixel size and a device pixel ratio of 2, so render
        // paints in logical coordinates at double resolution: a 200 by 100 host gives a 400 by 200
        // image. It is filled with transparent first so unpainted areas hold no stray memory.
        QImage doubled(host.size() * 2, QImage::Format_ARGB32_Premultiplied);
        doubled.setDevicePixelRatio(2);
        doubled.fill(Qt::transparent);
        host.render(&doubled);
        QVERIFY(doubled.save(outputFolder() + name + QStringLiteral("@2x.png")));
        // Only the 1x grab is checked: it must differ from its corner colour in more than 50
        // pixels.
        QVERIFY2(drawnPixels(normal) > 50, qPrintable(name + QStringLiteral(" rendered nothing")));
    }

private:
    // PELLWICK_TEST_OUTPUT is pasted onto the literal, and the trailing slash lets file names be
    // appended directly.
    static QString outputFolder() { return QStringLiteral(PELLWICK_TEST_OUTPUT "/gallery/"); }
};

QTEST_MAIN(tst_KitGallery)
#include "tst_KitGallery.moc"
