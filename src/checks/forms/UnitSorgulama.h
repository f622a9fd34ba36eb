#pragma once
// "Parsel Sorgulama" (`TFrmSorgulama`, action Sorgu): the criteria panel "Sorgulama" (block and
// parcel boxes, pick lists of sheet, locality, nature, acquisition, determination and owner), the
// result grid that reads its rows as it scrolls, "Excel"/"HTML" of every row and the check box
// "Hissesi Boş Olanlar". The window runs its own query; nothing another screen shows changes.

#include "checks/ParcelQuery.h"
#include "checks/forms/GridScreen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace orv::checks {
class LazyQueryModel;
}

namespace orv::checks::forms {

class TFrmSorgulama : public GridScreen {
    Q_OBJECT
public:
    explicit TFrmSorgulama(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* ada() const { return m_ada; }
    QLineEdit* parsel() const { return m_parsel; }
    QComboBox* pafta() const { return m_pafta; }
    QComboBox* mevkii() const { return m_mevkii; }
    QComboBox* nitelik() const { return m_nitelik; }
    QComboBox* edinim() const { return m_edinim; }
    QComboBox* tespit() const { return m_tespit; }
    QComboBox* malik() const { return m_malik; }
    QCheckBox* hissesiBos() const { return m_hissesiBos; }
    QGroupBox* criteria() const { return m_criteria; }
    LazyQueryModel* model() const { return m_model; }

public slots:
    void onSorgulaClicked();
    void onTemizleClicked();
    void onHissesiBosToggled(bool on);

private:
    void fillPickLists();
    void run(const SqlWithParams& query);

    QGroupBox* m_criteria = nullptr;
    QLineEdit* m_ada = nullptr;
    QLineEdit* m_parsel = nullptr;
    QComboBox* m_pafta = nullptr;
    QComboBox* m_mevkii = nullptr;
    QComboBox* m_nitelik = nullptr;
    QComboBox* m_edinim = nullptr;
    QComboBox* m_tespit = nullptr;
    QComboBox* m_malik = nullptr;
    QCheckBox* m_hissesiBos = nullptr;
    LazyQueryModel* m_model = nullptr;
};

} // namespace orv::checks::forms
