/*
 * Draws a horizontal header in which grouped columns are painted in two halves. The top half holds
 * the group heading and the bottom half holds the column title; a section with no group is painted
 * by QHeaderView as usual. Each grouped section centres the heading over the whole run of adjacent
 * sections in that group, but clips it to its own top half, so the slices join into one centred
 * heading. sizeHint doubles the height whenever any group is set.
 */
#include "lists/forms/GroupedHeaderView.h"

#include <QPainter>

namespace orv::lists::forms {

GroupedHeaderView::GroupedHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

void GroupedHeaderView::setGroups(QStringList groups)
{
    m_groups = std::move(groups);
    updateGeometries();
    // setGroups changes the height hint and every section's drawing, so it asks for new geometry
    // and a repaint.
    viewport()->update();
}

QSize GroupedHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    bool any = false;
    for (const QString& g : m_groups)
        any = any || !g.isEmpty();
    if (any)
        s.setHeight(s.height() * 2);
    return s;
}

void GroupedHeaderView::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    // groupOf uses QStringList::value, so a column past the end of the list has no group and gets
    // the normal one-row section.
    const QString group = groupOf(logical);
    if (group.isEmpty()) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    const int half = rect.height() / 2;
    // The group's span: from its first to its last neighbouring column in view order.
    const int visual = visualIndex(logical);
    // The run is walked in visual order. With groups "", "G", "G", "G", visual index 2 widens to
    // first 1 and last 3, so moved columns split a run.
    int first = visual, last = visual;
    while (first > 0 && groupOf(logicalIndex(first - 1)) == group)
        --first;
    while (last + 1 < count() && groupOf(logicalIndex(last + 1)) == group)
        ++last;
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    const QRect top(rect.left(), rect.top(), rect.width(), half);

    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = top;
    opt.section = logical;
    // The text is cleared so the style draws only the frame in the top half; the heading is drawn
    // separately across the run.
    opt.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    painter->save();
    // Without this clip, each section would overpaint its neighbours with its own copy of the
    // heading.
    painter->setClipRect(top);
    painter->drawText(QRect(left, rect.top(), right - left, half), Qt::AlignCenter, group);
    painter->restore();

    opt.rect = QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    opt.text = model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
    opt.textAlignment = Qt::AlignCenter;
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
}

} // namespace orv::lists::forms
