/*
 * Builds the capsule search field from a magnifying-glass image, a frameless fixed-width line edit
 * and a clear button that starts hidden, and re-sends the line edit's text changes as the pill's
 * own textChanged signal. The pill filters the field's events: Escape cancels the search, and
 * focus changes repaint the capsule. The pill paints the capsule's fill, border and focus ring
 * itself behind the transparent field. The field's colours are set at construction and again
 * whenever the shared appearance changes.
 */
#include "ui/SearchPill.h"

#include "ui/Appearance.h"
#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/SymbolImage.h"
#include "ui/Typography.h"
#include "ui/WindowShortcut.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr double fontSize = 12.5;
constexpr int fieldWidth = 150;

} // namespace

SearchPill::SearchPill(const QString& prompt, QWidget* parent)
    : QWidget(parent),
      m_field(new QLineEdit),
      m_clear(new SymbolButton(QStringLiteral("xmark.circle.fill"), fontSize, Typography::Weight::regular,
                               Palette::tertiaryLabel()))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 6, 11, 6);
    row->setSpacing(6);
    row->addWidget(new SymbolImage(QStringLiteral("magnifyingglass"), fontSize, Typography::Weight::regular,
                                   Palette::tertiaryLabel()));
    m_field->setFont(Typography::font(fontSize));
    m_field->setFrame(false);
    m_field->setPlaceholderText(prompt);
    m_field->setFixedWidth(fieldWidth);
    m_field->setTextMargins(0, 0, 0, 0);
    m_field->installEventFilter(this);
    row->addWidget(m_field);
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    m_clear->setVisible(false);
    row->addWidget(m_clear);
    // Fixed in both directions, so the pill keeps the width its row asks for (the 150-point field
    // plus two symbols, padding and spacing) rather than stretching in a toolbar.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Focus given to the pill itself, by Tab or setFocus, lands in the line edit, which is the
    // widget paintEvent asks about.
    setFocusProxy(m_field);

    // A shortcut of the pill's own is live only while the pill is shown in the active window.
    auto* find = new WindowShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &SearchPill::focusSearch);
    // The clear button is shown only while there is text, and it is updated before the pill's
    // signal goes out, so listeners already see the new button state.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
    // Clearing the field emits textChanged with an empty string, which hides the button again
    // through the connection above.
    connect(m_clear, &SymbolButton::clicked, m_field, &QLineEdit::clear);
    connect(&Appearance::shared(), &Appearance::changed, this, &SearchPill::updateFieldColors);
    updateFieldColors();
}

QString SearchPill::text() const
{
    return m_field->text();
}

void SearchPill::setText(const QString& text)
{
    m_field->setText(text);
}

SearchQuery SearchPill::query() const
{
    return SearchQuery(text());
}

void SearchPill::focusSearch()
{
    m_field->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, the first key typed replaces the previous search instead of
    // adding to it.
    m_field->selectAll();
}

void SearchPill::cancelSearch()
{
    // clear() emits textChanged first, so listeners see the empty search before the focus leaves
    // the field.
    m_field->clear();
    m_field->clearFocus();
}

bool SearchPill::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        // Returning true consumes the key, so the line edit never receives Escape.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancelSearch();
            return true;
        }
        // The focus ring follows the field's focus, which the pill's own focus events do not
        // report, so the pill repaints on the field's focus events; they are not consumed and
        // still reach the field.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
    }
    return QWidget::eventFilter(watched, event);
}

void SearchPill::updateFieldColors()
{
    // The field draws no background of its own; the pill shows through.
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    // resolved() picks the colour for the current appearance, which is why this reruns on
    // Appearance::changed.
    palette.setColor(QPalette::Text, Palette::primaryLabel().resolved());
    palette.setColor(QPalette::PlaceholderText, Palette::tertiaryLabel().resolved());
    palette.setColor(QPalette::Highlight, Palette::violet());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    m_field->setPalette(palette);
}

void SearchPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame(rect());
    // Fill and ring get the same rectangle and shape argument, so the ring traces the capsule's
    // outline.
    KitPainter::fillShape(painter, frame, -1, Palette::surface().resolved(), Palette::hairline().resolved());
    if (m_field->hasFocus())
        KitPainter::focusRing(painter, frame, -1);
}
