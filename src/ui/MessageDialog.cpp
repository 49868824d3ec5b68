#include "ui/MessageDialog.h"

#include <QLabel>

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
    if (auto* titleLabel = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont bold = titleLabel->font();
        bold.setWeight(QFont::Bold);
        titleLabel->setFont(bold);
    }
}
