// "Proje Birleştir" (TFrmBirlestir), action ProjeBirlestir
#pragma once
// Chooses the two project files and the merged file, and hands them to merge/ProjectMerge.h. The
// open project is neither used nor changed.

#include "common/AppContext.h"

#include <QWidget>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace orv::merge {

class TFrmBirlestir : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBirlestir(AppContext& ctx, QWidget* parent = nullptr);

    QTreeView* kaynak() const { return m_kaynak; }
    QTreeView* hedef() const { return m_hedef; }
    QLineEdit* kaynakYol() const { return m_kaynakYol; }
    QLineEdit* hedefYol() const { return m_hedefYol; }
    QLineEdit* cikti() const { return m_cikti; }
    QPushButton* birlestir() const { return m_birlestir; }

public slots:
    void onBirlestirClicked();
    void onCiktiSecClicked();

private:
    QWidget* picker(const QString& title, QTreeView*& view, QLineEdit*& path);
    void chosen(QTreeView* view, QLineEdit* path);

    AppContext& m_ctx;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_kaynak = nullptr;
    QTreeView* m_hedef = nullptr;
    QLineEdit* m_kaynakYol = nullptr;
    QLineEdit* m_hedefYol = nullptr;
    QLineEdit* m_cikti = nullptr;
    QPushButton* m_birlestir = nullptr;
    bool m_ciktiByUser = false;
};

} // namespace orv::merge
