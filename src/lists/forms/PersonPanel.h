#pragma once
// The left side of the owner screens: the box "Malik Ara" ("Adı", "Soyadı", "Baba Adı", "Bul") over
// the grid of persons ("Adı", "Soyadı", "Baba Adı", "Doğum Tarihi"). The persons come from the view
// the screen names; the selected person is known by KISI_ID, whatever order the grid shows.

#include <QVariant>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;
class QToolBar;

namespace orv {
struct AppContext;
}
namespace orv::db {
class Connection;
}

namespace orv::grid {
class GridTableModel;
}

namespace orv::lists::forms {

class PersonPanel : public QWidget {
    Q_OBJECT
public:
    PersonPanel(bool sortable, QWidget* parent = nullptr);

    // Reads the persons of the view and selects the first (or the one with `keep`, when listed).
    void load(db::Connection& connection, const QString& personView, const QVariant& keep = {});
    void clear();
    // "Bul": selects the first person matching the typed beginnings; false when nothing moved.
    bool find(const QString& ad, const QString& soyad, const QString& babaad);
    // Selects the person by KISI_ID; false when not listed.
    bool selectPerson(const QVariant& kisiId);

    QVariant currentId() const;
    QString currentField(int column) const; // 0 AD, 1 SOYAD, 2 BABAAD, 3 DOGUM_TRH
    int personCount() const;

    QTableView* grid() const { return m_view; }
    QLineEdit* adBox() const { return m_ad; }
    QLineEdit* soyadBox() const { return m_soyad; }
    QLineEdit* babaadBox() const { return m_babaad; }

signals:
    void personChanged();

private:
    int currentSourceRow() const;
    void selectSourceRow(int row);

    grid::GridTableModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QTableView* m_view = nullptr;
    QLineEdit* m_ad = nullptr;
    QLineEdit* m_soyad = nullptr;
    QLineEdit* m_babaad = nullptr;
};

// The parcel side of a person-and-parcels screen: a grid ("GridParsel") with a footer line
// ("LblToplam") under it, beside `left` (the person list and its choices), the toolbar on top.
struct ParcelSide {
    grid::GridTableModel* model = nullptr;
    QTableView* view = nullptr;
    QLabel* footer = nullptr;
};
ParcelSide layOutPersonParcels(QWidget* screen, QToolBar* toolbar, QWidget* left);

// "Excel" / "HTML" of an owner screen: the parcel grid into the project's folder, the file named
// after the chosen person ("AD_SOYAD_BABAAD").
void exportPersonParcels(QTableView* view, const QString& title, AppContext& ctx, const PersonPanel& persons,
                         bool excel);

} // namespace orv::lists::forms
