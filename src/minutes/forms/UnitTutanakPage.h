#pragma once
// "Tutanak Ana Ekranı" (`TFrmTutanakPage`, actions TutanakGir and TutanakAna2): the window on which everything the minutes of a parcel
// say is keyed in, through data-aware controls on the data module's datasets. The decisions it
// makes (officials' defaults, fees, the user's declaration, search, order) live in
// minutes/MinutesEntry.h; this class only wires them to its controls.

#include "common/AppContext.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace orv::db {
class Dataset;
}

namespace orv::gui {
class DatasetGrid;
class DbCheckBox;
class DbLineEdit;
class DbLookupCombo;
} // namespace orv::gui

namespace orv::minutes {

class TFrmTutanakPage : public QWidget {
    Q_OBJECT
public:
    // mainWindow: where the main-window actions of the menu bar live (may be null in tests).
    explicit TFrmTutanakPage(AppContext& ctx, QWidget* mainWindow = nullptr, QWidget* parent = nullptr);
    ~TFrmTutanakPage() override;

    // The controls, for tests.
    QTabWidget* tabs() const { return m_tabs; }
    QSpinBox* araAda() const { return m_araAda; }
    QSpinBox* araParsel() const { return m_araParsel; }
    QPushButton* bulButton() const { return m_bul; }
    QPushButton* hesaplaButton() const { return m_hesapla; }
    QPushButton* kullaniciKaydet() const { return m_kulKaydet; }
    QPushButton* kullaniciSil() const { return m_kulSil; }
    gui::DbLookupCombo* birimDeger() const { return m_birimDeger; }
    gui::DbLookupCombo* kullanici() const { return m_kullanici; }
    gui::DbLookupCombo* bilirkisi(int i) const { return m_bk[i - 1]; }
    gui::DbCheckBox* tapulu() const { return m_tapulu; }
    gui::DbCheckBox* hazirBulunan() const { return m_hazir; }
    gui::DbCheckBox* muaf() const { return m_muaf; }
    gui::DatasetGrid* parselGrid() const { return m_parselGrid; }
    gui::DatasetGrid* malikGrid() const { return m_malikGrid; }
    gui::DbLineEdit* adaEdit() const { return m_ada; }
    QLabel* aktifParsel() const { return m_aktif; }
    // The parcel panel's controls in their tab order.
    const std::vector<QWidget*>& entryOrder() const { return m_entryOrder; }

public slots:
    void onBul();
    void onHesapla();
    void onKullaniciKaydet();
    void onKullaniciSil();
    void onDetay();
    // Opens "Tutanak Değiştir" for the current parcel.
    void onParselYenile();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildParcelTab();
    QWidget* buildUsersTab();
    QWidget* buildDocumentsTab();
    QWidget* buildObjectionsTab();
    QWidget* buildMenuBar();
    void runMainAction(const QString& name);
    void openRecordText(const QString& caption, const QString& field, const QString& label);
    void onUsersTabShown();
    void assignButtonKeys();
    void onParcelTitleClicked(int column);
    void showSortMark();
    void updateHeader();
    void updateExemptState();
    void reloadDeceased();
    bool isDeceased(const QVariant& person) const;
    void saveColumnWidths();
    void restoreColumnWidths();
    db::Dataset* ds(const QString& name) const;

    AppContext& m_ctx;
    QWidget* m_main = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_aktif = nullptr;
    gui::DbLineEdit* m_ada = nullptr;
    QSpinBox* m_araAda = nullptr;
    QSpinBox* m_araParsel = nullptr;
    QPushButton* m_bul = nullptr;
    QPushButton* m_hesapla = nullptr;
    QPushButton* m_kulKaydet = nullptr;
    QPushButton* m_kulSil = nullptr;
    gui::DbLookupCombo* m_birimDeger = nullptr;
    gui::DbLookupCombo* m_kullanici = nullptr;
    gui::DbLookupCombo* m_bk[3] = {};
    gui::DbCheckBox* m_tapulu = nullptr;
    gui::DbCheckBox* m_hazir = nullptr;
    gui::DbCheckBox* m_muaf = nullptr;
    QWidget* m_hazirHolder = nullptr;
    gui::DatasetGrid* m_parselGrid = nullptr;
    gui::DatasetGrid* m_malikGrid = nullptr;
    QList<gui::DatasetGrid*> m_grids;
    std::vector<QWidget*> m_entryOrder;
    QSet<qint64> m_deceased;
    bool m_focusedOnce = false;
    QPointer<QWidget> m_lastFocus;
    QPointer<QWidget> m_returnFocus;
};

} // namespace orv::minutes
