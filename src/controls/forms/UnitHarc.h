#pragma once
// "Toplu Harç Hesabı" (`TFrmHarc`, action HarcHesapla): the bulk fee window with its three tabs. It gathers the
// options and hands them to the fee runs of controls/BulkFees.h.

#include "common/AppContext.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QProgressBar;
class QRadioButton;
class QTabWidget;

namespace orv::controls {

struct BulkFeeRequest;

class TFrmHarc : public QWidget {
    Q_OBJECT
public:
    explicit TFrmHarc(AppContext& ctx, QWidget* parent = nullptr);
    ~TFrmHarc() override;

    // The controls by their names, for tests and for the screens that drive this one.
    QTabWidget* tabs() const { return m_tabs; }
    QDoubleSpinBox* birimM() const { return m_birimM; }
    QDoubleSpinBox* birimMS() const { return m_birimMS; }
    QDoubleSpinBox* birimMK() const { return m_birimMK; }
    QCheckBox* nitelik() const { return m_nitelik; }
    QCheckBox* mevkii() const { return m_mevkii; }
    QCheckBox* tumNitelik() const { return m_tumNitelik; }
    QComboBox* nitelikSec() const { return m_nitelikSec; }
    QComboBox* mevkiiSec() const { return m_mevkiiSec; }
    QComboBox* kisiSec() const { return m_kisiSec; }
    QRadioButton* hazirBln() const { return m_hazirBln; }
    QRadioButton* hazirBlnm() const { return m_hazirBlnm; }
    QCheckBox* muaf() const { return m_muaf; }
    QCheckBox* nitelikD() const { return m_nitelikD; }
    QProgressBar* sayac() const { return m_sayac; }

public slots:
    void onHesaplaClicked();
    void onSuluKuruHesaplaClicked();
    void onTapuluIsaretleClicked();
    void onMalikMuafClicked();

private:
    void fillPickers();
    void updateEnabled();
    void afterRun();
    void runBulk(const BulkFeeRequest& request);

    AppContext& m_ctx;
    QTabWidget* m_tabs = nullptr;
    QDoubleSpinBox* m_birimM = nullptr;
    QDoubleSpinBox* m_birimMS = nullptr;
    QDoubleSpinBox* m_birimMK = nullptr;
    QCheckBox* m_nitelik = nullptr;
    QCheckBox* m_mevkii = nullptr;
    QCheckBox* m_tumNitelik = nullptr;
    QComboBox* m_nitelikSec = nullptr;
    QComboBox* m_mevkiiSec = nullptr;
    QComboBox* m_kisiSec = nullptr;
    QRadioButton* m_hazirBln = nullptr;
    QRadioButton* m_hazirBlnm = nullptr;
    QCheckBox* m_muaf = nullptr;
    QCheckBox* m_nitelikD = nullptr;
    QProgressBar* m_sayac = nullptr;
};

} // namespace orv::controls
