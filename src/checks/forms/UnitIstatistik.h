#pragma once
// "Proje Bilgilendirme" (`TFrmIstatistik`, action Istatistik): the project's figures, computed when
// the window is shown; "Kapat" closes it.

#include "common/AppContext.h"

#include <QDialog>

class QGridLayout;

namespace orv::checks::forms {

class TFrmIstatistik : public QDialog {
    Q_OBJECT
public:
    explicit TFrmIstatistik(AppContext& ctx, QWidget* parent = nullptr);

    // The value shown beside a caption (its share after a "|" where there is one); for tests.
    QString valueOf(const QString& caption) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();

    AppContext& m_ctx;
    QGridLayout* m_grid = nullptr;
};

} // namespace orv::checks::forms
