#pragma once
// "Adalara Toplu Mevkii ve Nitelik Girişi" (`TFrmTopluMevki`, action MevkiNitelik): the blocks to
// tick and the locality and nature written into every parcel of them by "Güncelle".

#include <QWidget>

class QCheckBox;
class QComboBox;
class QListWidget;

namespace orv {
struct AppContext;
}

namespace orv::persons {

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

} // namespace orv::persons
