#pragma once
// "Tutanak Detayları" (`TFrmTutanakDY`): the title, tax, declaration, undocumented, gift, sale and
// deceased records of the current parcel, with only the tabs its codes call for
// (minutes/MinutesClearing.h, detailTabsFor).

#include "common/AppContext.h"

#include <QStringList>
#include <QWidget>
#include <utility>
#include <vector>

class QTabWidget;

namespace orv::minutes {

class TFrmTutanakDY : public QWidget {
    Q_OBJECT
public:
    explicit TFrmTutanakDY(AppContext& ctx, QWidget* mainWindow = nullptr, QWidget* parent = nullptr);
    QTabWidget* tabs() const { return m_tabs; }
    // The captions of the tabs shown now.
    QStringList visibleTabs() const;
    void updateTabs();

private:
    QWidget* recordTab(const QString& dsName, const std::vector<std::pair<QString, QString>>& columns,
                       const QString& note);
    void save(const QString& dsName);

    AppContext& m_ctx;
    QWidget* m_main = nullptr;
    QTabWidget* m_tabs = nullptr;
};

} // namespace orv::minutes
