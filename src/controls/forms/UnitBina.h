#pragma once
// "Bina Harc Hesabı" (`TFrmBina`, action BINA): cost classes, depreciation classes and the buildings of the
// current parcel; "Hesapla" values the buildings, "Toplamı Aktar" writes their total to the
// parcel's BINA_DEGERI through the parcel dataset (so the parcel rules run).

#include "common/AppContext.h"

#include <QWidget>

class QLabel;

namespace orv::gui {
class DatasetGrid;
}

namespace orv::controls {

class TFrmBina : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBina(AppContext& ctx, QWidget* parent = nullptr);

    gui::DatasetGrid* buildingGrid() const { return m_binaGrid; }
    QString totalText() const;

public slots:
    void onHesaplaClicked();
    void onToplamiAktarClicked();

private:
    void showParcel();

    AppContext& m_ctx;
    gui::DatasetGrid* m_binaGrid = nullptr;
    QLabel* m_parcel = nullptr;
};

} // namespace orv::controls
