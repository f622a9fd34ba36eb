/*
 * Holds the person-field label table and the identity-number check; personFieldLabel searches that
 * table without regard to case, and tcIdentityWarning turns a failed check into a warning text.
 */
#include "db/PersonFields.h"

namespace orv::db {

const std::vector<std::pair<QString, QString>>& personFieldLabels()
{
    // Built once on first call and returned by reference, so callers share one list in screen
    // order.
    static const std::vector<std::pair<QString, QString>> labels = {
        {QStringLiteral("TC_KIMLIK_NO"), QStringLiteral("TC. KİMLİK NUMARASI")},
        {QStringLiteral("AD"), QStringLiteral("ADI")},
        {QStringLiteral("SOYAD"), QStringLiteral("SOYADI")},
        {QStringLiteral("BABAAD"), QStringLiteral("BABA ADI")},
        {QStringLiteral("CINSIYET"), QStringLiteral("CİNSİYETİ")},
        {QStringLiteral("UYRUK"), QStringLiteral("UYRUĞU")},
        {QStringLiteral("NUF_KAY_YER"), QStringLiteral("NÜF. KAYITLI OLDUĞU YER")},
        {QStringLiteral("CILT"), QStringLiteral("CİLT")},
        {QStringLiteral("SAYFA"), QStringLiteral("SAYFA")},
        {QStringLiteral("DOGUM_TRH"), QStringLiteral("DOĞUM TARİHİ")},
        {QStringLiteral("TEL"), QStringLiteral("TELEFON")},
        {QStringLiteral("ADRES"), QStringLiteral("ADRES")},
        {QStringLiteral("OLM_TRH"), QStringLiteral("ÖLÜM TARİHİ")},
    };
    return labels;
}

QString personFieldLabel(const QString& field)
{
    // A linear search is enough for thirteen entries; "tel" finds "TELEFON".
    for (const auto& [name, label] : personFieldLabels())
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return label;
    return field;
}

bool isValidTcIdentity(const QString& text)
{
    const QString t = text.trimmed();
    // A leading zero is refused before any digit is read.
    if (t.size() != 11 || t[0] == QLatin1Char('0'))
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        // isDigit also accepts digits of other scripts, so anything above ASCII '9' is refused as
        // well.
        if (!t[i].isDigit() || t[i].unicode() > '9')
            return false;
        d[i] = t[i].unicode() - '0';
    }
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // odd × 7 − even can be negative (odd 1, even 20 gives −13, and −13 % 10 is −3 in C++), so 10
    // is added and the remainder taken again, giving 7. For 10000000146: odd 2, even 0, tenth 4,
    // and the first ten sum to 6, so both check digits hold.
    const int tenth = ((odd * 7 - even) % 10 + 10) % 10;
    int firstTen = 0;
    for (int i = 0; i < 10; ++i)
        firstTen += d[i];
    return d[9] == tenth && d[10] == firstTen % 10;
}

QString tcIdentityWarning(const QString& text)
{
    if (text.trimmed().isEmpty() || isValidTcIdentity(text))
        return {};
    return QStringLiteral("TC. KİMLİK NUMARASI geçerli görünmüyor (denetim haneleri tutmuyor): %1\n"
                          "Kayıt yine de yapılabilir; numarayı nüfus kaydından denetleyiniz.")
        .arg(text.trimmed());
}

} // namespace orv::db
