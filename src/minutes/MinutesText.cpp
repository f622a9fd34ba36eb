/*
 * Expands keywords such as "$PARSEL.ADA" in a rich-text minutes template with a parcel's data, and
 * builds the person lists those keywords stand for. expand runs in four passes: the built-in
 * parcel keywords, the data source's keyword table in its order, the record details, then nature
 * and users again for values that brought those keywords in. Matching folds case one character to
 * one, so offsets found in folded text apply directly to the document. KeywordPresence keeps one
 * folded copy of all paragraphs so absent keywords are skipped cheaply. Reads go through guarded,
 * so a throwing source puts the missing-value text in place of the keyword.
 */
#include "minutes/MinutesText.h"

#include "common/Dates.h"
#include "common/NumberFormat.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <exception>
#include <functional>

namespace orv::minutes {

namespace {

// Case folding for keyword matching, one UTF-16 unit to one, so positions stay aligned with the
// document. The four Turkish i letters fold together: a keyword typed on a Turkish keyboard in
// either case still matches.
QChar foldChar(QChar c)
{
    switch (c.unicode()) {
    case u'I':
    case 0x0130: // İ
    case 0x0131: // ı
        // Plain I, dotted İ and dotless ı all fold to i, so "KIŞI" and "kişi" fold to the same
        // text.
        return QLatin1Char('i');
    default:
        // QChar::toLower maps one unit to one unit, so fold keeps the length.
        return c.toLower();
    }
}

QString fold(QStringView s)
{
    // The output has exactly the input's length, which replaceKeyword relies on to use offsets in
    // folded text as document offsets.
    QString out(s.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const QChar c : s)
        *to++ = foldChar(c);
    return out;
}

// Whether a keyword stands anywhere in the document, on the folded text of its paragraphs. Most
// keywords of the table are absent from a given template: those are skipped before their value is
// read or a paragraph is walked. The folded text is taken again only after a replacement.
class KeywordPresence {
public:
    explicit KeywordPresence(const QTextDocument& doc) : m_doc(doc) {}
    bool contains(const QString& keyword)
    {
        if (m_stale) {
            m_folded.clear();
            for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
                m_folded += fold(b.text());
                // A separator goes between paragraphs so a keyword cannot match across two of
                // them, as replaceKeyword also searches one block at a time.
                m_folded += QChar(QChar::ParagraphSeparator);
            }
            m_stale = false;
        }
        // A hit only means the keyword may be there; replaceKeyword gives the real count.
        return m_folded.contains(fold(keyword));
    }
    // Marks the folded copy stale after a replacement, since an inserted value can add keywords or
    // remove them.
    void changed() { m_stale = true; }

private:
    const QTextDocument& m_doc;
    QString m_folded;
    bool m_stale = true;
};

bool sameWord(const QString& a, const QString& b)
{
    // Both sides are trimmed and folded, so " Eşi", "EŞİ" and "eşi" all match.
    return fold(a.trimmed()) == fold(b.trimmed());
}

QString joinNonEmpty(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString& p : parts) {
        const QString t = p.trimmed();
        if (t.isEmpty())
            continue;
        // Blank parts are dropped, so the joined text has single spaces and no spaces at either
        // end.
        if (!out.isEmpty())
            out.append(QLatin1Char(' '));
        out.append(t);
    }
    return out;
}

QString withoutFullStops(QString s)
{
    // Every full stop goes, including those inside names.
    s.remove(QLatin1Char('.'));
    return s;
}

QString identitySuffix(const PersonInfo& p)
{
    return QStringLiteral("(TCKimlik:%1)").arg(p.tcKimlikNo.trimmed());
}

QString wholeNumber(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v.toString();
    // Rounds half away from zero: 12.5 gives "13" and 12.4 gives "12". A value that is not numeric
    // is shown as its text.
    return QString::number(static_cast<long long>(std::llround(d)));
}

// A number as the program shows it without a format: shortest form, decimal comma.
QString generalNumber(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? numbers::formatGeneral(d) : v.toString();
}

QString shortDate(const QVariant& v)
{
    return dates::format(dates::fromStored(v));
}

QString textOf(const QVariant& v)
{
    // A null value gives empty text rather than the QVariant's string.
    return v.isNull() ? QString() : v.toString();
}

// Runs a read; a failing source gives the missing-value text.
QString guarded(const std::function<QString()>& read)
{
    try {
        return read();
    } catch (const std::exception&) {
        // Only throws derived from std::exception become the missing-value text.
        return missingValueText();
    }
}

