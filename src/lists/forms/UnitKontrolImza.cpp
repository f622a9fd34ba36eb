/*
 * Modal dialog asking whether the control signatures go on every page or only on the last one,
 * writing the answer into the AppState it holds by reference. The radio buttons start from the
 * stored value, and only "Tamam" writes back, so closing the dialog any other way leaves the state
 * unchanged.
 */
#include "lists/forms/UnitKontrolImza.h"

#include "common/AppState.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::lists::forms {

TFrmKontrolImza::TFrmKontrolImza(AppState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmKontrolImza"));
    setWindowTitle(QStringLiteral("Kontrol İmzası"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Lütfen Kontrol İmzalarının Yerini Belirleyiniz !!!"), this));
    m_every = new QRadioButton(QStringLiteral("Her Sayfada"), this);
    m_every->setObjectName(QStringLiteral("RbHerSayfa"));
    m_last = new QRadioButton(QStringLiteral("Son Sayfada"), this);
    m_last->setObjectName(QStringLiteral("RbSonSayfa"));
    (state.signaturesEveryPage ? m_every : m_last)->setChecked(true);
    layout->addWidget(m_every);
    layout->addWidget(m_last);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("BtnTamam"));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &TFrmKontrolImza::onOkClicked);
}

void TFrmKontrolImza::onOkClicked()
{
    // Stores true for "Her Sayfada" and false for "Son Sayfada".
    m_state.signaturesEveryPage = m_every->isChecked();
    accept();
}

} // namespace orv::lists::forms
