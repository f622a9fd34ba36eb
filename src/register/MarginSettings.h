#pragma once
// The settings behind "Rapor Kenar Ayarları": printer margins of the pre-printed register sides
// and of the title deed, and type sizes and fonts of the register and minutes prints. Each tab of
// the window reads and writes only its own keys of the settings file; other keys, sections and
// their order stay as they are.

#include <QString>
#include <QStringList>
#include <vector>

namespace orv {
class IniFile;
}

namespace orv::reg {

// One box of a tab: where its value lives and what is shown when the key is missing.
struct SettingBox {
    QString caption;
    QString section;
    QString key;
    QString defaultValue;
    bool font = false; // a font name; every other box holds a whole number
};

enum class MarginTab { LargeDeed, SmallDeed, TitleDeed, FontSizes, FontSizes2 };

// The first four tabs' boxes, in the window's order. FontSizes2 has none that are read back.
std::vector<SettingBox> settingBoxes(MarginTab tab);
QString marginTabTitle(MarginTab tab);

// Values of a tab's boxes as read from the file (defaults for missing keys), in box order.
QStringList readSettingTab(const IniFile& ini, MarginTab tab);
// Writes the tab's boxes; numbers must be whole numbers. Returns the caption of the first box that
// is not, or an empty text when everything was written. Nothing is written on refusal.
QString writeSettingTab(IniFile& ini, MarginTab tab, const QStringList& values);

// The items of "Harf Boyutları(2)", in the window's order, with their keys.
struct FontItem {
    QString caption;
    QString largeSize, largeFont, smallSize, smallFont;
};
const std::vector<FontItem>& fontItems();

// "Kaydet" of "Harf Boyutları(2)": for each ticked item (by index into fontItems()) writes the
// large size and font and the small size and font under the item's keys, in section KUTUK.
void writeFontSizes2(IniFile& ini, const std::vector<int>& ticked, int largeSize, const QString& largeFont,
                     int smallSize, const QString& smallFont);

} // namespace orv::reg
