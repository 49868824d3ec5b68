#pragma once

#include <QAbstractButton>

// The client card's offer to invoice its unbilled time: a document symbol, "Invoice " and the
// amount, and an arrow at the far end, in mint on a faint mint rounded rectangle.
class InvoiceUnbilledButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit InvoiceUnbilledButton(const QString& amount, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
