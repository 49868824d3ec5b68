#pragma once

#include "common/ScreenEnvironment.h"
#include "invoices/InvoiceActions.h"
#include "invoices/InvoiceDocumentMaker.h"
#include "model/Invoice.h"

#include <QPointer>
#include <QScrollArea>
#include <functional>

class CapsuleMenuButton;
class InvoiceDetailsSection;
class InvoiceNotesSection;
class InvoicePreview;
class InvoiceStatisticsRow;
class KitText;
class ProgressDialog;
class QAction;
class QLineEdit;
class QPushButton;
class StatusBadge;
class SystemImageLabel;

// The pane of one invoice: its number (renamed in place while a draft), badge, client and period,
// the status menu; the statistics; Export PDF, the next step, the e-mail text, and the More menu
// with reveal, rename and delete; the error of the last failed action, or a notice about the last
// one until the next; the dates, the entry-details switch and the notes; and the PDF's pages.
// Made afresh for each selected invoice.
class InvoiceDetailView : public QScrollArea
{
    Q_OBJECT

public:
    // `onDeleted` runs once the invoice is deleted; it may replace this pane (later, not at once).
    InvoiceDetailView(const ScreenEnvironment& environment, InvoicePtr invoice, std::function<void()> onDeleted,
                      QWidget* parent = nullptr);

    const InvoicePtr& invoice() const { return m_invoice; }

    // The parts tests drive as the user does.
    QPushButton* exportButton() const { return m_export; }
    QPushButton* nextStepButton() const { return m_nextStep; }
    CapsuleMenuButton* statusMenu() const { return m_statusMenu; }
    CapsuleMenuButton* moreMenu() const { return m_moreMenu; }
    QAction* renameAction() const { return m_rename; }
    QLineEdit* numberField() const { return m_numberField; }
    InvoiceStatisticsRow* statistics() const { return m_statistics; }
    InvoiceDetailsSection* details() const { return m_details; }
    InvoiceNotesSection* notes() const { return m_notes; }
    InvoicePreview* preview() const { return m_preview; }
    std::optional<QString> error() const { return m_error; }
    // What the last action that went through has to tell (no program opened the exported PDF),
    // drawn in the secondary colour; the next action clears it.
    std::optional<QString> notice() const { return m_notice; }
    KitText* messageLine() const { return m_messageLine; }
    bool isEmailCopiedShown() const;
    // A newer document than the one shown is being made.
    bool isMakingDocument() const { return m_maker->isMaking(); }
    QString subtitleText() const;

    void exportPDF();
    void revealPDF();
    void copyEmailText();
    void startRenaming();
    void askToDelete();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeActions();
    void refresh();
    // Shows the invoice but its document.
    void showInvoice();
    // Makes the document anew: at once for a small invoice, else over a few moments.
    void makeDocument();
    // The subtitle's period, the sums and the preview; a copy of the e-mail text waiting for it.
    void showDocument(const InvoiceDocumentMaker::Result& result);
    void putEmailText();
    void setError(const std::optional<QString>& error);
    void setNotice(const QString& notice);
    void clearNotice();
    void showMessage();
    void pickStatus(const QVariant& tag);
    void takeNextStep();
    void commitNumber();
    void stopRenaming();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ScreenEnvironment m_environment;
    InvoicePtr m_invoice;
    InvoiceActions m_actions;
    std::function<void()> m_onDeleted;
    std::optional<QString> m_error;
    std::optional<QString> m_notice;
    bool m_editingNumber = false;
    InvoiceDocumentMaker* m_maker;
    // Whether the preview has shown pages yet; the e-mail text of the document shown; a copy
    // asked for while a newer document was made, and its busy dialog.
    bool m_shownDocument = false;
    QString m_emailText;
    bool m_emailWanted = false;
    QPointer<ProgressDialog> m_emailWait;

    KitText* m_number;
    QLineEdit* m_numberField;
    StatusBadge* m_badge;
    KitText* m_subtitle;
    CapsuleMenuButton* m_statusMenu;
    InvoiceStatisticsRow* m_statistics;
    QPushButton* m_export;
    QPushButton* m_nextStep;
    SystemImageLabel* m_copied;
    CapsuleMenuButton* m_moreMenu;
    QAction* m_rename;
    KitText* m_messageLine;
    InvoiceDetailsSection* m_details;
    InvoiceNotesSection* m_notes;
    InvoicePreview* m_preview;
};
