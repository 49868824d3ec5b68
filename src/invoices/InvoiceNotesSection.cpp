/*
 * Builds the detail's notes field with its counter and keeps both in step with the invoice's
 * stored notes. refresh copies the stored notes into the field. takeEdit copies each edit back: it
 * cuts the text with InvoiceDetail::limitedNotes, saves it with InvoiceDetail::setNotes and counts
 * it with InvoiceDetail::notesCounter.
 */
#include "invoices/InvoiceNotesSection.h"

#include "invoices/InvoiceDetail.h"
#include "ui/FieldFrame.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SectionLabel.h"
#include "ui/Typography.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

InvoiceNotesSection::InvoiceNotesSection(const ScreenEnvironment& environment, InvoicePtr invoice, QWidget* parent)
    : QWidget(parent),
      m_environment(environment),
      m_invoice(std::move(invoice)),
      m_field(new GrowingTextEdit(2, 5)),
      m_counter(new KitText(QString(), Typography::font(10), Palette::tertiaryLabel()))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new SectionLabel(QStringLiteral("Notes on invoice")));
    m_field->setPlaceholderText(QStringLiteral("PO number, thank-you note, project reference\u2026"));
    m_field->setAccessibleName(QStringLiteral("Notes on invoice"));
    column->addWidget(new FieldFrame(m_field, QMargins(10, 10, 10, 10), 10, 0.05));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(m_counter);
    // Connected before refresh runs. The signal blocker in refresh keeps the first load from
    // reaching this slot, so the first load saves nothing.
    connect(m_field, &GrowingTextEdit::textChanged, this, &InvoiceNotesSection::takeEdit);
    refresh();
}

void InvoiceNotesSection::refresh()
{
    const QString notes = m_invoice->notes();
    // Equal text is not set again, so a refresh with unchanged notes leaves the field's contents
    // as they are.
    if (m_field->text() != notes) {
        // Blocked so that stored notes loaded here do not come back through takeEdit as a user
        // edit and get saved again.
        const QSignalBlocker quiet(m_field);
        m_field->setText(notes);
    }
    m_counter->setText(InvoiceDetail::notesCounter(notes));
}

QString InvoiceNotesSection::counterText() const
{
    return m_counter->text();
}

void InvoiceNotesSection::takeEdit()
{
    const QString text = m_field->text();
    const QString kept = InvoiceDetail::limitedNotes(text);
    // Runs only when the limit cut something. For example, text of 605 UTF-16 units kept to 600
    // loses its last 5 from the document.
    if (kept.size() < text.size()) {
        // Only the tail goes, so the cursor stays where the user typed or pasted; the cut joins
        // the edit that overran, so one undo takes both back.
        const QSignalBlocker quiet(m_field);
        QTextCursor tail(m_field->document());
        tail.joinPreviousEditBlock();
        // The cut starts where the kept text ends; the field turns that length into a document
        // position.
        tail.setPosition(m_field->documentPosition(kept.size()));
        tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        tail.removeSelectedText();
        tail.endEditBlock();
    }
    // Saved even when nothing was cut, so every keystroke reaches the invoice at once.
    InvoiceDetail::setNotes(*m_invoice, kept, m_environment.context);
    m_counter->setText(InvoiceDetail::notesCounter(kept));
}
