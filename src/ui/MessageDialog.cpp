#include "ui/MessageDialog.h"

#include <QLabel>
#include <algorithm>

namespace {

// The width `label` takes with its lines unwrapped.
int unwrappedWidth(QLabel& label)
{
    const bool wraps = label.wordWrap();
    label.setWordWrap(false);
    const int width = label.sizeHint().width();
    label.setWordWrap(wraps);
    return width;
}

} // namespace

MessageDialog::MessageDialog(const QString& title, const QString& message, QWidget* parent) : QMessageBox(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setIcon(QMessageBox::NoIcon);
    setTextFormat(Qt::PlainText);
    setText(title);
    if (!message.isEmpty())
        setInformativeText(message);
    // The informative label reads markup unless told otherwise.
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    auto* titleLabel = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (titleLabel) {
        QFont bold = titleLabel->font();
        bold.setWeight(QFont::Bold);
        titleLabel->setFont(bold);
    }
    // The message box would take only the width of the longest word of a message.
    auto* messageLabel = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    int width = 0;
    for (QLabel* label : {titleLabel, messageLabel}) {
        if (label)
            width = std::max(width, unwrappedWidth(*label));
    }
    if (QLabel* column = messageLabel ? messageLabel : titleLabel)
        column->setMinimumWidth(std::clamp(width, minimumTextWidth, maximumTextWidth));
}

void MessageDialog::showEvent(QShowEvent* event)
{
    // Return presses the focused default button; a keyboard user sees which one without Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QMessageBox::showEvent(event);
}
