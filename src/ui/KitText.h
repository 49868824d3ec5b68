#pragma once

#include "ui/AppColor.h"

#include <QFont>
#include <QWidget>

class QVariantAnimation;

// One plain text in a kit font and an appearance-dependent colour. On one line it elides at the
// end (after shrinking down to minimumScaleFactor when one is set); wrapping text breaks at words
// within maximumTextWidth. Texts are never read as markup.
class KitText : public QWidget
{
    Q_OBJECT

public:
    KitText(const QString& text, const QFont& font, const AppColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setFont(const QFont& font);
    void setColor(const AppColor& color);
    // Fills the text with a gradient of `colors` from the top-leading to the bottom-trailing corner
    // in place of its colour; an empty list gives the colour back.
    void setGradient(const QList<QColor>& colors);
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool wrap, int maximumTextWidth = QWIDGETSIZE_MAX);
    // The smallest fraction of its size a one-line text may shrink to before it is elided.
    void setMinimumScaleFactor(double factor);
    // New texts roll in from below, the old one leaving upward, as counters do.
    void setRollsOnChange(bool rolls);

    // The font a one-line text is drawn with in `width`: shrunk as far as needed to fit, but not
    // below the minimum scale factor.
    QFont fittedFont(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawLine(QPainter& painter, const QString& text, const QRectF& rect) const;

    QString m_text;
    QString m_previousText;
    QFont m_font;
    AppColor m_color;
    QList<QColor> m_gradient;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wordWrap = false;
    int m_maximumTextWidth = QWIDGETSIZE_MAX;
    double m_minimumScaleFactor = 1.0;
    QVariantAnimation* m_roll = nullptr;
};
