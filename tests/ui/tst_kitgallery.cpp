// Renders every kit component in the light and the dark appearance to PNG files under
// PELLWICK_TEST_OUTPUT/gallery/ (one at 1x, one at 2x), for review by eye, and checks that each
// rendering holds a drawing.

#include "QueuedWork.h"
#include "model/Calendar.h"
#include "model/DateRangePreset.h"
#include "ui/AdaptiveGrid.h"
#include "ui/AlertDialog.h"
#include "ui/AppBackground.h"
#include "ui/AppMark.h"
#include "ui/Appearance.h"
#include "ui/CapsuleMenuButton.h"
#include "ui/CardHeader.h"
#include "ui/Chip.h"
#include "ui/ChoicePicker.h"
#include "ui/CircleIconButtonStyle.h"
#include "ui/ColorHelpers.h"
#include "ui/ConfirmationDialog.h"
#include "ui/CurrencyPicker.h"
#include "ui/DatePicker.h"
#include "ui/Divider.h"
#include "ui/EmptyHero.h"
#include "ui/FormSection.h"
#include "ui/FormStepper.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/GroupedForm.h"
#include "ui/GrowingTextEdit.h"
#include "ui/HoverCard.h"
#include "ui/IconBadge.h"
#include "ui/InitialTile.h"
#include "ui/KitText.h"
#include "ui/ListDetailLayout.h"
#include "ui/ListRow.h"
#include "ui/PageHeader.h"
#include "ui/PageScaffold.h"
#include "ui/Palette.h"
#include "ui/PickerRow.h"
#include "ui/SearchPill.h"
#include "ui/SectionLabel.h"
#include "ui/SegmentedPicker.h"
#include "ui/SheetDialog.h"
#include "ui/SheetScaffold.h"
#include "ui/StatCard.h"
#include "ui/SymbolImage.h"
#include "ui/Symbols.h"
#include "ui/SystemImageLabel.h"
#include "ui/ToggleSwitch.h"
#include "ui/Typography.h"

#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

using Builder = std::function<QWidget*()>;

// Builds a plain QPushButton, with a symbol icon only when symbol is non-empty, and hands it to
// GlowButtonStyle::apply along with prominent, colors and expands; several callers pass an empty
// colour list.
QPushButton* glowButton(const QString& text, bool prominent, const ColorList& colors, bool expands = false,
                        const QString& symbol = QString())
{
    auto* button = symbol.isEmpty() ? new QPushButton(text) : new QPushButton(Symbols::icon(symbol), text);
    GlowButtonStyle::apply(button, prominent, colors, expands);
    return button;
}

// The button carries only an icon and empty text, so the circle style alone decides its look at
// the given size.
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
    // Only LeftToRight counts as a row: any other direction gets no vertical centring and no
    // trailing stretch.
    const bool isRow = direction == QBoxLayout::LeftToRight;
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, isRow ? Qt::AlignVCenter : Qt::Alignment());
    // The stretch takes all spare width, so a row placed in a wider holder, such as the 600 px
    // glow-button holder, keeps its widgets packed at the left instead of spreading them out.
    if (isRow)
        layout->addStretch(1);
    return holder;
}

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
    // Body-sized text in the primary label colour, the default text used across the gallery pages.
    return new KitText(text, Typography::body(), Palette::primaryLabel());
}

// Moves the pointer over a widget once it shows (a card shown takes the pointer's real place
// first), before the picture is taken.
void hoverOver(QWidget* widget)
{
    // The timer uses the widget as its context, so it is dropped if the widget is deleted first;
    // the 50 ms wait lets the host window show before the move. The event is sent straight to the
    // widget at its centre, e.g. (75, 22) for a 150 x 44 card, with the matching global point from
    // mapToGlobal.
    QTimer::singleShot(50, widget, [widget] {
        const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, inside, widget->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    });
}

// A dialog drawn in place, as part of the gallery page rather than a window of its own.
QWidget* inPlace(QDialog* dialog)
{
    // With delete-on-close off, closing the dialog does not destroy a widget the host layout owns;
    // Qt::Widget flags turn it from a top-level window into a child that lays out inside the
    // gallery host.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowFlags(Qt::Widget);
    return dialog;
}

