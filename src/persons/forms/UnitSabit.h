#pragma once
// "Sabit Girişi" (`TFrmSabit`, action SabitGir): the work area, person, constants, fee, officials and
// nature tabs of the project's constants.

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace orv {
struct AppContext;
}

namespace orv::persons {

class TFrmSabit : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSabit(AppContext& ctx, QWidget* parent = nullptr);
    QTabWidget* tabs() const { return m_tabs; }
    void saveConstants();     // "Kaydet" of tabs 3 and 5
    void cancelOfficials();   // "İptal" of tab 5
    void updateFees();        // "Harç Miktarlarını Güncelle"
    void updateOfficials();   // "Güncelle" of tab 5

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* workAreaTab();
    QWidget* personTab();
    QWidget* constantsTab();
    QWidget* feeTab();
    QWidget* officialsTab();
    QWidget* natureTab();
    void refreshParcels();

    AppContext& m_ctx;
    QTabWidget* m_tabs;
    QLineEdit* m_tcEdit = nullptr;
    QCheckBox* m_headman = nullptr;
    QCheckBox* m_experts = nullptr;
    QCheckBox* m_technicians = nullptr;
};

} // namespace orv::persons
