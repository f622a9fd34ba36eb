/*
 * Describes each tab of the margin settings window as a list of boxes (caption, section, key,
 * default) and moves values between those boxes and the settings file. settingBoxes builds a tab's
 * list, and readSettingTab and writeSettingTab walk it in the same order, so the value at index i
 * always belongs to box i. FontSizes2 has no boxes. Its items come from fontItems, a list built
 * once, and writeFontSizes2 writes the ticked items' four keys in KUTUK.
 */
#include "register/MarginSettings.h"

#include "common/IniFile.h"

#include <tuple>

namespace orv::reg {

namespace {

// Captions and defaults are converted from UTF-8 because they hold Turkish letters; section and
// key names are Latin-1. Only the MFONT box passes font as true.
SettingBox box(const char* caption, const char* section, const char* key, const char* def, bool font = false)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(section), QString::fromLatin1(key),
            QString::fromUtf8(def), font};
}

// Builds the eight boxes of a deed tab: right, left, top and bottom of side 1, then the same for
// side 2. With prefix "B" the keys are BSAG1, BSOL1, BUST1, BALT1, BSAG2 and so on, in the given
// section. Bottom defaults to 10 and the other sides to 15.
std::vector<SettingBox> deedBoxes(const char* section, const char* prefix)
{
    std::vector<SettingBox> boxes;
    for (int side = 1; side <= 2; ++side)
        for (const auto& [caption, name, def] : {std::tuple{"Sağ", "SAG", "15"}, std::tuple{"Sol", "SOL", "15"},
                                                 std::tuple{"Üst", "UST", "15"}, std::tuple{"Alt", "ALT", "10"}}) {
            // box() converts the key into a QString at once, so the byte array only has to live
            // through that call.
            const QByteArray key = QByteArray(prefix) + name + QByteArray::number(side);
            boxes.push_back(box(caption, section, key.constData(), def));
        }
    return boxes;
}

} // namespace

std::vector<SettingBox> settingBoxes(MarginTab tab)
{
    // FontSizes2 gets an empty list. Its keys are written only by writeFontSizes2, so read and
    // write loops over it do nothing. A value outside the enum also ends at the empty return.
    switch (tab) {
    case MarginTab::LargeDeed:
        return deedBoxes("BTAPU", "B");
    case MarginTab::SmallDeed:
        return deedBoxes("KTAPU", "K");
    case MarginTab::TitleDeed:
        return {box("Sağ", "STAPU", "SSAG", "25"), box("Sol", "STAPU", "SSOL", "25"), box("Üst", "STAPU", "SUST", "25"),
                box("Alt", "STAPU", "SALT", "25")};
    case MarginTab::FontSizes:
        return {box("Tutanak Mülkiyet", "TUTANAK", "MALIK", "8"), box("Büyük Kütük Malik", "KUTUK", "BKMALIK", "9"),
                box("Küçük Kütük Malik", "KUTUK", "KKMALIK", "7"), box("Malik Font", "KUTUK", "MFONT", "Arial", true)};
    case MarginTab::FontSizes2:
        break;
    }
    return {};
}

QString marginTabTitle(MarginTab tab)
{
    switch (tab) {
    case MarginTab::LargeDeed:
        return QStringLiteral("Büyük Tapu");
    case MarginTab::SmallDeed:
        return QStringLiteral("Küçük Tapu");
    case MarginTab::TitleDeed:
        return QStringLiteral("Tapu Senedi");
    case MarginTab::FontSizes:
        return QStringLiteral("Harf Boyutları");
    case MarginTab::FontSizes2:
        return QStringLiteral("Harf Boyutları(2)");
    }
    return {};
}

// A font box keeps its stored text with outer spaces and every double quote removed. A number box
// parses its default as a double and truncates the stored or default value toward zero, so a
// missing BALT1 reads as "10".
QStringList readSettingTab(const IniFile& ini, MarginTab tab)
{
    QStringList values;
    for (const SettingBox& b : settingBoxes(tab)) {
        if (b.font) {
            values << ini.value(b.section, b.key, b.defaultValue).trimmed().remove(QLatin1Char('"'));
        } else {
            // A stored "12,5" or "12.5" shows as its whole part, as the box takes whole numbers.
            values << QString::number(int(ini.doubleValue(b.section, b.key, b.defaultValue.toDouble())));
        }
    }
    return values;
}

// Works in two passes. The first parses every number box and stops at the first failure before
// anything is written; the second writes. A value list shorter than the box list yields an empty
// string, which fails toInt. Example: on LargeDeed, values[0] = "1a" returns "Sağ" and leaves the
// file untouched.
QString writeSettingTab(IniFile& ini, MarginTab tab, const QStringList& values)
{
    const std::vector<SettingBox> boxes = settingBoxes(tab);
    // Indexed like boxes. Slots of font boxes stay 0 and are never written.
    std::vector<int> numbers(boxes.size(), 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].font)
            continue;
        bool ok = false;
        numbers[i] = values.value(int(i)).trimmed().toInt(&ok);
        if (!ok)
            return boxes[i].caption;
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].font)
            ini.setValue(boxes[i].section, boxes[i].key, values.value(int(i)).trimmed());
        else
            ini.setInt(boxes[i].section, boxes[i].key, numbers[i]);
    }
    return {};
}

// Built by the lambda on the first call only, because a function-local static is initialised once.
// It is returned by reference, so the indices writeFontSizes2 receives stay valid.
const std::vector<FontItem>& fontItems()
{
    static const std::vector<FontItem> items = [] {
        std::vector<FontItem> v;
        // Argument order matches the FontItem fields: large size key, large font key, small size
        // key, small font key.
        auto add = [&](const char* caption, const char* bs, const char* bf, const char* ks, const char* kf) {
            v.push_back({QString::fromUtf8(caption), QString::fromLatin1(bs), QString::fromLatin1(bf),
                         QString::fromLatin1(ks), QString::fromLatin1(kf)});
        };
        add("Sayfa No", "BSAYFA", "BSFONT", "KSAYFA", "KSFONT");
        add("Pafta", "BPAFTA", "BPAFFONT", "KPAFTA", "KPAFFONT");
        add("Ada", "BADA", "BAFONT", "KADA", "KAFONT");
        add("Parsel", "BPARSEL", "BPFONT", "KPARSEL", "KPFONT");
        add("Alan", "BALAN", "BALFONT", "KALAN", "KALFONT");
        add("Nitelik", "BNITELIK", "BNITELIKFONT", "KNITELIK", "KNITELIKFONT");
        add("Yerleşim", "BYER", "BYFONT", "KYER", "KYFONT");
        add("Nevi", "BNEVI", "BNFONT", "KNEVI", "KNFONT");
        return v;
    }();
    return items;
}

// Indices outside fontItems() are skipped silently. A duplicate index writes the same keys again
// with the same values. Font names are trimmed; sizes are written as given.
void writeFontSizes2(IniFile& ini, const std::vector<int>& ticked, int largeSize, const QString& largeFont,
                     int smallSize, const QString& smallFont)
{
    const QString section = QStringLiteral("KUTUK");
    for (int index : ticked) {
        if (index < 0 || index >= int(fontItems().size()))
            continue;
        const FontItem& item = fontItems()[std::size_t(index)];
        ini.setInt(section, item.largeSize, largeSize);
        ini.setValue(section, item.largeFont, largeFont.trimmed());
        ini.setInt(section, item.smallSize, smallSize);
        ini.setValue(section, item.smallFont, smallFont.trimmed());
    }
}

} // namespace orv::reg
