/*
 * Builds the modal "Hakkında" dialog: the program name in a bold font 1.8 times the default size,
 * a line with the version from programVersion(), and a centred default "Kapat" button that accepts
 * the dialog. registerAboutScreens binds it to the About action.
 */
#include "app/forms/UnitAbout.h"

#include "common/Version.h"
#include "app/forms/Screens.h"
#include "app/ScreenRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::app {

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("Hakkında"));
    setModal(true);

    auto* name = new QLabel(QStringLiteral("Orvanta"), this);
    name->setObjectName(QStringLiteral("ProgramName"));
    QFont f = name->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);

    auto* text = new QLabel(QStringLiteral("Tesis Kadastrosu büro işleri programı\nSürüm %1")
                                .arg(programVersion()),
                            this);
    text->setAlignment(Qt::AlignCenter);

    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("Kapat"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    // Stretches on both sides keep the single button centred in its row.
    row->addStretch();
    row->addWidget(close);
    row->addStretch();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(32, 24, 32, 20);
    box->addWidget(name);
    box->addWidget(text);
    box->addSpacing(12);
    box->addLayout(row);
}


void registerAboutScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("About"), [](app::ScreenEnv& env) {
        // The dialog lives on the stack and exec() blocks until it closes, so nothing is left to
        // delete afterwards.
        TFrmAbout dlg(env.mainWindow);
        dlg.exec();
    });
}

} // namespace orv::app
