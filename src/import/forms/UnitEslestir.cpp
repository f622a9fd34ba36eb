/*
 * Builds a modal dialog with two radio buttons, neither checked at first, and an OK button. A
 * static helper runs the dialog and reports whether the title-deed area button was left checked.
 */
#include "import/forms/UnitEslestir.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::importer::forms {

TFrmEslestir::TFrmEslestir(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEslestir"));
    setWindowTitle(QStringLiteral("Eşleştirme Özellikleri"));
    setModal(true);
    auto* question = new QLabel(QStringLiteral("Okunan Parsellerdeki Alan Kolonlarından Hangisini Kullanmak İstersiniz?"), this);
    question->setWordWrap(true);
    m_tapu = new QRadioButton(QStringLiteral("Tapu Alanı"), this);
    m_tapu->setObjectName(QStringLiteral("TapuAln"));
    m_grafik = new QRadioButton(QStringLiteral("Grafik Alan"), this);
    m_grafik->setObjectName(QStringLiteral("GrafikAln"));
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(m_tapu);
    layout->addWidget(m_grafik);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

// Only the title-deed button is read. Closing with neither button checked, or with "Grafik Alan"
// checked, gives false.
bool TFrmEslestir::titleAreaChosen() const
{
    return m_tapu->isChecked();
}

bool TFrmEslestir::ask(QWidget* parent)
{
    // The return value of exec is ignored, so closing by Escape or the close box still returns
    // whatever button state the user left.
    TFrmEslestir dialog(parent);
    dialog.exec();
    return dialog.titleAreaChosen();
}

} // namespace orv::importer::forms
