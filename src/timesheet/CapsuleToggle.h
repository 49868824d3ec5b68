#pragma once

#include "ui/Typography.h"

#include <QAbstractButton>
#include <optional>

// A checkable capsule button: an optional symbol and a one-line title in `font`, inset by
// `padding`, on `surface` with a `hairline` border while off and on `surfaceRaised` with a border of
// the primary colour at 60 % while on (the timesheet's "Unbilled" switch, the editor's duration
// chips). It keeps its ideal size.
class CapsuleToggle : public QAbstractButton
{
    Q_OBJECT

public:
    CapsuleToggle(const QString& title, const std::optional<QString>& symbol, const QFont& font,
                  const QMarginsF& padding, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_symbol;
    QMarginsF m_padding;
};
