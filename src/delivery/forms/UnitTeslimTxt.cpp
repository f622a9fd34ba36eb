/*
 * Shows the covering text of the hand-over list in an editable rich-text box, filled once when the
 * window is built. Printing passes the box's current HTML as the COVER option of the delivery
 * list, so the printed summary shows any edits made in the window.
 */
#include "delivery/forms/UnitTeslimTxt.h"

#include "db/DataModule.h"
#include "lists/forms/UnitListeRep.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orv::delivery::forms {

TFrmTeslimTxt::TFrmTeslimTxt(app::ScreenEnv& env, const DeliveryCounts& counts, QWidget* parent)
    : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmTeslimTxt"));
    setWindowTitle(QStringLiteral("Teslim Raporu Altyazısı"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    m_txt = new QTextEdit(this);
    m_txt->setObjectName(QStringLiteral("Txt"));
    m_txt->setAcceptRichText(true);
    root->addWidget(m_txt, 1);
    auto* print = new QPushButton(QStringLiteral("Yazdır"), this);
    print->setObjectName(QStringLiteral("BtnYazdir"));
    root->addWidget(print, 0, Qt::AlignRight);
    connect(print, &QPushButton::clicked, this, &TFrmTeslimTxt::print);
    // With no connected data module the box starts empty.
    if (env.ctx.dm && env.ctx.dm->isConnected())
        m_txt->setHtml(coverHtmlFor(env.ctx.dm->Conn(), counts));
    resize(900, 560);
}

void TFrmTeslimTxt::print()
{
    // The report name is set in the state as well as passed directly to the report window.
    m_env.ctx.state.reportName = deliveryListName();
    lists::forms::openReportWindow(m_env, deliveryListName(), {{QStringLiteral("COVER"), m_txt->toHtml()}});
}

} // namespace orv::delivery::forms
