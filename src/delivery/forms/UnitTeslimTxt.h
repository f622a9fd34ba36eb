#pragma once
// "Teslim Raporu Altyazısı" (`TFrmTeslimTxt`, action `TeslimT` after the hand-over table is built):
// the covering text of the hand-over list with the counts and names filled in, editable, and
// "Yazdır", which shows the list "RPTESLIM" in the report window with that text.

#include "app/ScreenRegistry.h"
#include "delivery/DeliveryLists.h"

#include <QWidget>

class QTextEdit;

namespace orv::delivery::forms {

class TFrmTeslimTxt : public QWidget {
    Q_OBJECT
public:
    TFrmTeslimTxt(app::ScreenEnv& env, const DeliveryCounts& counts, QWidget* parent = nullptr);

    QTextEdit* editor() const { return m_txt; }
    // "Yazdır": hands the text to the report window and opens it.
    void print();

private:
    app::ScreenEnv m_env;
    QTextEdit* m_txt = nullptr;
};

} // namespace orv::delivery::forms