ListRow* listRow(const QString& title, const QString& detail, bool selected)
{
    auto* row = new ListRow(10, selected, false);
    // Title over a caption-sized detail line, 2 px apart, inset 12 px on the sides and 8 px top
    // and bottom.
    auto* text = column({bodyText(title), new KitText(detail, Typography::caption(), Palette::secondaryLabel())}, 2);
    text->setContentsMargins(12, 8, 12, 8);
    row->setContent(text);
    return row;
}

// Rows lie straight on the list's background: their hover fill is the card colour.
QWidget* listRows()
{
    // The middle row is kept in its own variable so hoverOver can target it after it has been
    // placed in the column.
    ListRow* hovered = listRow(QStringLiteral("INV-2026-002"), QStringLiteral("Globex \u00b7 Hovered"), false);
    auto* rows =
        column({listRow(QStringLiteral("INV-2026-001"), QStringLiteral("Acme Co \u00b7 At rest"), false), hovered,
                listRow(QStringLiteral("INV-2026-003"), QStringLiteral("Initech \u00b7 Selected"), true)},
               2);
    // hoverOver only schedules the move, so it runs once the rows sit inside the shown host.
    hoverOver(hovered);
    return rows;
}

QWidget* clientCard(const QString& name)
{
    auto* card = new GlassCard(16, 16, false);
    // Avatar tile beside a name and a fixed rate caption; the tile colours come from the client
    // name.
    card->setContent(row({new InitialTile(name, Palette::clientAvatarColors(name), 36),
                          column({bodyText(name), new KitText(QStringLiteral("USD · $100/h"), Typography::caption(),
                                                              Palette::secondaryLabel())},
                                 2)},
                         10));
    return card;
}

QWidget* pageScaffold()
{
    auto* page = new PageScaffold;
    auto* search = new SearchPill(QStringLiteral("Search clients"));
    page->addItem(
        new PageHeader(QStringLiteral("Clients"), QStringLiteral("6 clients"),
                       {search, glowButton(QStringLiteral("New Client"), true, {}, false, QStringLiteral("plus"))}));
    // Static, so the grid's builder lambda can read it without a capture, even when it builds
    // cards after this function has returned.
    static const QStringList names{QStringLiteral("Acme Co"), QStringLiteral("Globex"),
                                   QStringLiteral("Initech"), QStringLiteral("Umbrella"),
                                   QStringLiteral("Hooli"),   QStringLiteral("Stark Industries")};
    // Each key uses the first free kind and the list position as its id, so key.id leads back to a
    // name; names.value gives an empty string for an id out of range.
    QList<RowKey> keys;
    for (int i = 0; i < names.size(); ++i)
        keys.append({RowKey::firstFreeKind, i});
    auto* grid = new AdaptiveGrid([](const RowKey& key) { return clientCard(names.value(int(key.id))); });
    grid->setKeys(keys);
    page->addItem(grid);
    // A fixed size gives the adaptive grid a set width to lay its six cards into, so the picture
    // stays the same from run to run.
    page->setFixedSize(900, 330);
    return page;
}

QWidget* listDetail()
{
    auto* list = new PageScaffold;
    // The list column gets its own margins and spacing here, on top of what PageScaffold sets by
    // default.
    list->columnLayout()->setContentsMargins(22, 2, 22, 22);
    list->columnLayout()->setSpacing(16);
    list->addItem(new SectionLabel(QStringLiteral("Invoices")));
    list->addItem(listRows());
    auto* detail =
        new EmptyHero(QStringLiteral("doc.text.fill"), Palette::violetBlue(), QStringLiteral("No invoice selected"),
                      QStringLiteral("Choose an invoice on the left."), {});
    auto* split = new ListDetailLayout(list, detail);
    split->setFixedSize(820, 300);
    return split;
}

QWidget* menuButtons()
{
    auto* filter = new CapsuleMenuButton(CapsuleMenuButton::Look::filter, QStringLiteral("person.2.fill"),
                                         QStringLiteral("All clients"));
    auto* mark = new CapsuleMenuButton(CapsuleMenuButton::Look::labeled, QStringLiteral("checkmark.circle"),
                                       QStringLiteral("Mark as\u2026"));
    auto* more = new CapsuleMenuButton(CapsuleMenuButton::Look::symbolOnly, QStringLiteral("ellipsis"));
    auto* focused =
        new CapsuleMenuButton(CapsuleMenuButton::Look::filter, QStringLiteral("calendar"), QStringLiteral("This Week"));
    // The focused button also gets the date-range preset rows, with thisWeek as the current value,
    // matching its "This Week" title.
    focused->setPickerRows(presetPickerRows(), QVariant::fromValue(DateRangePreset::thisWeek));
    // The focus call is queued, so it runs from the event loop once the button is inside the shown
    // host rather than while it has no window.
    QMetaObject::invokeMethod(
        focused, [focused] { focused->setFocus(); }, Qt::QueuedConnection);
    return row({filter, focused, mark, more}, 10);
}

