#pragma once
// A horizontal header of two rows: a group heading over the columns that share it ("Hibe Edenin"
// over "Adı", "Soyadı", "Baba Adı") and each column's title under it; a column without a group
// takes both rows.

#include <QHeaderView>
#include <QStringList>

namespace orv::lists::forms {

class GroupedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit GroupedHeaderView(QWidget* parent = nullptr);
    // The group heading of each logical column (empty: none).
    void setGroups(QStringList groups);
    const QStringList& groups() const { return m_groups; }

protected:
    QSize sizeHint() const override;
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    QString groupOf(int logical) const { return m_groups.value(logical); }
    QStringList m_groups;
};

} // namespace orv::lists::forms
