#pragma once
// The navigator bar of a dataset: first, prior, next, last, insert, delete, edit, post, cancel,
// refresh, with the Turkish hints. Buttons are enabled by the dataset's state.

#include "db/Dataset.h"

#include <QPointer>
#include <QToolBar>

class QAction;

namespace orv::gui {

class DbNavigator : public QToolBar {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, ButtonCount };

    explicit DbNavigator(db::Dataset* dataset, QWidget* parent = nullptr);
    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_ds; }
    QAction* action(Button b) const { return m_actions[b]; }
    // Show only these buttons (all by default).
    void setVisibleButtons(const std::vector<Button>& buttons);
    // Whether "Sil" asks first (it does by default).
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }
    static QString hint(Button b);

public slots:
    void updateButtons();

private:
    void run(Button b);

    QPointer<db::Dataset> m_ds;
    QAction* m_actions[ButtonCount] = {};
    bool m_confirmDelete = true;
    QMetaObject::Connection m_conns[4];
};

} // namespace orv::gui
