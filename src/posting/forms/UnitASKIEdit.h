#pragma once
// "Askı Tablosunu Düzenle" (`TFRMASKIEdit`), opened by "Askı Tablosunu Düzenle" of the posting
// output window: a grid on the posting table the last build filled (ASKI or ASKI_ORMAN), with a
// navigator and the "Ada"/"Parsel" search. A title click sorts the grid only; the outputs always
// print in build order. The address of a line that names a person comes from the person (it is
// refreshed before every show), so it is read-only here; other lines keep what is typed.

#include "common/AppContext.h"

#include <QWidget>
#include <memory>

class QSpinBox;
class QPushButton;

namespace orv::db {
class Dataset;
}

namespace orv::gui {
class DatasetGrid;
class DbNavigator;
} // namespace orv::gui

namespace orv::posting {

class TFRMASKIEdit : public QWidget {
    Q_OBJECT
public:
    explicit TFRMASKIEdit(AppContext& ctx, QWidget* parent = nullptr);
    ~TFRMASKIEdit() override;

    db::Dataset* dataset() const { return m_ds.get(); }
    gui::DatasetGrid* grid() const { return m_grid; }
    gui::DbNavigator* navigator() const { return m_nav; }
    QSpinBox* ada() const { return m_ada; }
    QSpinBox* parsel() const { return m_parsel; }
    QPushButton* bul() const { return m_bul; }

    // Reads the rows again (after the output window refreshed the addresses).
    void reload();

public slots:
    void onBulClicked();
    void onTitleClicked(int column);

private:
    AppContext& m_ctx;
    std::unique_ptr<db::Dataset> m_ds;
    gui::DatasetGrid* m_grid = nullptr;
    gui::DbNavigator* m_nav = nullptr;
    QSpinBox* m_ada = nullptr;
    QSpinBox* m_parsel = nullptr;
    QPushButton* m_bul = nullptr;
};

} // namespace orv::posting