GroupedForm* sampleForm()
{
    auto* form = new GroupedForm;
    FormSection* client = form->addSection(QStringLiteral("Client"));
    client->addRow(QStringLiteral("Name"), new QLineEdit(QStringLiteral("Acme Co")));
    auto* currency = new CurrencyPicker;
    currency->setCurrentCode(QStringLiteral("EUR"));
    client->addRow(QStringLiteral("Currency"), currency);
    // The rate holds a letter o, not a number, which matches the red caption added below it.
    auto* rate = new QLineEdit(QStringLiteral("12o"));
    client->addRow(QStringLiteral("Hourly rate"), rate);
    // addCaption returns the caption in the given colour, and the static setCaption then fills in
    // its text.
    KitText* caption = client->addCaption(Palette::systemRed());
    FormSection::setCaption(caption, QStringLiteral("Enter a number like 120 or 120.50"));
    auto* project = new ChoicePicker;
    project->setRows({{QStringLiteral("Website"), 1}, {QStringLiteral("Brand refresh"), 2}});
    client->addRow(QStringLiteral("Project"), project);

    FormSection* time = form->addSection(QStringLiteral("Time"));
    // Both pickers share one calendar and the same instant, one showing date and time and the
    // other only the date.
    const Calendar calendar = Calendar::current();
    auto* start = new DatePicker(DatePicker::Components::dateAndTime, calendar);
    start->setValue(1'773'130'500); // a Tuesday in March, mid-morning
    time->addRow(QStringLiteral("Start"), start);
    auto* issued = new DatePicker(DatePicker::Components::date, calendar);
    issued->setValue(1'773'130'500);
    time->addRow(QStringLiteral("Issue date"), issued);
    // Range 0 to 365 in steps of 1; the formatter turns the value into the row text, so the value
    // 14 reads "Due in 14 days".
    auto* due = new FormStepper(0, 365, 1, [](qint64 days) { return QStringLiteral("Due in %1 days").arg(days); });
    due->setValue(14);
    time->addRow(due);
    auto* rounding = new SegmentedPicker({QStringLiteral("None"), QStringLiteral("6 min"), QStringLiteral("15 min")});
    // Index 2 selects "15 min", the third segment.
    rounding->setCurrentIndex(2);
    time->addRow(QStringLiteral("Rounding"), rounding);
    auto* details = new ToggleSwitch;
    details->setChecked(true);
    time->addRow(QStringLiteral("Show entry details"), details);
    auto* notes = new GrowingTextEdit(2, 5);
    notes->setPlainText(QStringLiteral("Design review and two rounds of changes."));
    time->addRow(notes);
    return form;
}

QWidget* groupedForm()
{
    GroupedForm* form = sampleForm();
    // A fixed width gives the form a set width for its labelled rows and the growing text edit.
    form->setFixedWidth(480);
    return form;
}

QWidget* sheetDialog()
{
    // A smaller form than sampleForm: one untitled section holding two rows.
    auto* form = new GroupedForm;
    FormSection* section = form->addSection();
    section->addRow(QStringLiteral("Name"), new QLineEdit(QStringLiteral("Website")));
    auto* client = new ChoicePicker;
    client->setRows({{QStringLiteral("Acme Co"), 1}, {QStringLiteral("Globex"), 2}});
    section->addRow(QStringLiteral("Client"), client);
    auto* sheet = new SheetDialog(QStringLiteral("folder.fill"), hexGradient(QStringLiteral("#12B886")),
                                  QStringLiteral("New Project"), QStringLiteral("Track time against it."), 440, form);
    sheet->addCancelButton();
    // The default button is disabled right away, so the picture shows its disabled state next to
    // an enabled Cancel.
    sheet->addDefaultButton(QStringLiteral("Create"))->setEnabled(false);
    return inPlace(sheet);
}

// A dialog as its own window draws it, sized by its own rules.
QWidget* windowPicture(QDialog* dialog)
{
    // The dialog is shown as a real window so it sizes itself; a failed wait only logs a warning
    // and the grab still goes ahead. The label keeps the grabbed pixmap, and the dialog is deleted
    // straight after, so only a static picture reaches the gallery.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        qWarning("The dialog did not show");
    auto* picture = new QLabel;
    picture->setPixmap(dialog->grab());
    delete dialog;
    return picture;
}

QWidget* messageDialogs()
{
    // Four cases: a confirmation with a message, a short alert, a confirmation with an empty
    // message, and an alert with a longer message.
    auto* confirm = new ConfirmationDialog(QStringLiteral("Delete \u201cAcme Co\u201d?"),
                                           QStringLiteral("Its 3 projects and all their time entries will be deleted."),
                                           QStringLiteral("Delete"));
    auto* alert =
        new AlertDialog(QStringLiteral("Client has invoices"), QStringLiteral("Delete Acme Co's invoices first."));
    auto* titleOnly = new ConfirmationDialog(QStringLiteral("Delete 2 entries?"), QString(), QStringLiteral("Delete"));
    auto* longMessage =
        new AlertDialog(QStringLiteral("Billed entries are read-only"),
                        QStringLiteral("This time is on an invoice. Delete the invoice to release its entries before "
                                       "editing or deleting them."));
    // Each windowPicture call shows, grabs and deletes its dialog while the page is being built,
    // before the host window appears, and the four pictures are laid out two by two.
    return column({row({windowPicture(confirm), windowPicture(alert)}, 24),
                   row({windowPicture(titleOnly), windowPicture(longMessage)}, 24)},
                  24);
}

QWidget* symbolSheet()
{
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    // Four cells per grid row: cell i goes to row i / 4 and column i % 4, so i = 9 lands in row 2,
    // column 1.
    const QStringList names = Symbols::names();
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = row({new SymbolImage(names[i], 20, Typography::Weight::medium, Palette::primaryLabel()),
                          new KitText(names[i], Typography::caption(), Palette::secondaryLabel())},
                         6);
        grid->addWidget(cell, i / 4, i % 4);
    }
    return holder;
}

QWidget* hoverCards()
{
    // Every card gets the same fixed 150 x 44 size and text inset, so the three states differ only
    // in how they are drawn.
    const auto card = [](const QString& text, bool selected) {
        auto* hoverCard = new HoverCard(12, selected);
        auto* label = bodyText(text);
        label->setContentsMargins(14, 10, 14, 10);
        hoverCard->setContent(label);
        hoverCard->setFixedSize(150, 44);
        return hoverCard;
    };
    // The hovered card is built first so hoverOver can be aimed at it; it still sits in the middle
    // of the row.
    HoverCard* hovered = card(QStringLiteral("Hovered"), false);
    hoverOver(hovered);
    return row({card(QStringLiteral("At rest"), false), hovered, card(QStringLiteral("Selected"), true)});
}

QWidget* sheet()
{
    // The sheet body is a plain QFormLayout, not a GroupedForm, and the buttons pass as a list: a
    // non-prominent Cancel with no colours, then a prominent Save.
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

const QList<QPair<QString, Builder>>& components()
{
    // Built once on the first call and shared by render_data and render, so an index taken in one
    // refers to the same entry in the other; each builder makes new widgets every time it runs.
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
             // This card passes std::nullopt as its second argument where the other two pass 16.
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
        {QStringLiteral("app-mark"),
         [] {
             return row({new AppMark(24), new AppMark(64), new AppMark(96)});
         }},
        {QStringLiteral("initial-tile"),
         [] {
             // Besides three named clients, the row covers an accented lower-case name with no
             // colours, a single letter, an empty name with no colours, and an explicit gradient
             // at a larger size.
             return row(
                 {new InitialTile(QStringLiteral("Acme"), Palette::clientAvatarColors(QStringLiteral("Acme")), 40),
                  new InitialTile(QStringLiteral("Globex"), Palette::clientAvatarColors(QStringLiteral("Globex")), 40),
                  new InitialTile(QStringLiteral("Initech"), Palette::clientAvatarColors(QStringLiteral("Initech")),
                                  40),
                  new InitialTile(QStringLiteral("élan"), {}, 40),
                  new InitialTile(QStringLiteral("A"), Palette::clientAvatarColors(QStringLiteral("A")), 28),
                  new InitialTile(QString(), {}, 28),
                  new InitialTile(QStringLiteral("zeta"), hexGradient(QStringLiteral("#12B886")), 56)});
         }},
        {QStringLiteral("card-header"),
         [] {
             // The second header passes an empty colour list and no subtitle.
             auto* holder = column({new CardHeader(QStringLiteral("clock.fill"), Palette::violetBlue(),
                                                   QStringLiteral("Today"), QStringLiteral("3 entries")),
                                    new CardHeader(QStringLiteral("folder.fill"), {}, QStringLiteral("Projects"))});
             holder->setFixedWidth(320);
             return holder;
         }},
        {QStringLiteral("section-label"), [] { return row({new SectionLabel(QStringLiteral("Recent projects"))}); }},
        {QStringLiteral("page-header"),
         [] {
             auto* header =
                 new PageHeader(QStringLiteral("Invoices"), QStringLiteral("12 total"),
                                {glowButton(QStringLiteral("New Invoice"), true, {}, false, QStringLiteral("plus"))});
             // A header built from a title alone, shown beneath the full one for contrast.
             auto* bare = new PageHeader(QStringLiteral("Clients"));
             auto* holder = column({header, bare}, 20);
             holder->setFixedWidth(560);
             return holder;
         }},
        {QStringLiteral("stat-card"),
         [] {
             auto* tracked =
                 new StatCard(QStringLiteral("clock.fill"), Palette::violetBlue(), QStringLiteral("Tracked"),
                              QStringLiteral("12:45"), QStringLiteral("18 entries"));
             auto* value =
                 new StatCard(QStringLiteral("dollarsign"), Palette::mintTeal(), QStringLiteral("Billable value"),
                              QStringLiteral("$12,345,678.90"), QStringLiteral("Before rounding"));
             // The width is capped at 150 while the value is a long amount, so this card shows how
             // a long value fits a narrow card.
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
             // Chips take a single colour, so the gradient palettes give their first stop through
             // first().
             return row({new Chip(QStringLiteral("Paid"), Palette::mintTeal().first(), QStringLiteral("checkmark")),
                         new Chip(QStringLiteral("Sent"), Palette::blue(), QStringLiteral("paperplane.fill")),
                         new Chip(QStringLiteral("Overdue"), Palette::crimson().first(),
                                  QStringLiteral("exclamationmark.circle")),
                         new Chip(QStringLiteral("Draft"), Palette::systemGray()),
                         new Chip(QStringLiteral("82% of 40h"), Palette::amberOrange().first()),
                         new Chip(QStringLiteral("Acme Co"), colorFromHex(QStringLiteral("#4F7CFF")))},
                        6);
         }},
        {QStringLiteral("search-pill"),
         [] {
             // One pill stays empty to show its placeholder, and the other holds typed text.
             auto* filled = new SearchPill(QStringLiteral("Search clients"));
             filled->setText(QStringLiteral("acme"));
             return row({new SearchPill(QStringLiteral("Search projects")), filled});
         }},
        {QStringLiteral("glow-button"),
         [] {
             auto* disabled = glowButton(QStringLiteral("Create Invoice"), true, Palette::violetBlue());
             disabled->setEnabled(false);
             // The last argument is true for this button alone, and it sits on its own line
             // beneath the row.
             auto* wide = glowButton(QStringLiteral("Get Started"), true, Palette::violetBlue(), true);
             auto* holder =
                 column({row({glowButton(QStringLiteral("Save"), true, Palette::violetBlue()),
                              glowButton(QStringLiteral("New Entry"), true, {}, false, QStringLiteral("plus")),
                              glowButton(QStringLiteral("Export CSV"), false, {}, false, QStringLiteral("tablecells")),
                              glowButton(QStringLiteral("Cancel"), false, {}), disabled}),
                         wide});
             holder->setFixedWidth(600);
             return holder;
         }},
        {QStringLiteral("circle-button"),
         [] {
             // Disabled after styling, so the picture shows the disabled look of a styled button.
             auto* disabled = circleButton(QStringLiteral("play.fill"), Palette::violetBlue(), 28);
             disabled->setEnabled(false);
             return row({circleButton(QStringLiteral("stop.fill"), Palette::crimson(), 28),
                         circleButton(QStringLiteral("play.fill"), Palette::violetBlue(), 28),
                         circleButton(QStringLiteral("play.fill"), {}, 28), disabled,
                         circleButton(QStringLiteral("plus"), Palette::mintTeal(), 40),
                         circleButton(QStringLiteral("stop.fill"), {}, 20)});
         }},
        {QStringLiteral("sheet-scaffold"), sheet},
        {QStringLiteral("sheet-dialog"), sheetDialog},
        {QStringLiteral("message-dialogs"), messageDialogs},
        {QStringLiteral("grouped-form"), groupedForm},
        {QStringLiteral("capsule-menu-button"), menuButtons},
        {QStringLiteral("list-row"),
         [] {
             QWidget* rows = listRows();
             rows->setFixedWidth(300);
             return rows;
         }},
        {QStringLiteral("page-scaffold"), pageScaffold},
        {QStringLiteral("list-detail"), listDetail},
        {QStringLiteral("system-image-label"),
         [] {
             // This label is restyled after it is made: the callout font, and legibleTint applied
             // to the first mint teal stop.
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
    // The top-left pixel is taken as the background, and each pixel that differs adds 1 through
    // the bool-to-int sum. An image with 10 differing pixels gives 10, which fails the check in
    // render that asks for more than 50.
    const QRgb background = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != background;
    }
    return count;
}

} // namespace

// Data-driven Qt test: initTestCase runs once, then render runs once for each row that render_data
// adds.
class KitGalleryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The interface font is applied before any widget is built, so every rendering measures
        // text with it.
        Typography::applyInterfaceFont();
        // mkpath also returns true when the folder already exists, so repeat runs pass.
        QVERIFY(QDir().mkpath(outputFolder()));
    }

    void render_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<int>("index");
        // Each component gets one row for light and one for dark, named like "glass-card-dark",
        // which carry the appearance and the component's index.
        for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (int i = 0; i < components().size(); ++i)
                QTest::addRow("%s-%s", qPrintable(components()[i].first), qPrintable(appearance)) << appearance << i;
        }
    }

    void render()
    {
        QFETCH(QString, appearance);
        QFETCH(int, index);
        applyAppearance(appearance);
        // Checks that the shared Appearance reports dark exactly for the "dark" rows before
        // anything is built.
        QCOMPARE(Appearance::shared().isDark(), appearance == QLatin1String("dark"));

        // The host lives on the stack; the layout and the built component are parented to it, so
        // they are destroyed with it when render returns.
        AppBackground host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(components()[index].second());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The resize follows the show and the wait, and never drops below 120 x 60: a hint of 100
        // x 200 gives 120 x 200.
        host.resize(host.sizeHint().expandedTo(QSize(120, 60)));
        // Hover transitions at their end, so the picture shows their end state.
        QVERIFY(settle(host));

        const QString name = components()[index].first + QLatin1Char('-') + appearance;
        // The plain grab becomes name.png and is the image the pixel check examines.
        const QImage normal = host.grab().toImage();
        QVERIFY(normal.save(outputFolder() + name + QStringLiteral(".png")));
        // The image is twice the logical size with a device pixel ratio of 2, so render paints in
        // logical coordinates at double density: a 300 x 150 host gives 600 x 300 pixels. The
        // transparent fill comes first because a new QImage's contents are undefined.
        QImage doubled(host.size() * 2, QImage::Format_ARGB32_Premultiplied);
        doubled.setDevicePixelRatio(2);
        doubled.fill(Qt::transparent);
        host.render(&doubled);
        QVERIFY(doubled.save(outputFolder() + name + QStringLiteral("@2x.png")));
        // The check comes after both files are saved, so a rendering that fails still leaves its
        // pictures for inspection.
        QVERIFY2(drawnPixels(normal) > 50, qPrintable(name + QStringLiteral(" rendered nothing")));
    }

private:
    // The macro must expand to a string literal, joined to "/gallery/" at compile time; the
    // trailing slash lets render append file names directly.
    static QString outputFolder() { return QStringLiteral(PELLWICK_TEST_OUTPUT "/gallery/"); }
};

QTEST_MAIN(KitGalleryTest)
#include "tst_kitgallery.moc"
