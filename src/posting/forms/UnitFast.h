#pragma once
// "Askı / Bilgilendirme Çıktısı" (`TFrmFast`, actions RPASKI and OrmanAski), opened by those actions after
// their build: which output to show ("Askı Çıktısı" or "Askı Bilgilendirme Çıktısı"), how lines
// separate the entries, whether identity numbers join the addresses; "Raporu Göster" refreshes the
// addresses and previews the chosen output of the posting table the last build filled, "Askı
// Tablosunu Düzenle" refreshes them and opens the correction grid.

#include "common/AppContext.h"
#include "gui/ReportPreview.h"
#include "posting/PostingRowLogic.h"
#include "posting/forms/UnitASKIEdit.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace orv::app {
struct ScreenEnv;
}

namespace orv::posting {

class TFrmFast : public QWidget {
    Q_OBJECT
public:
    // `env` opens the preview and the grid as children of the main window; it must outlive the window.
    TFrmFast(AppContext& ctx, app::ScreenEnv* env = nullptr, QWidget* parent = nullptr);

    QRadioButton* askiCiktisi() const { return m_aski; }
    QRadioButton* bilgilendirme() const { return m_bilgi; }
    QRadioButton* maliklerArasi() const { return m_owners; }
    QRadioButton* parsellerArasi() const { return m_parcels; }
    QRadioButton* cizgisiz() const { return m_none; }
    QCheckBox* tcKimlik() const { return m_tc; }
    QPushButton* raporuGoster() const { return m_show; }
    QPushButton* duzenle() const { return m_edit; }
    gui::ReportPreview* preview() const { return m_preview; }
    TFRMASKIEdit* editWindow() const { return m_editWindow; }

    SeparatorMode separatorMode() const;

public slots:
    void onRaporuGosterClicked();
    void onDuzenleClicked();

private:
    bool refreshAddresses();

    AppContext& m_ctx;
    app::ScreenEnv* m_env = nullptr;
    QRadioButton* m_aski = nullptr;
    QRadioButton* m_bilgi = nullptr;
    QRadioButton* m_owners = nullptr;
    QRadioButton* m_parcels = nullptr;
    QRadioButton* m_none = nullptr;
    QCheckBox* m_tc = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_edit = nullptr;
    QPointer<gui::ReportPreview> m_preview;
    QPointer<TFRMASKIEdit> m_editWindow;
};

} // namespace orv::posting
