#pragma once

#include <QMessageBox>

// The base of the kit's alerts and confirmations: a title in bold and a message under it, both
// plain text (names typed by the user are never read as markup), without an icon. It deletes
// itself once closed.
class MessageDialog : public QMessageBox
{
    Q_OBJECT

public:
    MessageDialog(const QString& title, const QString& message, QWidget* parent = nullptr);

    QString title() const { return text(); }
    QString message() const { return informativeText(); }
};