QString kisiList(const KeywordDef& row, const MinutesDataSource& data, bool withIdentityNumber)
{
    QStringList items;
    QVariant previous;
    bool first = true;
    for (const QVariant& id : data.columnValues(row.table, row.field)) {
        // Only consecutive repeats are dropped, so ids 5, 5, 7, 5 list persons 5, 7, 5.
        if (!first && id == previous)
            continue;
        first = false;
        previous = id;
        if (id.isNull())
            continue;
        const std::optional<PersonInfo> p = data.person(id);
        // An id with no person record is skipped.
        if (!p)
            continue;
        QString item = personDescription(*p);
        if (withIdentityNumber)
            item += identitySuffix(*p);
        items.append(item);
    }
    return withoutFullStops(items.join(QStringLiteral(", ")));
}

} // namespace

QString kindWordFor(const QVariant& acquisitionCode)
{
    bool ok = false;
    const int code = acquisitionCode.toInt(&ok);
    const QStringList words = kindWords();
    // Codes 1 to 8 map onto kindWords(). A 0, a 9, a non-number or a null falls to the last word,
    // "Diğer". For example, 4 gives "Satış".
    if (!ok || code < 1 || code > words.size())
        return words.last();
    return words.at(code - 1);
}

QStringList kindWords()
{
    return {QStringLiteral("Adına"),
            QStringLiteral("Ölü"),
            QStringLiteral("Hibe"),
            QStringLiteral("Satış"),
            QStringLiteral("İntikal_İştirak"),
            QStringLiteral("İntikal_Müşterek"),
            QStringLiteral("İntikal_Taksim"),
            QStringLiteral("Diğer")};
}

QString templateFileName(const QString& kindWord)
{
    // For example, "Hibe" gives "2B_Hibe.rtf".
    return QStringLiteral("2B_") + kindWord + QStringLiteral(".rtf");
}

QString personDescription(const PersonInfo& p)
{
    return joinNonEmpty({p.babaAd, p.yakinlik, p.ad, p.soyad});
}

QString deceasedDescription(const PersonInfo& p)
{
    return joinNonEmpty({p.babaAd, p.yakinlik, QStringLiteral("ölü"), p.ad, p.soyad});
}

QString usersList(const QList<PersonInfo>& users, const ListOptions& options)
{
    // The comparison with "Ölü" is exact and case-sensitive.
    const bool deceased = options.kindWord == QStringLiteral("Ölü");
    QString out;
    for (const PersonInfo& p : users) {
        // Each entry starts with a space and ends with ", ", so two users give " A, B, ".
        out += QLatin1Char(' ');
        if (deceased) {
            // Deceased lists never carry the identity suffix.
            out += deceasedDescription(p) + QStringLiteral(", ");
        } else {
            out += personDescription(p);
            out += options.withIdentityNumber ? identitySuffix(p) + QStringLiteral(", ") : QStringLiteral(", ");
        }
    }
    return withoutFullStops(out);
}

QString heirsList(const QList<HeirInfo>& heirs)
{
    QString front;
    QString rest;
    for (const HeirInfo& h : heirs) {
        // Spouses go in front, and prepend puts a later spouse before an earlier one. The other
        // heirs keep their order after them.
        if (sameWord(h.yakin, QStringLiteral("Eşi"))) {
            front.prepend(QStringLiteral(" Eşi ") +
                          joinNonEmpty({h.person.babaAd, h.person.yakinlik, h.person.ad, h.person.soyad}) +
                          QStringLiteral(", "));
        } else {
            // Other heirs show only their relation, first name and last name.
            rest += QLatin1Char(' ') + joinNonEmpty({h.yakin, h.person.ad, h.person.soyad}) + QStringLiteral(", ");
        }
    }
    return withoutFullStops(front + rest);
}

QString typedValue(const KeywordDef& row, const MinutesDataSource& data, bool withIdentityNumber)
{
    return guarded([&]() -> QString {
        const QString tip = row.tip.trimmed();
        // Mkisi is answered from heirs() before the table check, so it does not depend on the
        // row's table.
        if (sameWord(tip, QStringLiteral("Mkisi")))
            return heirsList(data.heirs());
        if (!data.hasTable(row.table))
            return {};
        static const QStringList known = {QStringLiteral("integer"), QStringLiteral("float"),  QStringLiteral("tarih"),
                                          QStringLiteral("memo"),    QStringLiteral("string"), QStringLiteral("kisi"),
                                          QStringLiteral("beyan")};
        const QString kind = fold(tip);
        // Type names are matched folded, so "Integer" and "INTEGER" both count. An unknown type
        // replaces the keyword with empty text.
        if (!known.contains(kind))
            return {};
        // $ZABIT_SAYFA always reads the ZABIT_SAHIFE field, whatever field its row names.
        const QString field =
            sameWord(row.key, QStringLiteral("$ZABIT_SAYFA")) ? QStringLiteral("ZABIT_SAHIFE") : row.field.trimmed();
        const QVariant v = data.currentValue(row.table, field);
        // The null check comes before the type branches, so beyan also gives the missing-value
        // text when the row's own field is null.
        if (v.isNull())
            return missingValueText();
        if (kind == QLatin1String("integer"))
            return wholeNumber(v);
        if (kind == QLatin1String("float"))
            return generalNumber(v);
        if (kind == QLatin1String("tarih"))
            return shortDate(v);
        if (kind == QLatin1String("kisi"))
            return kisiList(KeywordDef{row.key, row.tip, row.table, field}, data, withIdentityNumber);
        if (kind == QLatin1String("beyan")) {
            QStringList texts;
            // Beyan uses the read value only for the null check; it lists the non-blank
            // declarations, trimmed.
            for (const QString& t : data.declarations()) {
                if (!t.trimmed().isEmpty())
                    texts.append(t.trimmed());
            }
            return texts.join(QStringLiteral(", "));
        }
        return v.toString(); // Memo, string
    });
}

