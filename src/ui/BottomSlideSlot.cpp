#include "ui/BottomSlideSlot.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

BottomSlideSlot::BottomSlideSlot(QWidget* content, int margin, QWidget* parent)
    : QWidget(parent), m_content(content), m_margin(margin)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    content->setParent(this);
    // The content is placed by hand, at its own height whatever the slot's: a layout would
    // squeeze it while the slot is short.
    content->installEventFilter(this);
    place();
}

bool BottomSlideSlot::isSliding() const
{
    return m_height && m_height->state() == QAbstractAnimation::Running;
}

void BottomSlideSlot::slideIn(int milliseconds)
{
    slide(true, milliseconds);
}

void BottomSlideSlot::slideOut(int milliseconds)
{
    slide(false, milliseconds);
}

void BottomSlideSlot::slide(bool in, int milliseconds)
{
    const QEasingCurve curve = in ? QEasingCurve::OutCubic : QEasingCurve::InCubic;
    auto* opacity = new QGraphicsOpacityEffect(m_content);
    m_content->setGraphicsEffect(opacity);
    auto* fade = new QPropertyAnimation(opacity, "opacity", this);
    fade->setDuration(milliseconds);
    fade->setEasingCurve(curve);
    fade->setStartValue(in ? 0.0 : 1.0);
    fade->setEndValue(in ? 1.0 : 0.0);

    delete m_height;
    const int full = sizeHint().height();
    m_height = new QPropertyAnimation(this, "maximumHeight", this);
    m_height->setDuration(milliseconds);
    m_height->setEasingCurve(curve);
    m_height->setStartValue(in ? 0 : std::min(height(), full));
    m_height->setEndValue(in ? full : 0);
    connect(m_height, &QPropertyAnimation::finished, this, [this, in] {
        if (!in) {
            deleteLater();
            return;
        }
        m_content->setGraphicsEffect(nullptr);
        setMaximumHeight(QWIDGETSIZE_MAX);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    m_height->start();
}

QSize BottomSlideSlot::sizeHint() const
{
    return m_content->sizeHint() + QSize(2 * m_margin, 2 * m_margin);
}

QSize BottomSlideSlot::minimumSizeHint() const
{
    return {m_content->minimumSizeHint().width() + 2 * m_margin, 0};
}

bool BottomSlideSlot::eventFilter(QObject* watched, QEvent* event)
{
    // The content's size wish changed: the slot's follows, and the content its new height.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void BottomSlideSlot::resizeEvent(QResizeEvent* event)
{
    place();
    QWidget::resizeEvent(event);
}

void BottomSlideSlot::place()
{
    // Held at the top: a short slot shows the content's top, as if it rose from the bottom edge.
    m_content->setGeometry(m_margin, m_margin, width() - 2 * m_margin, m_content->sizeHint().height());
}
