// "Bilgi Kopyala" (TFrmKopyala), action KOPYALA
#pragma once
// Gathers the source parcel, the target parcel or block and the ticked kinds of information, and
// hands them to merge/CopyInfo.h on the open project.

#include "common/AppContext.h"
#include "merge/CopyInfo.h"

#include <QWidget>
#include <map>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orv::merge {

class TFrmKopyala : public QWidget {
    Q_OBJECT
public:
    explicit TFrmKopyala(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* srcAda() const { return m_srcAda; }
    QLineEdit* srcParsel() const { return m_srcParsel; }
    QLineEdit* desAda() const { return m_desAda; }
    QLineEdit* desParsel() const { return m_desParsel; }
    // The check box of an item ("ParselN", "Malik", …, "kmTut").
    QCheckBox* box(CopyItem item) const { return m_boxes.at(item); }
    QPushButton* kopyala() const { return m_kopyala; }

public slots:
    void onKopyalaClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_ctx;
    QLineEdit* m_srcAda = nullptr;
    QLineEdit* m_srcParsel = nullptr;
    QLineEdit* m_desAda = nullptr;
    QLineEdit* m_desParsel = nullptr;
    std::map<CopyItem, QCheckBox*> m_boxes;
    QPushButton* m_kopyala = nullptr;
};

} // namespace orv::merge
