#pragma once
// "Kişi Bilgileri Birleştir" (`TFrmSicil`, action KisiBirles): two persons side by side, the one kept
// and the one merged into it, each taken from the person list; "Birleştir" merges them.

#include <QWidget>

class QLineEdit;

namespace orv {
struct AppContext;
}

namespace orv::persons {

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

} // namespace orv::persons