int replaceKeyword(QTextDocument& doc, const QString& keyword, const QString& value)
{
    // An empty keyword would match at every offset, so it replaces nothing.
    if (keyword.isEmpty())
        return 0;
    const QString key = fold(keyword);
    QString insert = value;
    // Line breaks are unified to \n, and insertText turns each \n into a new paragraph.
    insert.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    insert.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    int count = 0;
    QTextCursor cursor(&doc);
    QTextBlock block = doc.begin();
    int from = 0; // offset inside block where the search goes on
    while (block.isValid()) {
        const QString text = fold(block.text());
        const qsizetype at = text.indexOf(key, from);
        if (at < 0) {
            block = block.next();
            from = 0;
            continue;
        }
        const int start = block.position() + int(at);
        // The cursor stands at start + 1 because charFormat() reports the character before the
        // cursor, which is the keyword's first character.
        cursor.setPosition(start + 1);
        const QTextCharFormat format = cursor.charFormat(); // the keyword's first character
        cursor.setPosition(start);
        cursor.setPosition(start + int(key.size()), QTextCursor::KeepAnchor);
        // The value takes that format, so a bold keyword gives a bold value.
        cursor.insertText(insert, format);
        ++count;
        // Go on right behind the inserted value, which may have opened new paragraphs.
        const int behind = start + int(insert.size());
        // The search resumes behind the value, so a value that contains the keyword is not
        // expanded again. For example, a keyword at 10 with a value 7 long resumes at 17, in
        // whichever block now holds that position.
        block = doc.findBlock(behind);
        from = behind - block.position();
    }
    return count;
}

