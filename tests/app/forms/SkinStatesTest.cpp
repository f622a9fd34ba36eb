// Every shipped skin shows a disabled button, a ticked box and the focused field distinctly from
// their plain state, on a picture of a panel with such controls (saved beside the test program as
// skin-<name>.png for a person to look at).
#include "app/forms/UnitSkin.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Share of the pixels of two same-sized pictures that differ clearly (in any colour channel).
double differingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 || std::abs(qBlue(p) - qBlue(q)) > 40)
                ++differing;
        }
    return double(differing) / double(x.width() * x.height());
}

QImage grabbed(QWidget* w)
{
    return w->grab().toImage();
}

QImage indicator(QCheckBox* box)
{
    QStyleOptionButton opt;
    opt.initFrom(box);
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    return grabbed(box).copy(r);
}

// The panel: pairs of the same control in the plain and in the other state.
struct StatesPanel : QWidget {
    QPushButton* enabled = new QPushButton(QStringLiteral("Hesapla"));
    QPushButton* disabled = new QPushButton(QStringLiteral("Hesapla"));
    QCheckBox* ticked = new QCheckBox(QStringLiteral("Tapulu"));
    QCheckBox* clear = new QCheckBox(QStringLiteral("Tapulu"));
    QLineEdit* focused = new QLineEdit(QStringLiteral("1234,5"));
    QLineEdit* plain = new QLineEdit(QStringLiteral("1234,5"));
    StatesPanel()
    {
        auto* v = new QVBoxLayout(this);
        for (auto pair : {std::pair<QWidget*, QWidget*>{enabled, disabled}, {ticked, clear}, {focused, plain}}) {
            auto* h = new QHBoxLayout;
            pair.first->setFixedSize(140, 30);
            pair.second->setFixedSize(140, 30);
            h->addWidget(pair.first);
            h->addWidget(pair.second);
            v->addLayout(h);
        }
        disabled->setEnabled(false);
        ticked->setChecked(true);
        // The focus goes to the edit; the buttons and boxes must not hold it.
        for (QWidget* w : {static_cast<QWidget*>(enabled), static_cast<QWidget*>(disabled), static_cast<QWidget*>(ticked),
                           static_cast<QWidget*>(clear)})
            w->setFocusPolicy(Qt::NoFocus);
    }
};

} // namespace

TEST(SkinStates, EachShippedSkinShowsDisabledCheckedAndFocusedApart)
{
    const QDir tema(test::sourcePath(QStringLiteral("data/program/tema")));
    const QStringList skins = tema.entryList({QStringLiteral("*.skn")}, QDir::Files, QDir::Name);
    ASSERT_GE(skins.size(), 3);
    for (const QString& skin : skins) {
        QFile f(tema.filePath(skin));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << skin.toStdString();
        app::applySkinStyleSheet(QString::fromUtf8(f.readAll()));
        StatesPanel panel;
        panel.show();
        QApplication::setActiveWindow(&panel);
        panel.focused->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(panel.focused->hasFocus()) << skin.toStdString();
        panel.grab().save(QDir(test::binPath(QString())).filePath(QStringLiteral("skin-%1.png").arg(QFileInfo(skin).baseName())));

        EXPECT_GT(differingShare(grabbed(panel.enabled), grabbed(panel.disabled)), 0.05) << skin.toStdString() << ": disabled";
        EXPECT_GT(differingShare(indicator(panel.ticked), indicator(panel.clear)), 0.25) << skin.toStdString() << ": checked";
        EXPECT_GT(differingShare(grabbed(panel.focused), grabbed(panel.plain)), 0.05) << skin.toStdString() << ": focused";
    }
    app::applySkinStyleSheet(QString());
}
