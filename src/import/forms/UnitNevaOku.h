#pragma once
// "Neva Oku" (`TFrmNevaOku`, action Nevaoku): a NEVA data folder read into the minutes ("Aktar")
// or into the large register ("Kütüğe Aktar").

#include "app/ScreenRegistry.h"
#include "import/neva/NevaImport.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QShowEvent;

namespace orv::importer::forms {

class TFrmNevaOku : public QWidget {
    Q_OBJECT
public:
    // Works on the source data folder of the process state (env.ctx.state.sourceDataFolder).
    explicit TFrmNevaOku(app::ScreenEnv& env, QWidget* parent = nullptr);

    QPushButton* aktarButton() const { return m_aktar; }
    QPushButton* kutugeAktarButton() const { return m_kutuge; }
    QLabel* folderLabel() const { return m_folder; }
    QLabel* ownerCountLabel() const { return m_owners; }
    // The screen's own "Bilgiler Düzenleniyor Lütfen Bekleyiniz!!!" panel (kept hidden: the main
    // window's progress panel shows the work).
    QWidget* waitPanel() const { return m_wait; }

    // "Aktar" and "Kütüğe Aktar".
    NevaResult onAktarClicked();
    NevaResult onKutugeAktarClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    NevaResult run(NevaPath path);

    app::ScreenEnv m_env;
    QLabel* m_folder = nullptr;
    QLabel* m_owners = nullptr;
    QWidget* m_wait = nullptr;
    QPushButton* m_aktar = nullptr;
    QPushButton* m_kutuge = nullptr;
};

// Stores the folder as the source data folder and opens the screen on it as a child window.
TFrmNevaOku* openNevaScreen(app::ScreenEnv& env, const QString& folder);

void registerNevaScreen(app::ScreenRegistry& registry);

} // namespace orv::importer::forms
