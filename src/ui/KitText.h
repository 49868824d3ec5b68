#pragma once

#include "ui/AppColor.h"
#include "ui/LaidOutLine.h"

#include <QFont>
#include <QWidget>
#include <optional>
#include <utility>

class QFontMetricsF;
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
    // New texts roll in from below, the old one leaving upward, as counters do: only the
    // characters that changed move.
    void setRollsOnChange(bool rolls);
    // The positions that roll when `before` becomes `after`: the characters that differ, where
    // both are as long (0:00:09 to 0:00:10 rolls the last two); every position otherwise.
    static QList<int> changedCharacters(const QString& before, const QString& after);
    // The positions rolling now (empty at rest), and the part of the widget they repaint.
    QList<int> rollingCharacters() const;
    QRect rollingRect() const;

    // `text` as it fits in `width`: whole, else cut after its last whole word that leaves room
    // for "…", else (a first word too long) cut inside that word.
    static QString elidedAtWords(const QString& text, const QFontMetricsF& metrics, double width);

    // The advance and line height of `text` on one line in `font`, measured once for every text
    // that shows it.
    static QSizeF naturalSize(const QString& text, const QFont& font);

    // The font a one-line text is drawn with in `width`: shrunk as far as needed to fit, but not
    // below the minimum scale factor.
    QFont fittedFont(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws the text at rest on one line in `area` as drawLine does, from the layout kept for
    // that width.
    void drawKeptLine(QPainter& painter, const QRectF& area);
    void drawLine(QPainter& painter, const QString& text, const QRectF& rect, Qt::Alignment alignment) const;
    // The band one line of `font` takes in `area`, placed as drawLine places it.
    QRectF lineBox(const QFont& font, const QRectF& area) const;
    bool isRolling() const;
    // Where each run of rolling or resting characters is drawn, in the fitted font; empty when
    // the text does not fit whole and is drawn elided.
    struct Run
    {
        int start;
        int length;
        bool rolls;
        QRectF rect;
    };
    QList<Run> runs(const QFont& font, const QRectF& area) const;
    // The text's natural width and line height in its font, measured once per text and font:
    // layouts ask for size hints many times a click.
    QSizeF measured() const;
    // Forgets the measurements and the kept layout when the text, its font or its wrapping
    // changes.
    void remeasure();

    QString m_text;
    QString m_previousText;
    QList<int> m_rolling;
    QFont m_font;
    AppColor m_color;
    QList<QColor> m_gradient;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wordWrap = false;
    int m_maximumTextWidth = QWIDGETSIZE_MAX;
    double m_minimumScaleFactor = 1.0;
    QVariantAnimation* m_roll = nullptr;
    mutable std::optional<QSizeF> m_measured;
    // The last width asked of heightForWidth and its answer.
    mutable std::optional<std::pair<int, int>> m_wrapped;
    // The one line as last painted, fitted and elided to this width: rows repaint at every
    // hover and tick, and laying text out is the costly part of painting it.
    double m_laidOutWidth = -1;
    std::shared_ptr<const LaidOutLine> m_line;
};
