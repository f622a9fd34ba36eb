#pragma once
// "KayaSoft Verisini Kütüğe Yaz" (`TFrmKaya`, action KayaSoft): the jobs of a KayaSoft data folder
// ("Çalışma Dosyaları", the rows of is_adi.DB); "Çalışma Dosyası Seç" reads the job under the
// cursor into the large land register, "Ha,m2 Düzenle" edits the register's area texts.

#include "app/ScreenRegistry.h"
#include "import/kayasoft/KayaSoftImport.h"

#include <QWidget>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace orv::importer::forms {

class TFrmKaya : public QWidget {
    Q_OBJECT
public:
    // Opens is_adi.DB of `folder`; a folder without it shows the message and an empty grid.
    TFrmKaya(app::ScreenEnv& env, const QString& folder, QWidget* parent = nullptr);

    QTableWidget* jobGrid() const { return m_jobs; }
    QRadioButton* rbKoy() const { return m_village; }
    QRadioButton* rbMahalle() const { return m_quarter; }
    QCheckBox* cbBirlestir() const { return m_join; }
    QPushButton* btnSec() const { return m_import; }
    QPushButton* btnHaM2() const { return m_area; }
    QProgressBar* gauge() const { return m_gauge; }

    // "Çalışma Dosyası Seç" and "Ha,m2 Düzenle".
    kayasoft::ImportResult onImportClicked();
    bool onAreaClicked();

private:
    void loadJobs();

    app::ScreenEnv& m_env;
    QString m_folder;
    std::vector<kayasoft::Job> m_jobList;
    QTableWidget* m_jobs = nullptr;
    QRadioButton* m_village = nullptr;
    QRadioButton* m_quarter = nullptr;
    QCheckBox* m_join = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_area = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLabel* m_gaugeLabel = nullptr;
};

// Opens the screen on a folder (the action, after its folder dialog); null without an open project.
TFrmKaya* openKayaScreen(app::ScreenEnv& env, const QString& folder);

// KayaSoft: the folder dialog "Kayasoft Veri Klasörü Seç", then the screen.
void registerKayaScreen(app::ScreenRegistry& registry);

} // namespace orv::importer::forms
