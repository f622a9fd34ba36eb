#pragma once
// "Hisseli Malikler Listesi" (action ListeHisse): every owner row by block and parcel, or the
// parcels with more than three owner rows; "Ada/Parsel Bul", "Malik Bul" and the grid export.

#include "app/ScreenRegistry.h"

#include <QWidget>

class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace orv::grid {
class GridTableModel;
}

namespace orv::lists::forms {

class TFrmListHisse : public QWidget {
    Q_OBJECT
public:
    explicit TFrmListHisse(app::ScreenEnv& env, QWidget* parent = nullptr);

    QTableView* mainGrid() const { return m_main; }
    QTableView* countGrid() const { return m_count; }
    QRadioButton* manyOwners() const { return m_many; }
    // The grid shown (the main grid or the owner-count grid).
    QTableView* shownGrid() const;

    int findBlockParcel(const QString& ada, const QString& parsel);
    int findOwner(const QString& ad, const QString& soyad, const QString& babaad);
    void exportGrid(bool excel);

private:
    app::ScreenEnv m_env;
    grid::GridTableModel* m_mainModel = nullptr;
    grid::GridTableModel* m_countModel = nullptr;
    QTableView* m_main = nullptr;
    QTableView* m_count = nullptr;
    QStackedWidget* m_stack = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_many = nullptr;
};

} // namespace orv::lists::forms
