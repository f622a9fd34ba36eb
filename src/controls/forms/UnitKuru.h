#pragma once
// "Ada Bazında Sulu/Kuru Belirle" (`TFrmKuru`, action SuluKuru): the block numbers to tick, and the
// buttons "Seçilenleri Kuru Yap" and "Seçilenleri Sulu Yap" that set every parcel of the ticked
// blocks to dry or irrigated land in one run.

#include "common/AppContext.h"

#include <QWidget>

class QListWidget;

namespace orv::controls::forms {

class TFrmKuru : public QWidget {
    Q_OBJECT
public:
    explicit TFrmKuru(AppContext& ctx, QWidget* parent = nullptr);

    QListWidget* adalist() const { return m_adalist; }

public slots:
    void onKuruClicked();
    void onSuluClicked();

private:
    void run(bool dry);

    AppContext& m_ctx;
    QListWidget* m_adalist = nullptr;
};

} // namespace orv::controls::forms
