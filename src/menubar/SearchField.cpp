/*
 * Wraps a line edit in a field frame, with a magnifying glass before it and a clear button after
 * it. The edit's text changes are passed on as this widget's textChanged. The clear button shows
 * only while there is text.
 */
#include "menubar/SearchField.h"

#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/SymbolImage.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLineEdit>

SearchField::SearchField(QWidget* parent)
    : FieldFrame(new QLineEdit, QMargins(10, 6, 10, 6), 9, 0.06, parent),
      m_field(static_cast<QLineEdit*>(FieldFrame::field())),
      m_clear(new SymbolButton(QStringLiteral("xmark.circle.fill"), Typography::designSize(Typography::callout()),
                               Typography::Weight::regular, Palette::tertiaryLabel()))
{
    // Index 0 puts the glass before the field in the frame's row.
    row()->insertWidget(0, new SymbolImage(QStringLiteral("magnifyingglass"),
                                           Typography::designSize(Typography::callout()), Typography::Weight::regular,
                                           Palette::tertiaryLabel()));
    field()->setPlaceholderText(QStringLiteral("Search all projects"));
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    m_clear->setVisible(false);
    row()->addWidget(m_clear);
    connect(field(), &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
    // Clearing sends textChanged with empty text, which hides the button again and passes the
    // empty search on.
    connect(m_clear, &SymbolButton::clicked, field(), &QLineEdit::clear);
}

QString SearchField::text() const
{
    return field()->text();
}

void SearchField::setText(const QString& text)
{
    field()->setText(text);
}
