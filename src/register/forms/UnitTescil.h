#pragma once
// "Tescil İşlemleri" (`TFrmTescil`, action Tescil): the parcels kept out of registration
// ("Tescil Dışında Kalacak Parseller", table TESCIL) beside the project's parcels with their
// volumes and pages, the selection of excluded parcels by parcel, nature or owner, "Ada/Parsel Bul",
// and the numbering: "Cilt/Sayfa No Ver" and "Cilt/Sayfa No Sıfırla".

#include "common/AppContext.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace orv::gui {
class DatasetGrid;
}

namespace orv::reg::forms {

class TFrmTescil : public QWidget {
    Q_OBJECT
public:
    explicit TFrmTescil(AppContext& ctx, QWidget* parent = nullptr);

    gui::DatasetGrid* excludedGrid() const { return m_excluded; }
    gui::DatasetGrid* parcelGrid() const { return m_parcels; }
    QComboBox* natures() const { return m_natures; }
    QComboBox* persons() const { return m_persons; }
    QLineEdit* startVolume() const { return m_volume; }
    QLineEdit* startPage() const { return m_page; }
    QLineEdit* perVolume() const { return m_perVolume; }
    QLineEdit* findBlock() const { return m_findAda; }
    QLineEdit* findParcel() const { return m_findParsel; }

public slots:
    void onAddClicked();
    void onRemoveClicked();
    void onNatureClicked();
    void onPersonClicked();
    void onClearClicked();
    void onNumberClicked();
    void onResetClicked();
    void onFindClicked();

private:
    void fillLists();
    void refreshAll();
    std::optional<qint64> chosen(QComboBox* box) const;

    AppContext& m_ctx;
    gui::DatasetGrid* m_excluded = nullptr;
    gui::DatasetGrid* m_parcels = nullptr;
    QComboBox* m_natures = nullptr;
    QComboBox* m_persons = nullptr;
    QLineEdit* m_volume = nullptr;
    QLineEdit* m_page = nullptr;
    QLineEdit* m_perVolume = nullptr;
    QLineEdit* m_findAda = nullptr;
    QLineEdit* m_findParsel = nullptr;
};

} // namespace orv::reg::forms
