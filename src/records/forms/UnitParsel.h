#pragma once
// "Parsel Bilgileri" (`TFrmParsel`, action ParselList): every parcel of the project in one editable grid, narrowed to
// the parcels still being worked on while the screen is shown, with the "Ada/Parsel Bul" panel and
// the "Excel"/"HTML" exports. The record rules of the `Parsel` dataset run on every edit; the
// screen only adds the confirmation before a deletion from the grid. The narrowing hides rows of
// the screen's own grid: the `Parsel` dataset it shares with the other screens keeps its rows and
// its current parcel.

#include "common/AppContext.h"
#include "records/ParcelSelect.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace orv::db {
class Dataset;
}

namespace orv::gui {
class DatasetGrid;
class DbNavigator;
class GridExportService;
} // namespace orv::gui

namespace orv::records {

class TFrmParsel : public QWidget {
    Q_OBJECT
public:
    explicit TFrmParsel(AppContext& ctx, QWidget* parent = nullptr);
    ~TFrmParsel() override;

    gui::DatasetGrid* grid() const { return m_grid; }
    gui::DbNavigator* navigator() const { return m_navigator; }
    QLineEdit* ada() const { return m_ada; }
    QLineEdit* parsel() const { return m_parsel; }
    QCheckBox* incelenecek() const { return m_incelenecek; }
    QCheckBox* hazirlanan() const { return m_hazirlanan; }
    QCheckBox* hazirOlmayan() const { return m_hazirOlmayan; }
    ParcelSelection selection() const;
    // Whether the grid shows the dataset's row (false for a row the narrowing hides).
    bool isRowShown(int row) const;
    // The export of the grid, configured as the buttons use it (tests replace its dialog).
    gui::GridExportService exportService() const;

public slots:
    void onSecClicked();
    void onSecimiKaldirClicked();
    void onExcelClicked();
    void onHtmlClicked();
    // Deletes the current parcel after asking.
    void onDeleteRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void removeFilter();
    // Hides the grid rows the narrowing leaves out (again after every reload of the dataset).
    void applyRowFilter();

    AppContext& m_ctx;
    QPointer<db::Dataset> m_ds;
    gui::DatasetGrid* m_grid = nullptr;
    gui::DbNavigator* m_navigator = nullptr;
    QLineEdit* m_ada = nullptr;
    QLineEdit* m_parsel = nullptr;
    QCheckBox* m_incelenecek = nullptr;
    QCheckBox* m_hazirlanan = nullptr;
    QCheckBox* m_hazirOlmayan = nullptr;
    ParcelRowFilter m_rowFilter; // none: every row
};

// The "ParselList" action: re-reads the parcel table (keeping the current parcel) and opens the
// screen when there is a parcel.
// Returns the screen, or nullptr (with a message) when it was not opened.
TFrmParsel* openParcelList(AppContext& ctx, QWidget* parent = nullptr);

} // namespace orv::records
