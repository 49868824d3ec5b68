/*
 * Builds a clickable card that repeats the last stopped entry: a badge in the project's colour, a
 * title, a detail line and the shortcut's label. A click and Ctrl+Shift+R both call the same
 * action. The constructor lays out the widgets once and hands the entry to setEntry, which the
 * owner calls again to point the same row at another entry.
 */
#include "menubar/ContinueRow.h"

#include "model/Client.h"
#include "model/Project.h"
#include "ui/ColorHelpers.h"
#include "ui/IconBadge.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Typography.h"
#include "ui/WindowShortcut.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Badge colour when the entry has no project.
const QString noProjectColor = QStringLiteral("#7C6CFF");

} // namespace

ContinueRow::ContinueRow(const TimeEntryPtr& entry, std::function<void()> action, QWidget* parent)
    : HoverCard(12, false, parent),
      m_badge(new IconBadge(QStringLiteral("arrow.clockwise"), QColor(), 28)),
      m_title(new KitText(QString(), Typography::font(13, Typography::Weight::semibold), Palette::primaryLabel())),
      m_detail(new KitText(QString(), Typography::caption(), Palette::secondaryLabel()))
{
    auto* content = new QWidget;
    // Lets hover and clicks pass through the content to the card, whose clicked signal runs the
    // action.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(m_badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    // One key sequence feeds both the visible label and the shortcut, so what is shown is what
    // works.
    const QKeySequence keys(QStringLiteral("Ctrl+Shift+R"));
    row->addWidget(new KitText(keys.toString(QKeySequence::NativeText),
                               Typography::font(10, Typography::Weight::medium), Palette::tertiaryLabel()));
    setContent(content);

    setCursor(Qt::PointingHandCursor);
    connect(this, &HoverCard::clicked, this, action);
    // Keyboard and click paths call the same action.
    connect(new WindowShortcut(keys, this), &QShortcut::activated, this, action);
    setEntry(entry);
}

void ContinueRow::setEntry(const TimeEntryPtr& entry)
{
    m_entry = entry;
    // The entry is dereferenced without a check, so it must not be null.
    const ProjectPtr project = entry->project();
    const auto client = project ? project->client() : nullptr;
    const QString name = project ? project->name() : QString();
    m_badge->setColor(colorFromHex(project ? project->colorHex() : noProjectColor));
    m_badge->update();
    m_title->setText(QStringLiteral("Continue ") + name);
    // Notes come first, then the client's name, else nothing. An entry with no project and no
    // notes gets an empty detail.
    m_detail->setText(!entry->notes().isEmpty() ? entry->notes() : client ? client->name() : QString());
    // An empty second line takes no room, so the title centres on the badge.
    m_detail->setHidden(m_detail->text().isEmpty());
    // Without a project the visible title is just "Continue ", so the accessible name says "last
    // entry" instead.
    setAccessibleName(QStringLiteral("Continue ") + (project ? name : QStringLiteral("last entry")));
}

QString ContinueRow::title() const
{
    return m_title->text();
}

QString ContinueRow::detail() const
{
    return m_detail->text();
}
