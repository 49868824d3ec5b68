#pragma once

#include <QFont>
#include <QString>
#include <Qt>
#include <memory>

class QPainter;
class QRectF;
class QTextLayout;

// One line of plain text laid out once in a font and drawn in a box where QPainter::drawText
// draws a single line, pixel for pixel: for texts painted again and again, whose layout is the
// costly part of painting them. Line breaks and tabs show as spaces.
class LaidOutLine
{
public:
    // The font as the painter holds it (resolved for its device), and the direction the widget
    // paints in.
    LaidOutLine(const QString& text, const QFont& font, Qt::LayoutDirection direction);
    LaidOutLine(LaidOutLine&&) noexcept;
    ~LaidOutLine();

    // Drawn with the painter's pen, clipped to the box when it runs past it.
    void draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment) const;

    // The line for `text` as `painter` draws it, laid out once for all who show the same text in
    // the same font: rows hand their texts on to one another as a list shifts, and a panel
    // shows the same few texts click after click.
    static std::shared_ptr<const LaidOutLine> shared(const QString& text, const QPainter& painter,
                                                     Qt::LayoutDirection direction);

private:
    std::unique_ptr<QTextLayout> m_layout;
    Qt::LayoutDirection m_direction;
};
