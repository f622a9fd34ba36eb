#pragma once
// "Belgesiz Kontrolü" (`TFrmBelgesizKontrol`, action BelgesizMiktar): the undocumented parcels whose
// amounts disagree with their area, "Belgesiz Miktarı Yüzölçüme Eşitle", and the persons over the
// 100000 m² limit. Closing it reopens the parcel dataset, so every screen shows the new amounts.

#include "checks/forms/GridScreen.h"

class QPushButton;
class QRadioButton;

namespace orv::controls::forms {

class TFrmBelgesizKontrol : public checks::forms::GridScreen {
    Q_OBJECT
public:
    explicit TFrmBelgesizKontrol(AppContext& ctx, QWidget* parent = nullptr);

    QRadioButton* farkli() const { return m_farkli; }
    QRadioButton* gecenler() const { return m_gecenler; }

public slots:
    void onEsitleClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshList();

    QRadioButton* m_farkli = nullptr;
    QRadioButton* m_gecenler = nullptr;
    QPushButton* m_esitle = nullptr;
};

} // namespace orv::controls::forms
