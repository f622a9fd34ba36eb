/*
 * Opens the block list with one row per block at construction. A tool bar action replaces it with
 * the owner and headman or expert surname clashes, which run through the same showList path.
 */
#include "checks/forms/UnitAdalist.h"

#include "checks/BlockList.h"

#include <QAction>
#include <QToolBar>

namespace orv::checks::forms {

TFrmAdalist::TFrmAdalist(AppContext& ctx, QWidget* parent) : GridScreen(ctx, QStringLiteral("Ada Listesi"), parent)
{
    setObjectName(QStringLiteral("FrmAdalist"));
    toolBar()
        ->addAction(QStringLiteral("Maliklerle Bilirkişi/muhtar Soyadı Çakışanlar"), this, &TFrmAdalist::onSurnameClashClicked)
        ->setObjectName(QStringLiteral("BtnSoyadCakisma"));
    showList(blockList);
}

void TFrmAdalist::onSurnameClashClicked()
{
    showList(surnameClashes);
}

} // namespace orv::checks::forms
