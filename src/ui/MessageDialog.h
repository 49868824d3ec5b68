#pragma once

#include <QMessageBox>

// The base of the kit's alerts and confirmations: a title in bold and a message under it, both
// plain text (names typed by the user are never read as markup), without an icon. The texts
// take the width they need between a minimum and a maximum, wrapping beyond it, so a short
// alert is never a narrow column. The focus shows on the default button from the start, as
// Return presses it. It deletes itself once closed.
class MessageDialog : public QMessageBox
{
    Q_OBJECT

public:
    // The width of the texts' column: at least the first, at most the second.
    static constexpr int minimumTextWidth = 280;
    static constexpr int maximumTextWidth = 400;

    MessageDialog(const QString& title, const QString& message, QWidget* parent = nullptr);

    QString title() const { return text(); }
    QString message() const { return informativeText(); }

protected:
    void showEvent(QShowEvent* event) override;
};
