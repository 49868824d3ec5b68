/*
 * A scrollable pane for one invoice, holding a header with number, badge and status menu, a
 * statistics row, action buttons, one message line, details and notes sections, and a page
 * preview. showInvoice updates the widgets from the invoice synchronously. An InvoiceDocumentMaker
 * builds the document: its made signal hands the model, sums and e-mail text to showDocument, and
 * its outdated signal calls refresh, which repeats both steps. Export, reveal, renumber and delete
 * go through InvoiceActions. Export and reveal run under a busy ProgressDialog and use a copy of
 * the actions, because the pane may be deleted while they run. The message line shows an error,
 * which wins, or a notice.
 */
#include "invoices/InvoiceDetailView.h"

#include "common/StatusBadge.h"
#include "invoices/InvoiceDetail.h"
#include "invoices/InvoiceDetailsSection.h"
#include "invoices/InvoiceNotesSection.h"
#include "invoices/InvoicePreview.h"
#include "invoices/InvoiceStatisticsRow.h"
#include "model/ModelContext.h"
#include "model/ProfileStore.h"
#include "model/UserError.h"
#include "platform/gui/DesktopServices.h"
#include "ui/CapsuleMenuButton.h"
#include "ui/ColorHelpers.h"
#include "ui/ConfirmationDialog.h"
#include "ui/GlowButtonStyle.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/ProgressDialog.h"
#include "ui/SectionLabel.h"
#include "ui/Symbols.h"
#include "ui/SystemImageLabel.h"
#include "ui/Typography.h"
#include "ui/WindowShortcut.h"
#include "ui/WrappingRowLayout.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Width handed to InvoicePreview for laying out the pages.
constexpr double previewWidth = 430;
// How long the "Email copied" mark stays after a copy.
constexpr int copiedMilliseconds = 2000;

const QString pdfFilter = QStringLiteral("PDF (*.pdf)");

QFont numberFont()
{
    return Typography::font(24, Typography::Weight::semibold);
}

// Runs `work` with the runners of the busy dialog over `window`, which shows once the work takes
// long: the message of the UserError it threw, else none.
template <class Work>
std::optional<QString> writeShowingBusy(QWidget* window, Work work)
{
    // The dialog lives only for this call. Only UserError becomes a message; any other exception
    // leaves the function.
    ProgressDialog progress(QStringLiteral("Exporting\u2026"), window);
    try {
        work(progress.writeRunner(), progress.pieceRunner());
    } catch (const UserError& error) {
        return error.message();
    }
    return std::nullopt;
}

} // namespace

