/*
 * Edits report margins and fonts. The first four tabs are built from settingBoxes and filled from
 * the settings file, one editor per box, kept in m_boxes in box order so save can hand them to
 * writeSettingTab. The fifth tab has fixed sizes, fonts and ticks, written by writeFontSizes2.
 * Each tab's "Kaydet" saves that tab alone and then writes the file, and a rejected value stops
 * before the file is written.
 */
#include "register/forms/UnitRpSet.h"

#include "common/IniFile.h"
#include "register/MarginSettings.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv::reg::forms {

namespace {

// An index into kTabs matches the tab index and the number passed to save; the entry at index 4 is
// the fifth tab, built separately below.
const MarginTab kTabs[] = {MarginTab::LargeDeed, MarginTab::SmallDeed, MarginTab::TitleDeed, MarginTab::FontSizes,
                           MarginTab::FontSizes2};

QPushButton* saveButton(QWidget* parent, int tab)
{
    auto* b = new QPushButton(QStringLiteral("Kaydet"), parent);
    // Buttons are named Kaydet1 to Kaydet5 by tab.
    b->setObjectName(QStringLiteral("Kaydet%1").arg(tab + 1));
    return b;
}

} // namespace

TFrmRpSet::TFrmRpSet(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmRpSet"));
    setWindowTitle(QStringLiteral("Rapor Kenar Ayarları "));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* heading = new QLabel(QStringLiteral("Tapu Kütükleri ve Tapu Senedi İçin Yazıcı Boşluk Ayarları (mm)"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_tabs = new QTabWidget(this);
    const IniFile ini(settingsFilePath());

    for (int t = 0; t < 4; ++t) {
        auto* page = new QWidget(m_tabs);
        const std::vector<SettingBox> boxes = settingBoxes(kTabs[t]);
        const QStringList values = readSettingTab(ini, kTabs[t]);
        auto* grid = new QGridLayout;
        // The first two tabs are the deed tabs, laid out as left-page and right-page columns.
        const bool deed = t < 2;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            QWidget* editor = nullptr;
            if (boxes[i].font) {
                auto* f = new QFontComboBox(page);
                f->setEditable(true);
                // values.value gives an empty string when the file holds fewer values than the tab
                // has boxes.
                f->setCurrentText(values.value(int(i)));
                editor = f;
            } else {
                auto* e = new QLineEdit(values.value(int(i)), page);
                // The validator limits typing to whole numbers from -999 to 9999, but it can still
                // leave partial text, so save relies on writeSettingTab to name a box without a
                // whole number.
                e->setValidator(new QIntValidator(-999, 9999, e));
                e->setMaximumWidth(80);
                editor = e;
            }
            editor->setObjectName(boxes[i].key);
            m_boxes[t].push_back(editor);
            // The deed tabs show the left side's and the right side's four boxes in two columns.
            const int column = deed ? int(i / 4) * 2 : 0;
            const int row = deed ? int(i % 4) + 1 : int(i);
            grid->addWidget(new QLabel(boxes[i].caption, page), row, column);
            grid->addWidget(editor, row, column + 1);
        }
        if (deed) {
            grid->addWidget(new QLabel(QStringLiteral("Sol Sayfa"), page), 0, 0, 1, 2);
            grid->addWidget(new QLabel(QStringLiteral("Sağ Sayfa"), page), 0, 2, 1, 2);
        }
        auto* l = new QVBoxLayout(page);
        l->addLayout(grid);
        l->addStretch();
        auto* save = saveButton(page, t);
        l->addWidget(save, 0, Qt::AlignRight);
        connect(save, &QPushButton::clicked, this, [this, t] { this->save(t); });
        m_tabs->addTab(page, marginTabTitle(kTabs[t]));
    }

    // "Harf Boyutları(2)": never read back; opens at 9 / 7, "Arial", nothing ticked.
    auto* page = new QWidget(m_tabs);
    auto* form = new QGridLayout;
    m_largeSize = new QSpinBox(page);
    m_largeSize->setRange(1, 99);
    m_largeSize->setValue(9);
    m_largeSize->setObjectName(QStringLiteral("BuyukBoyut"));
    m_smallSize = new QSpinBox(page);
    m_smallSize->setRange(1, 99);
    m_smallSize->setValue(7);
    m_smallSize->setObjectName(QStringLiteral("KucukBoyut"));
    m_largeFont = new QFontComboBox(page);
    m_largeFont->setEditable(true);
    m_largeFont->setCurrentText(QStringLiteral("Arial"));
    m_smallFont = new QFontComboBox(page);
    m_smallFont->setEditable(true);
    m_smallFont->setCurrentText(QStringLiteral("Arial"));
    form->addWidget(new QLabel(QStringLiteral("Büyük Kütük"), page), 0, 0);
    form->addWidget(m_largeSize, 0, 1);
    form->addWidget(m_largeFont, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("Küçük Kütük"), page), 1, 0);
    form->addWidget(m_smallSize, 1, 1);
    form->addWidget(m_smallFont, 1, 2);
    auto* ticks = new QGroupBox(page);
    auto* tl = new QGridLayout(ticks);
    int n = 0;
    for (const FontItem& item : reg::fontItems()) {
        auto* c = new QCheckBox(item.caption, ticks);
        c->setObjectName(QStringLiteral("Chk") + item.largeSize);
        m_items.push_back(c);
        // Four ticks to a row: the sixth item (n = 5) goes to row 1, column 1.
        tl->addWidget(c, n / 4, n % 4);
        ++n;
    }
    auto* l = new QVBoxLayout(page);
    l->addLayout(form);
    l->addWidget(ticks);
    l->addStretch();
    auto* save = saveButton(page, 4);
    l->addWidget(save, 0, Qt::AlignRight);
    connect(save, &QPushButton::clicked, this, [this] { this->save(4); });
    m_tabs->addTab(page, marginTabTitle(MarginTab::FontSizes2));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_tabs);
}

void TFrmRpSet::save(int tab)
{
    IniFile ini(settingsFilePath());
    if (tab == 4) {
        std::vector<int> ticked;
        // Ticks are saved by their position in fontItems.
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i]->isChecked())
                ticked.push_back(int(i));
        writeFontSizes2(ini, ticked, m_largeSize->value(), m_largeFont->currentText(), m_smallSize->value(),
                        m_smallFont->currentText());
    } else {
        QStringList values;
        // Each editor is either a font box or a line edit, in the order it was built, so the
        // values line up with the tab's boxes.
        for (QWidget* w : m_boxes[std::size_t(tab)]) {
            if (auto* f = qobject_cast<QFontComboBox*>(w))
                values << f->currentText();
            else
                values << static_cast<QLineEdit*>(w)->text();
        }
        const QString bad = writeSettingTab(ini, kTabs[tab], values);
        // A non-empty result names the first rejected box; the message is shown and the file is
        // not written.
        if (!bad.isEmpty()) {
            m_ctx.messenger.error(QStringLiteral("\"%1\" kutusuna tam sayı girilmelidir.").arg(bad));
            return;
        }
    }
    // Reached for the fifth tab and for a margin tab whose values were all accepted.
    if (!ini.save())
        m_ctx.messenger.error(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(ini.path()));
}

} // namespace orv::reg::forms
