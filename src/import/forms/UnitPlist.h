#pragma once
// "Parsel Listesi" (`TFrmPlist`, actions ParselOku1Click and ParselOkuIMR1Click) of the parcel list import: the project's parcels, the parcels just
// read (which the user may still correct), the pairs that match on block and parcel number, and the
// choice of how to carry the list over. Closing it either way empties the staging table.

#include "app/ScreenRegistry.h"
#include "import/ParcelListImport.h"

#include <QWidget>

class QRadioButton;
class QTableView;

namespace orv::grid {
class GridTableModel;
}

namespace orv::importer::forms {

class TFrmPlist : public QWidget {
    Q_OBJECT
public:
    TFrmPlist(app::ScreenEnv& env, QWidget* parent = nullptr);

    QRadioButton* cbECancel() const { return m_add; }
    QRadioButton* cbERefresh() const { return m_update; }
    // The parcels whose area the update would change.
    QTableView* changedAreasView() const { return m_changes; }

    // "Tamam" and "İptal".
    void onOkClicked();
    void onCancelClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshChangedAreas();
    void reopenDatasets();

    app::ScreenEnv m_env;
    QRadioButton* m_add = nullptr;
    QRadioButton* m_update = nullptr;
    QTableView* m_changes = nullptr;
    grid::GridTableModel* m_changesModel = nullptr;
    bool m_finished = false;
};

} // namespace orv::importer::forms

namespace orv::importer::forms {

// Reads the list into the staging table and opens the list screen on it (null when nothing could
// be read or no project is open; the reason has been shown).
TFrmPlist* readParcelList(app::ScreenEnv& env, const QString& filePath, ParcelListKind kind,
                          const TitleAreaQuestion& askTitleArea);

} // namespace orv::importer::forms