// The parameter is moved into m_invoice, so m_actions is given m_invoice, not `invoice`.
InvoiceDetailView::InvoiceDetailView(const ScreenEnvironment& environment, InvoicePtr invoice,
                                     std::function<void()> onDeleted, QWidget* parent)
    : QScrollArea(parent),
      m_environment(environment),
      m_invoice(std::move(invoice)),
      m_actions(environment, m_invoice),
      m_onDeleted(std::move(onDeleted))
{
    setObjectName(QStringLiteral("InvoiceDetailView"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // It takes the focus when shown, for its keys; Tab passes by it, as it would show no ring.
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 2, 24, 24);
    column->setSpacing(16);
    column->addWidget(makeHeader());
    m_statistics = new InvoiceStatisticsRow;
    column->addWidget(m_statistics);
    column->addWidget(makeActions());
    // Hidden until showMessage has an error or a notice to show.
    m_messageLine = new KitText(QString(), Typography::callout(), Palette::systemRed());
    m_messageLine->setObjectName(QStringLiteral("message"));
    m_messageLine->setWordWrap(true);
    m_messageLine->hide();
    column->addWidget(m_messageLine);
    m_details = new InvoiceDetailsSection(environment, m_invoice);
    column->addWidget(m_details);
    m_notes = new InvoiceNotesSection(environment, m_invoice);
    column->addWidget(m_notes);
    column->addSpacing(4);
    column->addWidget(new SectionLabel(QStringLiteral("Preview")));
    // Starts from an empty model. The paper size is read from the profile once, here.
    m_preview = new InvoicePreview(InvoiceRenderModel(), environment.profiles.profile().paperSize, previewWidth);
    column->addWidget(m_preview);
    column->addStretch(1);
    setWidget(content);

    // Ctrl+E exports from anywhere in the window, matching the tooltip built in makeActions.
    auto* exportShortcut = new WindowShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(exportShortcut, &QShortcut::activated, this, &InvoiceDetailView::exportPDF);

    // The maker's signals are connected before the first makeDocument, so the first made result
    // reaches showDocument.
    m_maker = new InvoiceDocumentMaker(environment, m_invoice, this);
    connect(m_maker, &InvoiceDocumentMaker::outdated, this, &InvoiceDetailView::refresh);
    connect(m_maker, &InvoiceDocumentMaker::made, this, &InvoiceDetailView::showDocument);
    // Fills the header and statistics before the document exists. The subtitle follows in
    // makeDocument.
    showInvoice();
    makeDocument();
}

QWidget* InvoiceDetailView::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* numberLine = new QHBoxLayout;
    numberLine->setSpacing(8);
    m_number = new KitText(QString(), numberFont(), Palette::primaryLabel());
    m_number->setObjectName(QStringLiteral("number"));
    numberLine->addWidget(m_number, 0, Qt::AlignVCenter);
    // Swapped in for the number label while renaming. The event filter ends renaming on focus loss
    // or Escape.
    m_numberField = new QLineEdit;
    m_numberField->setFont(numberFont());
    m_numberField->setFrame(false);
    m_numberField->setPlaceholderText(QStringLiteral("Number"));
    m_numberField->setToolTip(QStringLiteral("Drafts can be renumbered \u2014 press Return to apply"));
    m_numberField->hide();
    m_numberField->installEventFilter(this);
    numberLine->addWidget(m_numberField, 0, Qt::AlignVCenter);
    m_badge = new StatusBadge(*m_invoice, m_environment.clock(), m_environment.calendar());
    numberLine->addWidget(m_badge, 0, Qt::AlignVCenter);
    numberLine->addStretch(1);
    titles->addLayout(numberLine);
    m_subtitle = new KitText(QString(), Typography::body(), Palette::secondaryLabel());
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    titles->addWidget(m_subtitle);
    row->addLayout(titles, 1);

    m_statusMenu = new CapsuleMenuButton(CapsuleMenuButton::Look::labeled, QStringLiteral("checkmark.circle"),
                                         QStringLiteral("Mark as\u2026"));
    QList<PickerRow> statuses;
    // Each row's tag is the status cast to int. pickStatus casts it back.
    for (InvoiceStatus status : {InvoiceStatus::draft, InvoiceStatus::sent, InvoiceStatus::paid})
        statuses.append({InvoiceDetail::statusTitle(status), QVariant::fromValue(int(status))});
    m_statusMenu->setPickerRows(statuses, QVariant::fromValue(int(m_invoice->status())));
    m_statusMenu->setToolTip(QStringLiteral("Status"));
    connect(m_statusMenu, &CapsuleMenuButton::picked, this, &InvoiceDetailView::pickStatus);
    row->addWidget(m_statusMenu, 0, Qt::AlignTop);

    // Commits first, then leaves edit mode. On failure commitNumber has already put the stored
    // number back in the field.
    connect(m_numberField, &QLineEdit::returnPressed, this, [this] {
        commitNumber();
        stopRenaming();
    });
    return header;
}