ExpandResult expand(QTextDocument& doc, const MinutesDataSource& data, const ExpandOptions& options)
{
    ExpandResult result;
    // The kind word is fixed once for the whole expansion and decides how usersList describes the
    // users.
    result.kindWord = kindWordFor(
        guarded([&] { return textOf(data.currentValue(QStringLiteral("PARSEL"), QStringLiteral("EDINIM"))); }));
    const ListOptions listOptions{result.kindWord, options.withIdentityNumber};
    const QString parsel = QStringLiteral("PARSEL");

    KeywordPresence present(doc);
    auto replace = [&](const QString& keyword, const std::function<QString()>& read) {
        // An absent keyword is skipped before read runs, so its value is never fetched.
        if (keyword.isEmpty() || !present.contains(keyword))
            return;
        const int n = replaceKeyword(doc, keyword, guarded(read));
        result.replacements += n;
        if (n > 0)
            present.changed();
    };
    auto parcelValue = [&](const char* field) { return data.currentValue(parsel, QString::fromLatin1(field)); };
    auto block = [&] { replace(QStringLiteral("$PARSEL.ADA"), [&] { return wholeNumber(parcelValue("ADA")); }); };
    auto parcel = [&] {
        replace(QStringLiteral("$PARSEL.PARSEL"), [&] { return wholeNumber(parcelValue("PARSEL")); });
    };
    auto date = [&] {
        replace(QStringLiteral("$PARSEL.TUTANAK_HAZ_TRH"), [&] { return shortDate(parcelValue("TUTANAK_HAZ_TRH")); });
    };
    auto users = [&] {
        replace(QStringLiteral("$MALIK.KISI_ID"), [&] { return usersList(data.users(), listOptions); });
    };
    auto nature = [&] { replace(QStringLiteral("$PARSEL.NITELIK"), [&] { return textOf(parcelValue("NITELIKAD")); }); };
    // Detail keywords give empty text for a null value, unlike the table types, which give the
    // missing-value text.
    auto detail = [&](const char* keyword, const char* table, const char* field, QString (*format)(const QVariant&)) {
        replace(QString::fromLatin1(keyword), [&] {
            const QVariant v = data.currentValue(QString::fromLatin1(table), QString::fromLatin1(field));
            return v.isNull() ? QString() : format(v);
        });
    };

    // 1. The parcel.
    block();
    parcel();
    date();
    users();
    // With identity numbers, the entry carries the same suffix and trailing ", " as the entries of
    // usersList.
    replace(QStringLiteral("$PARSEL.KULLANICI"), [&]() -> QString {
        const QVariant id = parcelValue("KULLANICI");
        const std::optional<PersonInfo> p = id.isNull() ? std::nullopt : data.person(id);
        if (!p)
            return {};
        return options.withIdentityNumber ? personDescription(*p) + identitySuffix(*p) + QStringLiteral(", ")
                                          : personDescription(*p);
    });
    nature();

    // 2. The keyword table, in its order.
    const QList<KeywordDef> rows = [&] {
        // A source whose keyword table cannot be read skips pass 2 only.
        try {
            return data.keywords();
        } catch (const std::exception&) {
            return QList<KeywordDef>();
        }
    }();
    for (const KeywordDef& row : rows) {
        const QString key = row.key.trimmed();
        if (key.isEmpty())
            continue;
        // Table rows come after the built-ins, so a table key that a built-in has already replaced
        // finds nothing.
        replace(key, [&] { return typedValue(row, data, options.withIdentityNumber); });
    }

    // 3. The records the determination rests on.
    block();
    // Block and parcel run again because values put in by the table may contain these keywords.
    parcel();
    // Offices' own templates read "$PARSEL.MEVKII" as the nature name; the locality has a keyword
    // of the keyword table (localityKeyword()), expanded above.
    detail("$PARSEL.MEVKII", "PARSEL", "NITELIKAD", textOf);
    detail("$EMLAK_BEYANI.YUZOLCUMU", "EMLAK_BEYANI", "YUZOLCUM", generalNumber);
    detail("$EMLAK_BEYANI.MEVKII", "EMLAK_BEYANI", "MEVKI", textOf);
    detail("$TAPU.MEVKII", "TAPULU", "MEVKI", textOf);
    detail("$TAPU.KAYITMIKTARI", "TAPULU", "KAYITMIKTARI", textOf);
    detail("$VERGI.MEVKII", "VERGILI", "MEVKI", textOf);
    detail("$VERGI.YUZOLCUMU", "VERGILI", "YUZOLCUM", generalNumber);
    detail("$2BBLOKNO", "PARSEL", "NEVI", textOf);
    detail("$KULLANIMYILI", "PARSEL", "TALEP", textOf);
    date();

    // 4. Nature and users once more, for values of the keyword table that carry them.
    nature();
    // Users run last, after nature, so a users keyword brought in by any earlier value is still
    // expanded.
    users();
    return result;
}

QStringList builtInKeywords()
{
    return {QStringLiteral("$PARSEL.ADA"),
            QStringLiteral("$PARSEL.PARSEL"),
            QStringLiteral("$PARSEL.TUTANAK_HAZ_TRH"),
            QStringLiteral("$MALIK.KISI_ID"),
            QStringLiteral("$PARSEL.KULLANICI"),
            QStringLiteral("$PARSEL.NITELIK"),
            QStringLiteral("$PARSEL.MEVKII"),
            QStringLiteral("$EMLAK_BEYANI.YUZOLCUMU"),
            QStringLiteral("$EMLAK_BEYANI.MEVKII"),
            QStringLiteral("$TAPU.MEVKII"),
            QStringLiteral("$TAPU.KAYITMIKTARI"),
            QStringLiteral("$VERGI.MEVKII"),
            QStringLiteral("$VERGI.YUZOLCUMU"),
            QStringLiteral("$2BBLOKNO"),
            QStringLiteral("$KULLANIMYILI")};
}

QStringList keywordsIn(const QString& text)
{
    // Matches $ followed by word characters and dots, with Unicode letters included, so "$İL" is
    // taken whole.
    static const QRegularExpression re(QStringLiteral("\\$[\\w.]+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        QString k = it.next().captured();
        // Trailing dots from sentence ends are cut, so "$PARSEL.ADA." gives "$PARSEL.ADA". A lone
        // "$." becomes "$" and is dropped by the size test.
        while (k.endsWith(QLatin1Char('.')))
            k.chop(1);
        // Each keyword is kept once, in order of first appearance. The comparison is exact, so
        // "$Ada" and "$ADA" both appear.
        if (k.size() > 1 && !out.contains(k))
            out.append(k);
    }
    return out;
}

} // namespace orv::minutes
