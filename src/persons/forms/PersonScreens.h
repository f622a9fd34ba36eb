#pragma once
// Screens of persons and constants: "Kişi Birleştir" (TFrmSicil), the bulk locality and nature
// screen, the bulk declaration screen and the constants screen "Sabit Girişi" (TFrmSabit).

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace orv {
struct AppContext;
}

namespace orv::persons {

// Kişi Bilgileri Birleştir.
class TFrmSicil : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSicil(AppContext& ctx, QWidget* parent = nullptr);
    void merge(); // "Birleştir"

private:
    struct Block {
        QLineEdit* id;
        QLineEdit* ad;
        QLineEdit* soyad;
        QLineEdit* babaad;
        QLineEdit* dogum;
    };
    QWidget* makeBlock(const QString& title, Block& b);
    void takeCurrent(Block& b);

    AppContext& m_ctx;
    Block m_keep{};
    Block m_gone{};
    QLineEdit* m_findAd;
    QLineEdit* m_findSoyad;
    QLineEdit* m_findBaba;
};

// Adalara Toplu Mevkii ve Nitelik Girişi.
class TFrmTopluMevki : public QWidget {
    Q_OBJECT
public:
    explicit TFrmTopluMevki(AppContext& ctx, QWidget* parent = nullptr);
    void update(); // "Güncelle"
    QListWidget* blocks() const { return m_blocks; }

private:
    AppContext& m_ctx;
    QListWidget* m_blocks;
    QCheckBox* m_useLocality;
    QCheckBox* m_useNature;
    QComboBox* m_locality;
    QComboBox* m_nature;
};

// Toplu Beyan Girişi.
class TFrmTopluBeyan : public QWidget {
    Q_OBJECT
public:
    explicit TFrmTopluBeyan(AppContext& ctx, QWidget* parent = nullptr);
    void addDeclaration(); // "Beyan Ekle"

private:
    AppContext& m_ctx;
    QComboBox* m_nature;
    QLineEdit* m_maxArea;
    QPlainTextEdit* m_text;
};

// Sabit Girişi.
class TFrmSabit : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSabit(AppContext& ctx, QWidget* parent = nullptr);
    QTabWidget* tabs() const { return m_tabs; }
    void saveConstants();     // "Kaydet" of tabs 3 and 5
    void cancelOfficials();   // "İptal" of tab 5
    void updateFees();        // "Harç Miktarlarını Güncelle"
    void updateOfficials();   // "Güncelle" of tab 5

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* workAreaTab();
    QWidget* personTab();
    QWidget* constantsTab();
    QWidget* feeTab();
    QWidget* officialsTab();
    QWidget* natureTab();
    void refreshParcels();

    AppContext& m_ctx;
    QTabWidget* m_tabs;
    QLineEdit* m_tcEdit = nullptr;
    QCheckBox* m_headman = nullptr;
    QCheckBox* m_experts = nullptr;
    QCheckBox* m_technicians = nullptr;
};

} // namespace orv::persons
