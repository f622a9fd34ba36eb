/*
 * Turns one job's parcels and owners into the register rows of a Plan, with no database access.
 * planJob builds a Planner, whose run() always goes through the same order: page rows and their
 * owner lines, the continuation-key check, blank pages and the chain, area texts, rights, then
 * pledges. Every step appends to the one Plan it owns. Any step can throw PlanError, and the Plan
 * is then dropped whole. The free functions at the end give the owner-line texts and the area
 * texts.
 */
#include "import/kayasoft/KayaSoftPlan.h"

#include "common/Dates.h"

#include <QSet>

namespace orv::importer::kayasoft {

namespace {

// Compared with the trimmed Hissesi. Only this share text gets the "<Pay>/<Payda>" prefix.
const QString kJointHeirs = QStringLiteral("VRS.İŞT.");

// A value counts only if it is non-null and its text is not blank, so "  " is the same as absent.
bool isPresent(const QVariant& v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

QString trimmed(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QVariant textOrNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Accepts integer text first, then a double with no fraction, so " 57" and "57.0" give 57 while
// "57.5", "abc" or blank give nothing.
std::optional<qint64> wholeNumber(const QVariant& v)
{
    if (!isPresent(v))
        return std::nullopt;
    bool ok = false;
    const QString text = v.toString().trimmed();
    const qint64 n = text.toLongLong(&ok);
    if (ok)
        return n;
    const double d = text.toDouble(&ok);
    if (ok && d == static_cast<double>(static_cast<qint64>(d)))
        return static_cast<qint64>(d);
    return std::nullopt;
}

// The job's final date as the register prints dates; a text that is no date stays as it is.
QVariant registerDate(const QVariant& v)
{
    // A stored date is tried first, then the text is parsed; only when both fail does the trimmed
    // text pass through unchanged.
    if (!isPresent(v))
        return {};
    QDate d = dates::fromStored(v);
    if (!d.isValid())
        d = dates::parse(v.toString().trimmed());
    return d.isValid() ? QVariant(dates::format(d)) : QVariant(v.toString().trimmed());
}

qint64 pageKeyOf(const Parcel& p)
{
    // The key must be a whole number above zero. A zero, negative or non-numeric Kayit_no stops
    // the whole plan and names the parcel.
    if (const auto key = wholeNumber(p.kayitNo); key && *key > 0)
        return *key;
    throw PlanError{QStringLiteral("%1 parselinin Kayit_no değeri (\"%2\") geçerli bir sayı değil, aktarım yapılmadı.")
                        .arg(reg::parcelLabel(p.ada, p.parsel), trimmed(p.kayitNo))};
}

// Key of page k ≥ 2 of a parcel: the digits of its number, "00" and the digits of k − 1.
qint64 continuationKey(const Parcel& p, qint64 parcelKey, int page)
{
    bool ok = false;
    // Built as text and then read back. For key 57, page 2 gives "57"+"00"+"1" = 57001 and page 11
    // gives 570010. A result too large for qint64 fails toLongLong and throws.
    const qint64 key =
        (QString::number(parcelKey) + QStringLiteral("00") + QString::number(page - 1)).toLongLong(&ok);
    if (!ok)
        throw PlanError{QStringLiteral("%1 parselinin devam sayfası anahtarı oluşturulamadı, aktarım yapılmadı.")
                            .arg(reg::parcelLabel(p.ada, p.parsel))};
    return key;
}

QString volumeText(const QVariant& cilt)
{
    // Normalises the volume so that 3 and "3.0" compare equal when pages() looks for a change of
    // volume.
    if (const auto n = wholeNumber(cilt))
        return QString::number(*n);
    return trimmed(cilt);
}

QVariant joined(const std::array<QVariant, 6>& texts)
{
    // Only the present slots are joined, trimmed and separated by one space. If all six are empty
    // the result is null rather than "".
    QStringList parts;
    for (const QVariant& s : texts)
        if (isPresent(s))
            parts << s.toString().trimmed();
    return textOrNull(parts.join(QLatin1Char(' ')));
}

QVariant presentOrNull(const QVariant& v)
{
    return isPresent(v) ? v : QVariant();
}

class Planner {
public:
    explicit Planner(const PlanInput& in) : m_in(in)
    {
        // A blank place becomes null. It fills KOY or MAH depending on the quarter flag, never
        // both.
        const QVariant place = presentOrNull(in.job.place);
        m_koy = in.quarter ? QVariant() : place;
        m_mah = in.quarter ? place : QVariant();
        m_ednTrh = registerDate(in.job.finalDate);
    }

    Plan run()
    {
        pages();
        // Checked before fillAndChain, so only the parcel, disputed and separator rows are
        // compared, not the blank pages added afterwards.
        if (const auto at = reg::findContinuationKeyCollision(m_plan.pages)) {
            const reg::RegisterPage& p = m_plan.pages[*at];
            throw PlanError{QStringLiteral("%1 parselinin devam sayfası anahtarı (%2) başka bir sayfanın anahtarı ya da "
                                           "ayrılmış bir anahtar, aktarım yapılmadı.")
                                .arg(reg::parcelLabel(p.ada, p.parsel))
                                .arg(p.parcelKey)};
        }
        fillAndChain();
        areas();
        rights();
        pledges();
        return std::move(m_plan);
    }

private:
    void pages()
    {
        // Only parcels with a volume get register rows. Parcels without one are still seen by
        // rights() and pledges(), which go over every parcel.
        std::vector<const Parcel*> paged;
        for (const Parcel& p : m_in.parcels)
            if (isPresent(p.cilt))
                paged.push_back(&p);
        // Row IDs start at 1 and grow by one for every pushed row, including markers, so the page
        // order is the ID order.
        qint64 row = 1;
        for (size_t i = 0; i < paged.size(); ++i) {
            const Parcel& p = *paged[i];
            // A disputed parcel gets a single identification row under the disputed marker, with
            // no MAH, no area and no owner lines.
            if (p.disputed) {
                reg::RegisterPage page = identification(p, row++);
                page.parcelKey = reg::kDisputedPage;
                page.mah = QVariant();
                m_plan.pages.push_back(std::move(page));
            } else {
                parcelPages(p, row);
            }
            // Disputed parcels are counted too.
            ++m_plan.parcels;
            // A separator goes only between two consecutive paged parcels whose volumes differ,
            // never after the last one.
            if (i + 1 < paged.size() && volumeText(paged[i + 1]->cilt) != volumeText(p.cilt)) {
                reg::RegisterPage separator;
                separator.id = row++;
                separator.parcelKey = reg::kVolumeSeparator;
                m_plan.pages.push_back(std::move(separator));
            }
        }
    }

    reg::RegisterPage identification(const Parcel& p, qint64 id) const
    {
        reg::RegisterPage page;
        page.id = id;
        page.cilt = presentOrNull(p.cilt);
        page.sayfa = presentOrNull(p.sayfa);
        page.ada = p.ada;
        page.parsel = p.parsel;
        page.pafta = p.pafta;
        page.koy = m_koy;
        page.mah = m_mah;
        return page;
    }

    void parcelPages(const Parcel& p, qint64& row)
    {
        // Validated even when the parcel has no owners, so a bad Kayit_no stops the plan here.
        const qint64 key = pageKeyOf(p);
        static const std::vector<Owner> none;
        const auto found = m_in.owners.constFind(ownerKey(p.kayitNo));
        // A parcel with no owner list gets the shared empty vector, so the owner slicing below
        // adds nothing.
        const std::vector<Owner>& owners = found == m_in.owners.constEnd() ? none : *found;
        const int count = static_cast<int>(owners.size());
        const int pageCount = reg::pagesFor(count, reg::kLargePageLines);
        std::optional<qint64> firstPage = wholeNumber(p.sayfa);
        // Continuation pages number themselves from the first page, so more than one page needs a
        // whole-number Kutuk_Sayfa. A single page keeps the text as it is.
        if (pageCount > 1 && !firstPage)
            throw PlanError{QStringLiteral("%1 parselinin sayfa numarası (\"%2\") geçerli bir sayı değil, aktarım yapılmadı.")
                                .arg(reg::parcelLabel(p.ada, p.parsel), trimmed(p.sayfa))};
        for (int k = 1; k <= pageCount; ++k) {
            reg::RegisterPage page = identification(p, row++);
            page.parcelKey = k == 1 ? key : continuationKey(p, key, k);
            page.continuation = k > 1;
            // With first page 12 and three pages, the pages are 12, 13 and 14 and their MABAAT
            // values are 13, 14 and none.
            if (k > 1)
                page.sayfa = *firstPage + k - 1;
            page.mevkii = p.mevkii;
            page.ednTrh = m_ednTrh;
            // Area, quality and kind appear only on the first page. Continuation pages repeat just
            // the identification, place and date.
            if (k == 1) {
                page.ha = p.ha;
                page.m = p.m2;
                page.dm = p.dm2;
                page.nitelik = p.nitelik;
                page.nevi = p.nevi;
            }
            if (k < pageCount)
                page.mabaat = *firstPage + k;
            // Page k takes owners (k−1)·L up to min(k·L, count). With L = 30 and 45 owners, page 1
            // gets indices 0–29 and page 2 gets 30–44.
            const int from = (k - 1) * reg::kLargePageLines;
            const int to = std::min(k * reg::kLargePageLines, count);
            for (int i = from; i < to; ++i)
                m_plan.owners.push_back(ownerLine(owners[static_cast<size_t>(i)], page.parcelKey));
            m_plan.pages.push_back(std::move(page));
        }
    }

    static reg::OwnerLine ownerLine(const Owner& o, qint64 pageKey)
    {
        reg::OwnerLine l;
        l.pageKey = pageKey;
        l.ad = o.adi;
        l.soyad = o.soyadi;
        l.babaad = o.babaAdi;
        l.yakinlik = kinship(o.cinsiyet);
        l.pay = shareText(o);
        // Built from the derived kinship and share texts, so MALIK always agrees with YAKINLIK and
        // PAY.
        l.malik = ownerText(l.ad, l.soyad, l.babaad, l.yakinlik, l.pay);
        return l;
    }

    // Blank pages complete the last volume first; then every row after the first is chained to the
    // row before it, the blank pages included.
    void fillAndChain()
    {
        if (m_plan.pages.empty())
            return;
        const reg::RegisterPage& last = m_plan.pages.back();
        // Blank pages are added only when the last row's page is a whole number. A disputed last
        // row with a non-numeric page gets none.
        const auto lastPage = wholeNumber(last.sayfa);
        if (lastPage)
            for (reg::RegisterPage& blank :
                 reg::fillLastVolume(last.id, static_cast<int>(*lastPage), last.cilt))
                m_plan.pages.push_back(std::move(blank));
        // Runs after the blanks are appended, so they join the chain too.
        reg::chainLinks(m_plan.pages);
    }

    void areas()
    {
        // Runs over every row, markers and blanks included. Rows with no hectare or square metres
        // come out unchanged.
        for (reg::RegisterPage& p : m_plan.pages) {
            const auto texts = areaTexts(p.ha, p.m);
            if (!texts)
                throw PlanError{areaNumberMessage(p.cilt, p.sayfa, p.ada, p.parsel, p.m)};
            p.ha = texts->ha;
            p.m = texts->m;
        }
    }

    void rights()
    {
        for (const Parcel& p : m_in.parcels) {
            bool any = false;
            for (int n = 0; n < 6; ++n)
                any = any || isPresent(p.beyan[n]) || isPresent(p.serh[n]) || isPresent(p.muk[n]);
            if (!any)
                continue;
            const qint64 key = pageKeyOf(p);
            if (m_in.joinDeclarations) {
                m_plan.rights.push_back(RightsRow{key, joined(p.beyan), joined(p.serh), joined(p.muk)});
                continue;
            }
            // Without joining there are always six rows per parcel, one per slot index, even when
            // some slot has nothing in all three columns.
            for (int n = 0; n < 6; ++n)
                m_plan.rights.push_back(RightsRow{key, presentOrNull(p.beyan[n]), presentOrNull(p.serh[n]),
                                                  presentOrNull(p.muk[n])});
        }
    }

    void pledges()
    {
        QSet<QString> skipped;
        // Slot comes before parcel, so every parcel's first pledge is written before any second
        // pledge.
        for (int n = 0; n < 3; ++n)
            for (const Parcel& p : m_in.parcels) {
                const PledgeSlot& s = p.pledges[static_cast<size_t>(n)];
                // A slot counts only if it has a letter or a pledge place. The other columns alone
                // do not make a row.
                if (!isPresent(s.harf) && !isPresent(s.rehinMah))
                    continue;
                const qint64 key = pageKeyOf(p);
                QVariant date;
                if (isPresent(s.tarih)) {
                    QDate d = dates::fromStored(s.tarih);
                    if (!d.isValid())
                        d = dates::parse(s.tarih.toString().trimmed());
                    // An unreadable date drops just this slot. The parcel key is reported once,
                    // however many of its slots fail.
                    if (!d.isValid()) {
                        const QString k = QString::number(key);
                        if (!skipped.contains(k)) {
                            skipped.insert(k);
                            m_plan.skippedPledges << k;
                        }
                        continue;
                    }
                    date = dates::format(d);
                }
                PledgeRow r;
                r.parcelKey = key;
                r.harf = presentOrNull(s.harf);
                r.rehinMah = presentOrNull(s.rehinMah);
                r.kisi = presentOrNull(s.alacakli);
                r.muddet = presentOrNull(s.muddet);
                r.dusunceler = presentOrNull(s.dusunceler);
                r.borc = textOrNull(trimmed(s.borc));
                r.faiz = textOrNull(trimmed(s.faiz));
                r.derece = textOrNull(trimmed(s.derece));
                r.kayitNo = textOrNull(trimmed(s.no));
                r.kayitTrh = date;
                m_plan.pledges.push_back(std::move(r));
            }
    }

    const PlanInput& m_in;
    Plan m_plan;
    QVariant m_koy, m_mah, m_ednTrh;
};

} // namespace

QString ownerKey(const QVariant& kayitNo)
{
    // Gives the same text for 57, "57.0" and " 57", so the owner list matches the parcel however
    // the number was stored. Anything else is matched by its trimmed text.
    if (const auto n = wholeNumber(kayitNo))
        return QString::number(*n);
    return trimmed(kayitNo);
}

QVariant shareText(const Owner& o)
{
    const QString hisse = trimmed(o.hissesi);
    if (hisse == kJointHeirs && isPresent(o.payda)) {
        const auto payda = wholeNumber(o.payda);
        // A denominator of 1 or a non-numeric one keeps the plain share. Pay 1 and Payda 4 give
        // "1/4 VRS.İŞT.".
        if (payda && *payda > 1)
            return QStringLiteral("%1/%2 %3").arg(trimmed(o.pay), trimmed(o.payda), hisse);
    }
    // Returns the Hissesi value untrimmed.
    return o.hissesi;
}

QString kinship(const QVariant& cinsiyet)
{
    const QString s = trimmed(cinsiyet);
    if (s.isEmpty())
        return QStringLiteral("-");
    if (s == QLatin1String("Erkek"))
        return QStringLiteral("Oğlu");
    if (s == QStringLiteral("Kadın"))
        return QStringLiteral("Kızı");
    // Other values go through untrimmed. ownerText trims them later.
    return cinsiyet.toString();
}

QString ownerText(const QVariant& ad, const QVariant& soyad, const QVariant& babaad, const QVariant& yakinlik,
                  const QVariant& pay)
{
    const QString name = trimmed(ad) + QLatin1Char(' ') + trimmed(soyad);
    const QString father = trimmed(babaad);
    const QString share = trimmed(pay);
    // Only the exact trimmed "TAM" drops the share. Ali Veli, father Hasan, Oğlu, "TAM" gives "Ali
    // Veli : Hasan Oğlu".
    if (share != QLatin1String("TAM"))
        return name + QStringLiteral(" : ") + father + QLatin1Char(' ') + trimmed(yakinlik) + QLatin1Char(' ') + share;
    if (babaad.isNull() || father == QLatin1String("-") || father.isEmpty())
        return name;
    return name + QStringLiteral(" : ") + father + QLatin1Char(' ') + trimmed(yakinlik);
}

std::optional<AreaTexts> areaTexts(const QVariant& ha, const QVariant& m)
{
    AreaTexts out{ha, m};
    const QString h = trimmed(ha);
    const QString sqm = trimmed(m);
    if (!h.isEmpty()) {
        // The leading "-" is the only guard, so "3" becomes "-3-" and "-3-" stays as it is.
        if (!h.startsWith(QLatin1Char('-')))
            out.ha = QStringLiteral("-%1-").arg(h);
    } else if (!sqm.isEmpty()) {
        out.ha = QStringLiteral("-");
    }
    if (!sqm.isEmpty()) {
        bool ok = false;
        // Uses integer parsing only, so "250.0" is refused here although wholeNumber would accept
        // it.
        const qint64 v = sqm.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        // "250" becomes "0250", while "1500" is left untouched.
        if (v < 1000)
            out.m = QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0'));
    }
    return out;
}

QString areaNumberMessage(const QVariant& cilt, const QVariant& sayfa, const QVariant& ada, const QVariant& parsel,
                          const QVariant& m)
{
    return QStringLiteral("Cilt %1 Sayfa %2 (%3): metrekare \"%4\" bir sayı değil, Ha,m düzenlenmedi.")
        .arg(trimmed(cilt), trimmed(sayfa), reg::parcelLabel(ada, parsel), trimmed(m));
}

Plan planJob(const PlanInput& input)
{
    // Each call gets a fresh Planner. It keeps a reference to the input, which lives through
    // run().
    return Planner(input).run();
}

} // namespace orv::importer::kayasoft
