/*
 * Lays out figure cells side by side, each a centred value over a smaller caption, and paints a
 * faint rounded background with thin vertical rules between the cells. The value labels are kept
 * in m_values, so values() can read them back and paintEvent can place each rule from a label's
 * geometry.
 */
#include "clients/ClientFigureStrip.h"

#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double corner = 10;
constexpr float fillOpacity = 0.035f;
constexpr double ruleHeight = 28;

KitText* centred(const QString& text, const QFont& font, const AppColor& color)
{
    auto* label = new KitText(text, font, color);
    label->setAlignment(Qt::AlignCenter);
    // The cells share the width; a long amount shrinks, then elides.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

} // namespace

ClientFigureStrip::ClientFigureStrip(const QList<std::pair<QString, QString>>& cells, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(1);
    for (const auto& [value, label] : cells) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        KitText* valueText =
            centred(value, Typography::font(14, Typography::Weight::semibold), Palette::primaryLabel());
        // A value may shrink to 70 % of its size before it elides.
        valueText->setMinimumScaleFactor(0.7);
        cell->addWidget(valueText);
        cell->addWidget(centred(label, Typography::font(10, Typography::Weight::medium), Palette::secondaryLabel()));
        // Stretch 1 on every cell gives the cells equal width, since the Ignored policy keeps
        // labels from claiming more.
        row->addLayout(cell, 1);
        m_values.append(valueText);
    }
}

QStringList ClientFigureStrip::values() const
{
    QStringList texts;
    for (const KitText* value : m_values)
        texts << value->text();
    return texts;
}

void ClientFigureStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Palette::primaryLabel().resolved();
    fill.setAlphaF(fillOpacity);
    KitPainter::fillShape(painter, QRectF(rect()), corner, fill);
    // One rule in the 1-point gap after each cell but the last.
    const QColor ruleColor = Palette::well().resolved();
    // The 28-point rule is centred vertically: in a 60-point strip it runs from 16 to 44.
    const double top = height() / 2.0 - ruleHeight / 2;
    for (qsizetype i = 0; i + 1 < m_values.size(); ++i) {
        // geometry().right() is the value label's last pixel, and the label fills its cell's
        // width, so +1 lands in the 1-point spacing between cells.
        const double x = m_values[i]->geometry().right() + 1;
        painter.fillRect(QRectF(x, top, 1, ruleHeight), ruleColor);
    }
}