QWidget* InvoiceDetailView::makeActions()
{
    // In a narrow pane the copied mark and the More menu go to a line of their own.
    auto* actions = new QWidget;
    // Wraps the buttons onto further lines when the pane is too narrow.
    auto* row = new WrappingRowLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    m_export =
        GlowButtonStyle::makeButton(QStringLiteral("Export PDF\u2026"), QStringLiteral("arrow.down.doc.fill"), true);
    m_export->setToolTip(
        QStringLiteral("Export PDF (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText)));
    connect(m_export, &QPushButton::clicked, this, &InvoiceDetailView::exportPDF);
    row->addWidget(m_export);

    m_nextStep = GlowButtonStyle::makeButton(QString(), QStringLiteral("paperplane.fill"), false);
    connect(m_nextStep, &QPushButton::clicked, this, &InvoiceDetailView::takeNextStep);
    row->addWidget(m_nextStep);

    // The copied mark and More menu share one widget so they wrap as a unit.
    auto* trailing = new QWidget;
    auto* end = new QHBoxLayout(trailing);
    end->setContentsMargins(0, 0, 0, 0);
    end->setSpacing(10);
    m_copied = makeSystemImageLabel(QStringLiteral("Email copied"), QStringLiteral("checkmark"));
    m_copied->setFont(Typography::callout());
    m_copied->setColor(legibleTint(Palette::mintTeal().at(0)));
    m_copied->hide();
    end->addWidget(m_copied, 0, Qt::AlignVCenter);

    m_moreMenu = new CapsuleMenuButton(CapsuleMenuButton::Look::symbolOnly, QStringLiteral("ellipsis"));
    m_moreMenu->setAccessibleName(QStringLiteral("More actions"));
    m_moreMenu->setToolTip(QStringLiteral("More actions"));
    QMenu* menu = m_moreMenu->menu();
    connect(menu->addAction(Symbols::icon(QStringLiteral("envelope")), QStringLiteral("Copy Email Text")),
            &QAction::triggered, this, &InvoiceDetailView::copyEmailText);
    connect(menu->addAction(Symbols::icon(QStringLiteral("folder")), QStringLiteral("Reveal PDF in File Manager")),
            &QAction::triggered, this, &InvoiceDetailView::revealPDF);
    // Kept so showInvoice can hide Rename for invoices that are not drafts.
    m_rename = menu->addAction(Symbols::icon(QStringLiteral("pencil")), QStringLiteral("Rename\u2026"));
    connect(m_rename, &QAction::triggered, this, &InvoiceDetailView::startRenaming);
    menu->addSeparator();
    QAction* remove = menu->addAction(Symbols::icon(QStringLiteral("trash"), Palette::systemRed()),
                                      QStringLiteral("Delete Invoice\u2026"));
    connect(remove, &QAction::triggered, this, &InvoiceDetailView::askToDelete);
    end->addWidget(m_moreMenu, 0, Qt::AlignVCenter);
    row->addWidget(trailing);
    return actions;
}

void InvoiceDetailView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Keys go to the pane (Ctrl+E exports), unless the focus is beside it already: the invoice
    // list keeps it while the arrows move its selection.
    const QWidget* focus = QApplication::focusWidget();
    // The pane takes focus only when nothing inside its parent holds focus already.
    if (!focus || !parentWidget() || !parentWidget()->isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);
}

void InvoiceDetailView::refresh()
{
    // A deleted invoice is the list's to replace; nothing of it is shown again.
    if (m_invoice->isDeleted() || !m_invoice->modelContext())
        return;
    showInvoice();
    makeDocument();
}

void InvoiceDetailView::showInvoice()
{
    const Instant now = m_environment.clock();
    const Calendar calendar = m_environment.calendar();
    const bool draft = m_invoice->status() == InvoiceStatus::draft;
    // A status change away from draft ends any rename in progress, since only drafts are
    // renumbered.
    if (!draft && m_editingNumber)
        stopRenaming();
    m_number->setText(m_invoice->number());
    m_badge->setInvoice(*m_invoice, now, calendar);
    m_statusMenu->setCurrentTag(QVariant::fromValue(int(m_invoice->status())));
    m_statistics->showInvoice(*m_invoice, now, calendar);

    const auto step = InvoiceDetail::nextStepAction(*m_invoice);
    m_nextStep->setVisible(step.has_value());
    if (step) {
        m_nextStep->setText(step->title);
        m_nextStep->setIcon(Symbols::icon(step->icon));
    }
    m_rename->setVisible(draft);
    m_details->refresh();
    m_notes->refresh();
}

void InvoiceDetailView::makeDocument()
{
    // make() returns a heading at once. The full document arrives later through the made signal.
    const InvoiceRenderModel heading = m_maker->make();
    // The period line needs none of the entries; the pages follow.
    m_subtitle->setText(InvoiceDetail::subtitle(*m_invoice, heading));
    // A pane that never showed this invoice's pages shows none until they come.
    if (m_maker->isMaking() && !m_shownDocument)
        m_preview->hide();
}

void InvoiceDetailView::showDocument(const InvoiceDocumentMaker::Result& result)
{
    // The subtitle is rewritten from the full model, replacing the one taken from the heading.
    m_subtitle->setText(InvoiceDetail::subtitle(*m_invoice, result.document->model));
    m_statistics->showSums(result.document->model.total, result.hours);
    m_preview->setDocument(result.document);
    m_preview->show();
    m_shownDocument = true;
    m_emailText = result.emailText;
    // A copy asked for while the document was being made is done now. Deleting the wait dialog
    // also drops its pending show.
    if (std::exchange(m_emailWanted, false)) {
        delete m_emailWait;
        putEmailText();
    }
}

void InvoiceDetailView::setError(const std::optional<QString>& error)
{
    // Any error replaces a notice. Passing std::nullopt clears both.
    m_error = error;
    m_notice.reset();
    showMessage();
}

void InvoiceDetailView::setNotice(const QString& notice)
{
    m_error.reset();
    m_notice = notice;
    showMessage();
}

void InvoiceDetailView::clearNotice()
{
    // Redraws only when a notice was actually showing.
    if (std::exchange(m_notice, std::nullopt))
        showMessage();
}

void InvoiceDetailView::showMessage()
{
    // An error wins over a notice and is drawn red; a notice uses the secondary colour.
    const std::optional<QString>& shown = m_error ? m_error : m_notice;
    m_messageLine->setColor(m_error ? Palette::systemRed() : Palette::secondaryLabel());
    m_messageLine->setText(shown.value_or(QString()));
    m_messageLine->setVisible(shown.has_value());
}

void InvoiceDetailView::pickStatus(const QVariant& tag)
{
    clearNotice();
    // The tag is the int set in makeHeader. Any status, including a step backwards, is applied as
    // picked.
    InvoiceDetail::applyStatus(*m_invoice, InvoiceStatus(tag.toInt()), m_environment.clock(), m_environment.context);
    refresh();
}

void InvoiceDetailView::takeNextStep()
{
    clearNotice();
    // A paid invoice has no next step and its button is hidden. The guard also covers a click
    // after the status changed.
    if (const auto step = InvoiceDetail::nextStepAction(*m_invoice)) {
        InvoiceDetail::applyStatus(*m_invoice, step->target, m_environment.clock(), m_environment.context);
        refresh();
    }
}

void InvoiceDetailView::exportPDF()
{
    setError(std::nullopt);
    // An empty path means the save dialog was cancelled.
    const QString path = m_environment.desktop.askSavePath(this, DesktopServices::FileKind::pdf,
                                                           InvoiceDetail::proposedExportName(*m_invoice), {pdfFilter});
    if (path.isEmpty())
        return;
    // Selecting another invoice while the documents are written deletes this pane: the work goes
    // on with its own copy of the actions, and nothing of the pane is touched once it is gone.
    const QPointer<InvoiceDetailView> alive(this);
    // The copy keeps the actions usable if this pane is deleted during the busy dialog.
    const InvoiceActions actions = m_actions;
    std::optional<QString> notice;
    const std::optional<QString> error =
        writeShowingBusy(window(), [&](const WriteRunner& worker, const PieceRunner& pieces) {
            notice = actions.exportPDF(path, worker, pieces);
        });
    // The pane may be gone once the dialog closes. Nothing of it is touched then.
    if (!alive)
        return;
    if (error)
        setError(error);
    else if (notice)
        setNotice(*notice);
}

void InvoiceDetailView::revealPDF()
{
    setError(std::nullopt);
    const QPointer<InvoiceDetailView> alive(this);
    const InvoiceActions actions = m_actions;
    const std::optional<QString> error =
        writeShowingBusy(window(), [&](const WriteRunner& worker, const PieceRunner& pieces) {
            // The file manager may say later (or at once) that nothing showed the file.
            actions.revealPDF(worker, pieces, this, [this](const QString& failure) { setError(failure); });
        });
    if (alive && error)
        setError(error);
}

void InvoiceDetailView::copyEmailText()
{
    clearNotice();
    // No document is being made, so m_emailText from the last showDocument is current.
    if (!m_maker->isMaking()) {
        putEmailText();
        return;
    }
    // The text comes with the document being made; the busy dialog shows if that takes long.
    m_emailWanted = true;
    if (!m_emailWait) {
        m_emailWait = new ProgressDialog(QStringLiteral("Copying\u2026"), this);
        // The timer's context is the dialog, so the show is dropped if showDocument deletes the
        // dialog first.
        QTimer::singleShot(ProgressDialog::showAfterMs, m_emailWait.data(), &QWidget::show);
    }
}

void InvoiceDetailView::putEmailText()
{
    m_environment.desktop.copyToClipboard(m_emailText);
    m_copied->show();
    // Each copy waits on its own; the first to finish hides the mark.
    QTimer::singleShot(copiedMilliseconds, m_copied, &QWidget::hide);
}

bool InvoiceDetailView::isEmailCopiedShown() const
{
    // Checks visibility relative to the pane, so the answer holds even when the pane itself is not
    // on screen.
    return m_copied->isVisibleTo(const_cast<InvoiceDetailView*>(this));
}

QString InvoiceDetailView::subtitleText() const
{
    return m_subtitle->text();
}

void InvoiceDetailView::startRenaming()
{
    // Only drafts can be renamed. The menu item is hidden otherwise, but the check guards every
    // caller.
    if (m_invoice->status() != InvoiceStatus::draft)
        return;
    clearNotice();
    m_numberField->setText(m_invoice->number());
    m_editingNumber = true;
    m_number->hide();
    m_numberField->show();
    // The field takes the focus once it is on screen.
    QTimer::singleShot(0, m_numberField, [field = m_numberField] {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
}

void InvoiceDetailView::commitNumber()
{
    // On failure the field reverts to the stored number. On success renumber has also removed the
    // old copy.
    const auto error = m_actions.renumber(m_numberField->text());
    if (error)
        m_numberField->setText(m_invoice->number());
    // A success passes std::nullopt, which clears an earlier error.
    setError(error);
    refresh();
}

void InvoiceDetailView::stopRenaming()
{
    if (!m_editingNumber)
        return;
    m_editingNumber = false;
    m_numberField->setText(m_invoice->number());
    m_numberField->hide();
    m_number->show();
}

bool InvoiceDetailView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_numberField && m_editingNumber) {
        // Losing focus leaves edit mode without committing, so typed text is discarded. Only
        // Return commits.
        if (event->type() == QEvent::FocusOut) {
            stopRenaming();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            stopRenaming();
            // Escape is consumed and focus returns to the pane, so its shortcuts keep working.
            setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void InvoiceDetailView::askToDelete()
{
    clearNotice();
    // Parented to the pane, so the dialog goes when the pane does.
    auto* dialog =
        new ConfirmationDialog(InvoiceDetail::deleteTitle(*m_invoice), InvoiceDetail::deleteMessage(*m_invoice),
                               QStringLiteral("Delete Invoice"), this);
    connect(dialog, &ConfirmationDialog::confirmed, this, [this] {
        const auto error = m_actions.deleteInvoice();
        setError(error);
        // m_onDeleted runs only after a successful delete.
        if (!error && m_onDeleted)
            m_onDeleted();
    });
    dialog->open();
}
