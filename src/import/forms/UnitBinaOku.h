#pragma once
// "Bina Oku (CKS)" (`TFrmBinaOku`, action BinaOku): the buildings of a CKS building list in a work
// grid the user may edit, the cost classes and depreciation classes beside it; ages and cost
// classes handed out to every row, values computed, buildings transferred to the parcels. The
// steps are the core's (import/BuildingList.h); the grid is lost when the screen closes.

#include "app/ScreenRegistry.h"
#include "import/BuildingList.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orv::importer::forms {

class TFrmBinaOku : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBinaOku(app::ScreenEnv& env, QWidget* parent = nullptr);

    // Reads the list into the work grid; false when the file could not be read (the reason shown).
    bool readList(const QString& filePath);

    QTableWidget* Sgrid() const { return m_grid; }
    QLineEdit* Yas() const { return m_age; }
    QPushButton* transferButton() const { return m_transfer; }

    // The grid's texts, and the grid filled from texts.
    BuildingGrid rows() const;
    void showRows(const BuildingGrid& rows);

public slots:
    void onBinaYasiGuncelle();
    void onBirimFiyatGuncelle();
    void onDegerHesapla();
    void onParsellereAktar();

private:
    app::ScreenEnv m_env;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_age = nullptr;
    QPushButton* m_transfer = nullptr;
};

} // namespace orv::importer::forms
