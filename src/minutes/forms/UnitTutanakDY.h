#pragma once
// "Tutanak Detayları" (`TFrmTutanakDY`, action TutanakDetay): the title, tax, declaration, undocumented, gift, sale and
// deceased records of the current parcel, with only the tabs its codes call for
// (minutes/MinutesClearing.h, detailTabsFor). Each record tab has an entry panel (fields, a
// navigator, "Kaydet" and "İptal") over a grid of the parcel's rows; the deceased tab holds the
// heirs and the inheritance documents with their sample texts (minutes/MinutesDetails.h).

#include "common/AppContext.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QRadioButton;
class QTabWidget;

namespace orv::gui {
class DatasetGrid;
class DbLookupCombo;
} // namespace orv::gui

namespace orv::minutes {

class TFrmTutanakDY : public QWidget {
    Q_OBJECT
public:
    explicit TFrmTutanakDY(AppContext& ctx, QWidget* mainWindow = nullptr, QWidget* parent = nullptr);
    ~TFrmTutanakDY() override;
    QTabWidget* tabs() const { return m_tabs; }
    // The captions of the tabs shown now.
    QStringList visibleTabs() const;
    void updateTabs();

    // The controls, for tests.
    gui::DbLookupCombo* murisCombo() const { return m_muris; }
    // The sample choice `index` (0 or 1) of "Intikal_Istirak" or "Intikal_Musterek".
    QRadioButton* sampleButton(const QString& datasetName, int index) const;
    gui::DatasetGrid* heirsGrid() const { return m_heirs; }
    QLabel* aktifParsel() const { return m_aktif; }

public slots:
    // "Kaydet" of the record panel of that dataset.
    void save(const QString& datasetName);

private:
    struct FieldSpec;
    QWidget* recordTab(const QString& dsName, const std::vector<FieldSpec>& fields,
                       const std::vector<std::pair<QString, QString>>& columns, const QString& note,
                       QWidget* extra = nullptr);
    QWidget* deceasedTab();
    QWidget* documentTab(const QString& dsName);
    QWidget* buildMenu();
    QWidget* panelButtons(const QString& dsName);
    void updateHeader();

    AppContext& m_ctx;
    QWidget* m_main = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_aktif = nullptr;
    gui::DbLookupCombo* m_muris = nullptr;
    gui::DatasetGrid* m_heirs = nullptr;
    std::vector<std::pair<QString, std::vector<QRadioButton*>>> m_samples;
};

} // namespace orv::minutes
