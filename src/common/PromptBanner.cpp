/*
 * Lays out a tinted, rounded banner in one row: a symbol, a wrapping message that takes the spare
 * width, a small fixed gap, then the controls subclasses add. Subclasses call addControl after
 * this constructor, so controls always land after the gap. Painting fills the whole widget with
 * one colour, its alpha set separately for the fill and for the border.
 */
#include "common/PromptBanner.h"

#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SymbolImage.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr double fontSize = 11.5;
constexpr double corner = 9;
// The gap keeps the first control away from the message even when the message fills its stretch.
constexpr int minimumGap = 4;
// Two lines of the message at the panel's width.
constexpr int messageWidth = 200;

} // namespace

PromptBanner::PromptBanner(TimerService& timer, const QString& symbol, const AppColor& symbolColor, const QColor& color,
                           double fillOpacity, double borderOpacity, QWidget* parent)
    : QWidget(parent),
      m_timer(timer),
      m_color(color),
      m_fillOpacity(fillOpacity),
      m_borderOpacity(borderOpacity),
      m_message(
          new KitText(QString(), Typography::font(fontSize, Typography::Weight::medium), Palette::primaryLabel())),
      m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(10, 7, 10, 7);
    m_row->setSpacing(8);
    // The symbol shares the message's size and weight so the two line up.
    m_row->addWidget(new SymbolImage(symbol, fontSize, Typography::Weight::medium, symbolColor), 0, Qt::AlignVCenter);
    m_message->setWordWrap(true, messageWidth);
    // Stretch 1 gives the message all spare width, pushing the controls to the right edge.
    m_row->addWidget(m_message, 1);
    m_row->addSpacing(minimumGap);
}

QString PromptBanner::message() const
{
    return m_message->text();
}

void PromptBanner::setMessage(const QString& message)
{
    m_message->setText(message);
}

void PromptBanner::addControl(QWidget* control)
{
    m_row->addWidget(control, 0, Qt::AlignVCenter);
}

void PromptBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    fill.setAlphaF(m_fillOpacity);
    QColor border = m_color;
    border.setAlphaF(m_borderOpacity);
    // Fill and border share the hue and differ only in alpha: the away banner uses 0.12 and 0.35.
    KitPainter::fillShape(painter, QRectF(rect()), corner, fill, border);
}
