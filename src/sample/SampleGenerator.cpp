/*
 * Builds a sample cadastral workspace in a database whose tables and code tables already exist.
 * generateSample makes a Generator whose run() reads the codes, inserts localities, officials,
 * legal persons and villagers, then fills numbered blocks with parcels, each with its owners and
 * the records its acquisition and determination rest on. Every insert reuses a prepared statement
 * through exec, and every random choice comes from one seeded Rng, so the same seed over the same
 * code tables draws the same values in the same order. The order of steps matters: parcels need
 * the codes, localities, officials, treasury and at least one deceased person to exist first.
 */
#include "sample/SampleGenerator.h"

#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/rules/ParcelValues.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <vector>

namespace orv::sample {

using db::Connection;
using db::DbError;
using db::Statement;
using db::Transaction;

namespace {

// SplitMix64: small, fast and the same everywhere.
class Rng {
public:
    // The seed is mixed with a fixed constant once; after that the state only moves by a fixed
    // step per draw, so the whole sequence follows from the seed.
    explicit Rng(quint64 seed) : m_state(seed ^ 0x5DEECE66DULL) {}
    quint64 next()
    {
        // Each call adds the step and scrambles the result. Because every value depends on how
        // many draws came before, adding or removing a single draw anywhere changes every row
        // generated after it.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits and scales them into [0, 1): 0 is possible but 1 never is, so
    // chance(1.0) is always true and chance(0.0) never.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Both ends are inclusive: range(1, 12) takes next() % 12 and adds 1, giving 1 to 12.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<quint64>(hi - lo + 1)); }
    bool chance(double p) { return unit() < p; }
    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(next() % v.size())]; }
    // Index by weights.
    int weighted(const std::vector<int>& weights)
    {
        // The draw falls in [0, total) and walks the weights, subtracting each one in turn. With
        // {30, 15, 10, 45}, r = 50 passes 30 (leaving 20) and 15 (leaving 5), then 5 < 10 returns
        // index 2.
        int total = 0;
        for (int w : weights)
            total += w;
        int r = range(0, total - 1);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return static_cast<int>(i);
            r -= weights[i];
        }
        return 0;
    }

private:
    quint64 m_state;
};

// Splits a UTF-8 literal on '|' into one entry per word.
std::vector<QString> list(const char* words)
{
    std::vector<QString> out;
    for (const QString& w : QString::fromUtf8(words).split(QLatin1Char('|')))
        out.push_back(w);
    return out;
}

const std::vector<QString>& maleNames()
{
    static const auto v = list("Ahmet|Mehmet|Mustafa|Ali|Hüseyin|Hasan|İbrahim|İsmail|Osman|Yusuf|Murat|Ömer|Ramazan|"
                               "Halil|Süleyman|Abdullah|Mahmut|Recep|Salih|Kemal|Fatih|Kadir|Yaşar|Bekir|Cemal|Hakan|"
                               "Erkan|Orhan|Şükrü|Durmuş|Veli|Musa|Nuri|Rıza|İlhan|Selim|Sabri|Tahsin|Cengiz|Ercan|"
                               "Adem|Şaban|Zeki|Necati|Kâzım|Sadık|Emin|Hikmet|Haydar|Bayram|Celal|Arif|Tuncay|Uğur|"
                               "Gökhan|Serkan|Emre|Burak|Oğuz|Çetin");
    return v;
}

const std::vector<QString>& femaleNames()
{
    static const auto v = list("Fatma|Ayşe|Emine|Hatice|Zeynep|Elif|Meryem|Şerife|Zehra|Sultan|Hanife|Havva|Zeliha|"
                               "Hacer|Fadime|Hülya|Esra|Özlem|Gülsüm|Cemile|Saniye|Nurten|Nuriye|Döndü|Ümmühan|Keziban|"
                               "Hanım|Gülizar|Sevim|Filiz|Songül|Yasemin|Derya|Aynur|Kadriye|Naciye|Perihan|Rabia|"
                               "Şükran|Türkan|İlknur|Gönül|Nazife|Müzeyyen|Dilek|Büşra|Merve|Tuğba|Ebru|Çiğdem");
    return v;
}

const std::vector<QString>& surnames()
{
    static const auto v = list("YILMAZ|KAYA|DEMİR|ŞAHİN|ÇELİK|YILDIZ|YILDIRIM|ÖZTÜRK|AYDIN|ÖZDEMİR|ARSLAN|DOĞAN|KILIÇ|"
                               "ASLAN|ÇETİN|KARA|KOÇ|KURT|ÖZKAN|ŞİMŞEK|POLAT|ÖZCAN|KORKMAZ|ÇAKIR|ERDOĞAN|YAVUZ|CAN|"
                               "ACAR|ŞEN|AKTAŞ|GÜLER|YALÇIN|GÜNEŞ|BOZKURT|BULUT|KESKİN|ÜNAL|TURAN|GÜL|ÖZER|IŞIK|"
                               "KAPLAN|AVCI|SARI|TEKİN|TAŞ|KÖSE|YÜKSEL|ATEŞ|ALTUN|UÇAR|KARAKAYA|DURMAZ|AKIN|KARATAŞ|"
                               "ÇİFTÇİ|GÜNDOĞDU|KAHRAMAN|TOPRAK|AKSOY|ERDEM|TUNÇ|SEVİNDİK|ORAL|KARAHAN|ÇOBAN|KILINÇ|"
                               "DUMAN|EKİNCİ|OKUR|BAYRAK|SOYLU|TUNA|ÇAM|İNCE|KOCAMAN|BAŞARAN|KOYUNCU|EREN|SAĞLAM");
    return v;
}

const std::vector<QString>& localities()
{
    static const auto v = list("Köyiçi|Kocadere|Çamlıtepe|Aşağıova|Yukarıbağlar|Kireçlik|Değirmenönü|Harmanyeri|"
                               "Söğütlü|Karapınar|Ardıçlı|Taşlıburun|Sarıyer|Kuyubaşı|Eskiköy|Pınarbaşı|Kavaklık|"
                               "Yeşilyurt|Çeşmebaşı|Gölcük|Dikilitaş|Ortaoba|Topraklık|Bağarası|Kızılcaöz|Atatürk Caddesi|"
                               "Cumhuriyet Sokak|Okul Sokak|Cami Sokak|Değirmen Sokak");
    return v;
}

// An 11-digit identity number with the two check digits of the civil registry.
QString identityNumber(Rng& rng)
{
    // The first digit is 1 to 9, so the number never starts with 0. Example: digits
    // 1,0,0,0,0,0,0,0,0 give odd = 1 and even = 0, so the tenth digit is 7 and the eleventh is (1
    // + 7) % 10 = 8, producing 10000000078.
    int d[11];
    d[0] = rng.range(1, 9);
    for (int i = 1; i < 9; ++i)
        d[i] = rng.range(0, 9);
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // The added 10 and the second modulo keep the digit non-negative, since odd * 7 - even can be
    // negative and % keeps the sign.
    d[9] = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    d[10] = sum % 10;
    QString s;
    for (int x : d)
        s += QChar(u'0' + x);
    return s;
}

// Stored dates (death, minutes, sales) use ISO form: 5 May 1990 becomes 1990-05-05.
QString iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// Fields written as typed text use day/month/year: 5 May 1990 becomes 05/05/1990.
QString typed(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Inserts a dot every three digits from the right: 1234567 gives 1234.567, then 1.234.567.
QString grouped(qint64 n)
{
    QString s = QString::number(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return s;
}

// id, dead and death are filled by insertPerson; until then a Person holds only the names drawn by
// makePerson.
struct Person {
    qint64 id = 0;
    QString ad, soyad, babaad;
    bool male = true;
    bool dead = false;
    QString death; // ISO date of death
};

// Holds one prepared INSERT per table, built once in the constructor and rebound by exec for every
// row, plus the codes, people and officials that later steps pick from.
class Generator {
public:
    Generator(Connection& c, const SampleOptions& o, Progress& p)
        : m_c(c), m_opt(o), m_progress(p), m_rng(o.seed),
          m_person(c, QStringLiteral("INSERT INTO KISI (TC_KIMLIK_NO, AD, SOYAD, BABAAD, CINSIYET, UYRUK, NUF_KAY_YER, "
                                     "CILT, SAYFA, DOGUM_TRH, TEL, ADRES, OLM_TRH) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")),
          m_parcel(c, QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, NITELIK, SOKAK_MEVKI, "
                                     "TESPIT, EDINIM, BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM, KURU, SENETSIZLST, "
                                     "BIRIM_M2, MUAF, HAZIR_BULUNAN, TAPULU, TUTANAK_HAZ_TRH, KAD_TEK1, KAD_TEK2, MUHTAR, "
                                     "BKISI1, BKISI2, BKISI3, DUSUNCELER, KOMISYON_AKTAR, ORMAN_TUTANAGI, INCELENECEK, "
                                     "KILITLI) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")),
          m_owner(c, QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY, ISTGRUBU) VALUES (?,?,?,?,?)")),
          m_tapulu(c, QStringLiteral("INSERT INTO TAPULU (PARSEL_ID, KISI_ID, MEVKI, TARIH, SIRA, ZABIT_CILT, ZABIT_SAHIFE, "
                                     "CALISMA_CILT, CALISMA_SAHIFE, KAYITMIKTARI) VALUES (?,?,?,?,?,?,?,?,?,?)")),
          m_vergili(c, QStringLiteral("INSERT INTO VERGILI (PARSEL_ID, KISI_ID, MEVKI, YILI, YUZOLCUM, TAHRIR_SIRA_NO) "
                                      "VALUES (?,?,?,?,?,?)")),
          m_emlak(c, QStringLiteral("INSERT INTO EMLAK_BEYANI (PARSEL_ID, KISI_ID, MEVKI, CILT, SAHIFE, SIRA, YILI, "
                                    "YUZOLCUM) VALUES (?,?,?,?,?,?,?,?)")),
          m_belgesiz(c, QStringLiteral("INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (?,?,?)")),
          m_olu(c, QStringLiteral("INSERT INTO OLU (PARSEL_ID, KISI_ID, OLUM_TRH) VALUES (?,?,?)")),
          m_heir(c, QStringLiteral("INSERT INTO MIRASCILAR (MURIS_ID, KISI_ID, YAKINLIK) VALUES (?,?,?)")),
          m_satis(c, QStringLiteral("INSERT INTO SATIS (PARSEL_ID, SATAN_KISI_ID, ALAN_KISI_ID, TARIH, BEDELI) "
                                    "VALUES (?,?,?,?,?)")),
          m_hibe(c, QStringLiteral("INSERT INTO HIBE (PARSEL_ID, EDEN_KISI_ID, ALAN_KISI_ID, TARIH) VALUES (?,?,?,?)")),
          m_istirak(c, QStringLiteral("INSERT INTO INTIKAL_ISTIRAK_BELGE (PARSEL_ID, BELGE) VALUES (?,?)")),
          m_musterek(c, QStringLiteral("INSERT INTO INTIKAL_MUSTEREK_BELGE (PARSEL_ID, BELGE) VALUES (?,?)")),
          m_taksim(c, QStringLiteral("INSERT INTO INTIKAL_TAKSIM_BELGE (PARSEL_ID, TAKSIM_TRH, BELGE) VALUES (?,?,?)")),
          m_ek(c, QStringLiteral("INSERT INTO EK_BELGELER (PARSEL_ID, CESIT, TARIH, SAYISI, EK_ADEDI) VALUES (?,?,?,?,?)")),
          m_hak(c, QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, HAKLAR, SERH, BEYANLAR) VALUES (?,?,?,?)")),
          m_rehin(c, QStringLiteral("INSERT INTO REHINLER (PARSEL_ID, HARF, KISI_ID, BORC, FAIZ, DERECE, MUDDET, "
                                    "DUSUNCELER, KAYIT_TRH, KAYIT_NO, REHIN_MAH) VALUES (?,?,?,?,?,?,?,?,?,?,?)")),
          m_itiraz(c, QStringLiteral("INSERT INTO ITIRAZ (PARSEL_ID, KISI_ID, NITELIK, ITIRAZ_OZET, TARIH) "
                                     "VALUES (?,?,?,?,?)")),
          m_dava(c, QStringLiteral("INSERT INTO DAVA (PARSEL_ID, DOSYA_NO, KAD_ONCESI, ILAN_SONRASI, YUZOLCUM, MALIK) "
                                   "VALUES (?,?,?,?,?,?)")),
          m_tanik(c, QStringLiteral("INSERT INTO TANIKLAR (PARSEL_ID, BEYAN) VALUES (?,?)")),
          m_bina(c, QStringLiteral("INSERT INTO BINA (PARSEL_ID, BIRIM_F_ID, BINA_M2, BINA_YAS) VALUES (?,?,?,?)"))
    {
    }

    SampleSummary run();

private:
    void readCodes();
    qint64 insertPerson(Person& p, int birthYear, const QDate& death);
    Person makePerson(bool male, const QString& surname);
    void createPersons(int count);
    void createOfficials();
    const Person& livingOwner();
    const Person& deceased();
    std::vector<const Person*> heirsOf(const Person& decedent, int count);
    void insertOwner(qint64 parcel, const Person& p, int pay, int vistPay, const QVariant& group);
    void insertParcel(int ada, int parsel, const QString& pafta, int locality, int dayOffset);
    qint64 addDecedent(qint64 parcel, const Person& d, const std::vector<const Person*>& heirs);
    void exec(Statement& st, const QVariantList& values);
    void seedCheckFindings(int lastBlock);
    // Share names are looked up as read from KOD_PAY by readCodes; a name the table lacks gives id
    // 1.
    int payId(const char* text) const { return m_pay.value(QString::fromUtf8(text), 1); }

    Connection& m_c;
    SampleOptions m_opt;
    Progress& m_progress;
    Rng m_rng;
    Statement m_person, m_parcel, m_owner, m_tapulu, m_vergili, m_emlak, m_belgesiz, m_olu, m_heir, m_satis, m_hibe,
        m_istirak, m_musterek, m_taksim, m_ek, m_hak, m_rehin, m_itiraz, m_dava, m_tanik, m_bina;

    // These are defaults; readCodes replaces them with the first YERLESIM row's values when those
    // are non-empty.
    QString m_village = QStringLiteral("KARKIN");
    QString m_district = QStringLiteral("ÇUMRA");
    QHash<QString, int> m_pay;
    QHash<QString, int> m_kinship;
    // Parallel to m_natureWeights: the index returned by weighted() picks the nature here.
    std::vector<std::pair<int, QString>> m_natures; // id, name
    std::vector<int> m_natureWeights;
    std::vector<std::pair<int, QString>> m_localities;
    std::vector<QString> m_documentKinds;
    // Filled once by createPersons and never changed afterwards, so the Person pointers handed out
    // by livingOwner and heirsOf stay valid for the rest of the run.
    std::vector<Person> m_living;
    std::vector<Person> m_dead;
    // Positions in m_living grouped by surname, used by heirsOf to prefer relatives.
    QHash<QString, std::vector<int>> m_livingBySurname;
    // Every identity number issued so far, so insertPerson never repeats one.
    QSet<QString> m_identityNumbers;
    qint64 m_tech1 = 0, m_tech2 = 0, m_headman = 0, m_expert[3] = {0, 0, 0};
    std::vector<qint64> m_creditors;
    // The first legal person inserted by createOfficials; the later ones go to m_creditors.
    qint64 m_treasury = 0;
    SampleSummary m_sum;
};

// Resets before binding, so a statement left over from its previous row can run again with new
// values.
void Generator::exec(Statement& st, const QVariantList& values)
{
    st.reset();
    st.bindAll(values);
    st.exec();
}

void Generator::readCodes()
{
    m_c.forEach(QStringLiteral("SELECT ID, ADI FROM KOD_PAY"), {},
                [&](Statement& st) { m_pay.insert(st.text(1), st.integer(0)); });
    m_c.forEach(QStringLiteral("SELECT ID, ADI FROM KOD_YAKINLIK"), {},
                [&](Statement& st) { m_kinship.insert(st.text(1), st.integer(0)); });
    m_c.forEach(QStringLiteral("SELECT ADI FROM KOD_BELGE ORDER BY ID"), {},
                [&](Statement& st) { m_documentKinds.push_back(st.text(0)); });
    // Weights by nature: mostly fields, then houses, vineyards and gardens.
    static const QHash<QString, int> weights = {
        {QStringLiteral("Tarla"), 34},       {QStringLiteral("Sulu Tarla"), 9},
        {QStringLiteral("Bağ"), 7},          {QStringLiteral("Bahçe"), 6},
        {QStringLiteral("Arsa"), 6},         {QStringLiteral("Kargir Ev ve Avlusu"), 9},
        {QStringLiteral("Ahşap Ev ve Avlusu"), 4}, {QStringLiteral("Çayır"), 5}};
    // Natures missing from the weight table get weight 2, against 34 for Tarla, so they still
    // appear but rarely. m_natureWeights keeps the same order as m_natures.
    m_c.forEach(QStringLiteral("SELECT ID, ADI FROM KOD_NITELIK ORDER BY ID"), {}, [&](Statement& st) {
        m_natures.emplace_back(st.integer(0), st.text(1));
        m_natureWeights.push_back(weights.value(st.text(1), 2));
    });
    // Without natures weighted() would have nothing to choose from, so generation stops here,
    // before anything has been inserted.
    if (m_natures.empty())
        throw DbError(QStringLiteral("Nitelik kodları (KOD_NITELIK) boş; örnek çalışma alanı oluşturulamaz."));
    // Only the first YERLESIM row by id is used; a missing or empty value keeps the default.
    const QVariant village = m_c.scalar(QStringLiteral("SELECT MAH_KOY FROM YERLESIM ORDER BY ID LIMIT 1"));
    if (!village.toString().isEmpty())
        m_village = village.toString();
    const QVariant district = m_c.scalar(QStringLiteral("SELECT ILCE FROM YERLESIM ORDER BY ID LIMIT 1"));
    if (!district.toString().isEmpty())
        m_district = district.toString();
}

Person Generator::makePerson(bool male, const QString& surname)
{
    Person p;
    p.male = male;
    // Only the given name depends on sex; the father's name always comes from the male list.
    p.ad = male ? m_rng.pick(maleNames()) : m_rng.pick(femaleNames());
    p.soyad = surname;
    p.babaad = m_rng.pick(maleNames());
    return p;
}

qint64 Generator::insertPerson(Person& p, int birthYear, const QDate& death)
{
    QString tc;
    // Redraws until a number not yet issued turns up, keeping TC_KIMLIK_NO unique across the run.
    do
        tc = identityNumber(m_rng);
    while (m_identityNumbers.contains(tc));
    m_identityNumbers.insert(tc);
    // The day is capped at 28 so every month gives a valid date.
    const QDate birth(birthYear, m_rng.range(1, 12), m_rng.range(1, 28));
    // About 40% of people get a mobile number; the rest get a null TEL.
    const QVariant tel = m_rng.chance(0.4)
                             ? QVariant(QStringLiteral("05%1 %2 %3 %4")
                                            .arg(m_rng.range(30, 55))
                                            .arg(m_rng.range(100, 999))
                                            .arg(m_rng.range(10, 99))
                                            .arg(m_rng.range(10, 99)))
                             : QVariant();
    // section takes the first word of a locality, so Atatürk Caddesi yields Atatürk.
    const QString address = QStringLiteral("%1 Mah. %2 No:%3 %4/%5")
                                .arg(m_rng.pick(localities()).section(QLatin1Char(' '), 0, 0))
                                .arg(m_rng.chance(0.5) ? QStringLiteral("Cami Sk.") : QStringLiteral("Okul Sk."))
                                .arg(m_rng.range(1, 120))
                                .arg(m_district, QStringLiteral("KONYA"));
    // Values follow the INSERT's column order. The birth date is stored as typed text, while the
    // death date is stored as ISO or null.
    exec(m_person, {tc, p.ad, p.soyad, p.babaad, p.male ? QStringLiteral("ERKEK") : QStringLiteral("KADIN"),
                    QStringLiteral("TC"), m_village, QString::number(m_rng.range(1, 40)),
                    QString::number(m_rng.range(1, 300)), typed(birth), tel, address,
                    death.isValid() ? QVariant(iso(death)) : QVariant()});
    // Read straight after the insert, before any other statement changes the last row id.
    p.id = m_c.lastInsertRowId();
    p.dead = death.isValid();
    p.death = death.isValid() ? iso(death) : QString();
    ++m_sum.persons;
    return p.id;
}

void Generator::createPersons(int count)
{
    // Families share surnames: a village has fewer surnames than households.
    std::vector<QString> villageSurnames;
    // Uses only the first surnameCount surnames, at least 8: 300 people give 300 / 12 = 25
    // surnames, and 10 people give 8.
    const int surnameCount = std::max(8, std::min(static_cast<int>(surnames().size()), count / 12));
    for (int i = 0; i < surnameCount; ++i)
        villageSurnames.push_back(surnames()[static_cast<std::size_t>(i)]);
    for (int i = 0; i < count; ++i) {
        Person p = makePerson(m_rng.chance(0.52), m_rng.pick(villageSurnames));
        // About 12% die. The dead are born 1900–1950 and die 1970–2023; the living are born
        // 1935–2004.
        const bool dead = m_rng.chance(0.12);
        const int birthYear = dead ? m_rng.range(1900, 1950) : m_rng.range(1935, 2004);
        const QDate death = dead ? QDate(m_rng.range(1970, 2023), m_rng.range(1, 12), m_rng.range(1, 28)) : QDate();
        insertPerson(p, birthYear, death);
        if (dead) {
            m_dead.push_back(p);
        } else {
            // The index is taken before push_back, so it is the new person's position in m_living.
            m_livingBySurname[p.soyad].push_back(static_cast<int>(m_living.size()));
            m_living.push_back(p);
        }
    }
}

void Generator::createOfficials()
{
    // Officials are ordinary KISI rows born 1965–1995 that never join m_living, so they are never
    // drawn as owners.
    auto official = [&](bool male) {
        Person p = makePerson(male, m_rng.pick(surnames()));
        return insertPerson(p, m_rng.range(1965, 1995), QDate());
    };
    m_tech1 = official(true);
    m_tech2 = official(m_rng.chance(0.5));
    m_headman = official(true);
    for (qint64& e : m_expert)
        e = official(true);
    // These ids are written on every parcel by insertParcel, so createOfficials must run before
    // the first parcel.
    m_c.execute(QStringLiteral("INSERT INTO KAD_TEK (KISI_ID) VALUES (?), (?)"), {m_tech1, m_tech2});
    m_c.execute(QStringLiteral("INSERT INTO MUHTAR (KISI_ID) VALUES (?)"), {m_headman});
    m_c.execute(QStringLiteral("INSERT INTO BILIRKISI (KISI_ID) VALUES (?), (?), (?)"),
                {m_expert[0], m_expert[1], m_expert[2]});
    const qint64 director = official(true), control = official(true), engineer = official(false),
                 member = official(true), titleControl = official(false), surveyControl = official(true);
    // The UPDATE has no WHERE clause, so it sets these columns on every KAD_SBT row.
    m_c.execute(QStringLiteral("UPDATE KAD_SBT SET KAD_MUDURU = ?, KONTROL_MUH = ?, MUHENDIS = ?, KAD_UYESI = ?, "
                               "TASARRUF_KONT_MEM = ?, FEN_KONT_MEM = ?"),
                {director, control, engineer, member, titleControl, surveyControl});
    // Legal persons: the name column holds the whole name.
    const char* const legal[] = {"MALİYE HAZİNESİ", "T.C. ZİRAAT BANKASI A.Ş.", "TARIM KREDİ KOOPERATİFİ"};
    for (const char* name : legal) {
        // Legal persons get only AD; every other column, the identity number included, is null.
        exec(m_person, {QVariant(), QString::fromUtf8(name), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                        QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        ++m_sum.persons;
        // Relies on row ids being non-zero: the first legal person becomes the treasury and the
        // next two become creditors.
        if (!m_treasury)
            m_treasury = m_c.lastInsertRowId();
        else
            m_creditors.push_back(m_c.lastInsertRowId());
    }
}

const Person& Generator::livingOwner()
{
    // Skewed: some villagers own many parcels, most own a few.
    const double u = m_rng.unit();
    // u^1.6 crowds the draws toward the front: u = 0.5 gives about 0.33, so half of all draws land
    // in the first third of m_living. m_living must not be empty.
    const auto i = static_cast<std::size_t>(std::pow(u, 1.6) * static_cast<double>(m_living.size()));
    return m_living[std::min(i, m_living.size() - 1)];
}

const Person& Generator::deceased()
{
    // m_dead must not be empty; run adds one deceased person when createPersons made none.
    return m_rng.pick(m_dead);
}

std::vector<const Person*> Generator::heirsOf(const Person& decedent, int count)
{
    std::vector<const Person*> out;
    // A copy of the surname's index list; it is empty when no living person shares the surname.
    const auto family = m_livingBySurname.value(decedent.soyad);
    // The first count * 3 tries draw from the family and the rest from livingOwner. After count *
    // 6 tries it gives up, so fewer than count heirs can come back. Duplicates are skipped by
    // pointer.
    for (int tries = 0; static_cast<int>(out.size()) < count && tries < count * 6; ++tries) {
        const Person* p = (!family.empty() && tries < count * 3)
                              ? &m_living[static_cast<std::size_t>(family[static_cast<std::size_t>(
                                    m_rng.range(0, static_cast<int>(family.size()) - 1))])]
                              : &livingOwner();
        if (std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    }
    return out;
}

void Generator::insertOwner(qint64 parcel, const Person& p, int pay, int vistPay, const QVariant& group)
{
    exec(m_owner, {parcel, p.id, pay, vistPay, group});
    ++m_sum.owners;
}

qint64 Generator::addDecedent(qint64 parcel, const Person& d, const std::vector<const Person*>& heirs)
{
    // The OLU row's id becomes MURIS_ID for each heir row below.
    exec(m_olu, {parcel, d.id, d.death});
    const qint64 muris = m_c.lastInsertRowId();
    ++m_sum.records;
    bool spouse = false;
    for (const Person* h : heirs) {
        int kin;
        // At most one heir is recorded as spouse, and only a woman heir of a male decedent, with a
        // 40% chance each time. The rest are son or daughter by sex, with ids 1 and 2 when
        // KOD_YAKINLIK lacks those names.
        if (!spouse && !h->male && d.male && m_rng.chance(0.4)) {
            kin = m_kinship.value(QStringLiteral("Eşi"), 1);
            spouse = true;
        } else {
            kin = m_kinship.value(h->male ? QStringLiteral("Oğlu") : QStringLiteral("Kızı"), 2);
        }
        exec(m_heir, {muris, h->id, kin});
        ++m_sum.records;
    }
    return muris;
}

void Generator::insertParcel(int ada, int parselNo, const QString& pafta, int locality, int dayOffset)
{
    // Picks a nature by weight; building natures get small areas and other land a wide spread.
    const int natureIndex = m_rng.weighted(m_natureWeights);
    const auto& [natureId, natureName] = m_natures[static_cast<std::size_t>(natureIndex)];
    const bool building = natureName.contains(QLatin1String("Ev")) || natureName.contains(QLatin1String("Ahır")) ||
                          natureName.contains(QLatin1String("Samanlık")) || natureName == QLatin1String("Dükkan") ||
                          natureName == QLatin1String("Arsa");
    // Buildings get 150 to 1500 m². Land gets 800 × 60^u, from 800 to just under 48000 m²; for
    // example, u = 0.5 gives about 6196.8 m².
    double area = building ? 150.0 + m_rng.unit() * 1350.0 : 800.0 * std::pow(60.0, m_rng.unit());
    // Truncated to two decimals: 1234.5678 becomes 1234.56.
    area = std::floor(area * 100.0) / 100.0;

    // tespit is 1 to 4 (45% of the time the last). edinim is 1 to 8, and the 2% of parcels that go
    // to the treasury are forced to 8.
    const int tespit = 1 + m_rng.weighted({30, 15, 10, 45});
    int edinim = 1 + m_rng.weighted({50, 14, 5, 12, 8, 5, 3, 3});
    const bool treasury = m_rng.chance(0.02);
    if (treasury)
        edinim = 8;
    bool dry = true;
    // Only undocumented, non-treasury parcels draw dryness (75% dry); all others count as dry.
    if (tespit == db::rules::kTespitBelgesiz && !treasury)
        dry = m_rng.chance(0.75);
    // The parcel rule of every writer: area texts, and the undocumented areas of undocumented land
    // (the treasury's parcels have none).
    db::rules::ParcelValues values;
    // A treasury parcel's values carry no tespit, but its PARSEL row still stores the drawn one.
    if (!treasury)
        values.tespit = tespit;
    values.kuru = dry;
    values.yuzolcum = area;
    db::rules::deriveParcelValues(values, {});
    // Unset undocumented areas are stored as 0.
    const double sulu = values.belgesizSulu.value_or(0.0);
    const double kuru = values.belgesizKuru.value_or(0.0);
    const double toplam = values.belgesizToplam.value_or(0.0);
    // The dayOffset passed by run spreads minutes dates over 600 days from 1 March 2024.
    const QDate minutes = QDate(2024, 3, 1).addDays(dayOffset);
    const QVariant remark = m_rng.chance(0.05)
                                ? QVariant(QStringLiteral("Parselin doğu sınırındaki taş duvar komşu parselle ortaktır."))
                                : QVariant();
    // Values must stay in the INSERT's column order. Braced-list elements are evaluated left to
    // right, so the chance() draws here happen in the listed order. TAPULU is true only for tespit
    // 1; MUAF starts at 0, and run later sets MUAF, INCELENECEK and ORMAN_TUTANAGI to 1 on chosen
    // ids.
    exec(m_parcel, {ada, parselNo, pafta, area, values.ha, values.m, values.dm, natureId,
                    m_localities[static_cast<std::size_t>(locality)].first, tespit, edinim, sulu, kuru, toplam, dry, 1,
                    QVariant(), 0, m_rng.chance(0.7), tespit == 1, iso(minutes), m_tech1, m_tech2, m_headman,
                    m_expert[0], m_expert[1], m_expert[2], remark, m_rng.chance(0.01), m_rng.chance(0.004),
                    m_rng.chance(0.02), m_rng.chance(0.25)});
    const qint64 parcel = m_c.lastInsertRowId();
    ++m_sum.parcels;
    // The locality's name is written into each supporting record as MEVKI.
    const QString mevki = m_localities[static_cast<std::size_t>(locality)].second;

    // Owners and the records of their acquisition.
    struct Owner {
        const Person* person;
        int pay;
    };
    // The owners and their share ids drive the per-owner supporting records and the witness
    // statement below; treasury parcels leave this empty.
    std::vector<Owner> owners;
    // Draws with livingOwner until n different people are found; n is at most 4 here.
    auto distinctLiving = [&](int n) {
        std::vector<const Person*> out;
        while (static_cast<int>(out.size()) < n) {
            const Person* p = &livingOwner();
            if (std::find(out.begin(), out.end(), p) == out.end())
                out.push_back(p);
        }
        return out;
    };
    auto plainShares = [&]() -> std::vector<const char*> {
        // The weights sum to 100, and each case's shares add up to a whole, e.g. 1/2 + 1/4 + 1/4.
        switch (m_rng.weighted({30, 18, 6, 6, 12, 10, 10, 8})) {
        case 0: return {"TAM"};
        case 1: return {"1/2", "1/2"};
        case 2: return {"1/3", "2/3"};
        case 3: return {"1/4", "3/4"};
        case 4: return {"1/3", "1/3", "1/3"};
        case 5: return {"1/2", "1/4", "1/4"};
        case 6: return {"1/4", "1/4", "1/4", "1/4"};
        default: return {"1/2", "1/6", "1/6", "1/6"};
        }
    };
    const int tam = payId("TAM");
    const int joint = payId("V. İŞT.");

    // Treasury parcels get a single whole-share owner and no acquisition record. With owners left
    // empty, they also get no supporting records and no witness.
    if (treasury) {
        exec(m_owner, {parcel, m_treasury, tam, tam, QVariant()});
        ++m_sum.owners;
    } else if (edinim == 2) {
        // Determined in the name of a deceased owner; the heirs are recorded, the death declared.
        const Person& d = deceased();
        insertOwner(parcel, d, tam, tam, QVariant());
        owners.push_back({&d, tam});
        // The heirs are recorded against the deceased owner, who stays the only owner.
        addDecedent(parcel, d, heirsOf(d, m_rng.range(2, 5)));
        exec(m_hak, {parcel, QVariant(), QVariant(),
                     QStringLiteral("%1 %2 %3 %4 ölüdür.")
                         .arg(d.babaad, d.male ? QStringLiteral("Oğlu") : QStringLiteral("Kızı"), d.ad, d.soyad)});
        ++m_sum.records;
    } else if (edinim >= 5 && edinim <= 7) {
        const Person& d = deceased();
        const auto heirs = heirsOf(d, m_rng.range(2, 5));
        addDecedent(parcel, d, heirs);
        const QString decedentName = QStringLiteral("%1 %2").arg(d.ad, d.soyad);
        if (edinim == 5) {
            // Inheritance joint ownership: the heirs hold the group share together.
            const bool half = m_rng.chance(0.3) && heirs.size() >= 2;
            const int groupShare = half ? payId("1/2") : tam;
            for (const Person* h : heirs) {
                // PAY is the joint id, VIST_PAY is the group's share, and ISTGRUBU 1 ties the
                // heirs together.
                insertOwner(parcel, *h, joint, groupShare, 1);
                owners.push_back({h, joint});
            }
            if (half) {
                const Person* other = nullptr;
                do
                    other = &livingOwner();
                while (std::find_if(heirs.begin(), heirs.end(), [&](const Person* h) { return h == other; }) != heirs.end());
                insertOwner(parcel, *other, payId("1/2"), tam, QVariant());
                owners.push_back({other, payId("1/2")});
            }
            exec(m_istirak, {parcel, QStringLiteral("Muris %1'in mirasçıları veraset ilamına göre iştirak halinde "
                                                    "malik olmuşlardır.")
                                         .arg(decedentName)});
        } else if (edinim == 6) {
            static const char* const equal[] = {"TAM", "TAM", "1/2", "1/3", "1/4"};
            // Indexed by heir count capped at 4. Three heirs each get 1/3; five heirs give the
            // first four 1/4 each and the fifth nothing; one heir takes TAM.
            const auto n = std::min<std::size_t>(heirs.size(), 4);
            const int share = payId(equal[n]);
            for (std::size_t i = 0; i < n; ++i) {
                insertOwner(parcel, *heirs[i], share, tam, QVariant());
                owners.push_back({heirs[i], share});
            }
            exec(m_musterek, {parcel, QStringLiteral("Muris %1'den intikal eden taşınmaz mirasçılar arasında eşit "
                                                     "paylı olarak müşterek mülkiyete çevrilmiştir.")
                                          .arg(decedentName)});
        } else {
            // The first heir takes the whole parcel through the partition recorded in
            // INTIKAL_TAKSIM_BELGE.
            insertOwner(parcel, *heirs.front(), tam, tam, QVariant());
            owners.push_back({heirs.front(), tam});
            const QDate when(m_rng.range(1985, 2020), m_rng.range(1, 12), m_rng.range(1, 28));
            exec(m_taksim, {parcel, iso(when),
                            QStringLiteral("Muris %1'in mirasçıları arasında %2 tarihli harici taksim ile taşınmaz "
                                           "%3 %4'e düşmüştür.")
                                .arg(decedentName, typed(when), heirs.front()->ad, heirs.front()->soyad)});
        }
        // One record is counted for the inheritance document of whichever of the three branches
        // ran.
        ++m_sum.records;
    } else {
        // Plain ownership covers edinim 1, 3, 4 and non-treasury 8; only 3 (HIBE row) and 4 (SATIS
        // row) add a transfer record.
        const auto shares = plainShares();
        const auto people = distinctLiving(static_cast<int>(shares.size()));
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const int share = payId(shares[i]);
            insertOwner(parcel, *people[i], share, tam, QVariant());
            owners.push_back({people[i], share});
        }
        const Person& first = *people.front();
        // other is the giver or seller and first is the receiver. When the skewed draw hits first,
        // another index is taken from range(0, 1000).
        const Person* other = &livingOwner();
        if (other == &first)
            other = &m_living[(static_cast<std::size_t>(m_rng.range(0, 1000)) + 1) % m_living.size()];
        const QDate when(m_rng.range(1970, 2022), m_rng.range(1, 12), m_rng.range(1, 28));
        if (edinim == 3) {
            exec(m_hibe, {parcel, other->id, first.id, iso(when)});
            ++m_sum.records;
        } else if (edinim == 4) {
            // Sales mostly fall in the years before the minutes, so the five-year sale list has rows.
            exec(m_satis, {parcel, other->id, first.id, iso(minutes.addDays(-(when.toJulianDay() % 3650))),
                           QStringLiteral("%1 TL").arg(grouped(static_cast<qint64>(m_rng.range(2, 400)) * 500))});
            ++m_sum.records;
        }
    }

    // The records the determination rests on, one per owner.
    for (const Owner& o : owners) {
        // tespit picks the table: 1 TAPULU, 2 VERGILI, 3 EMLAK_BEYANI, and 4 BELGESIZ with the
        // owner's share id.
        switch (tespit) {
        case 1:
            exec(m_tapulu, {parcel, o.person->id, mevki,
                            QStringLiteral("%1/%2").arg(m_rng.range(1, 12)).arg(m_rng.range(1930, 1990)),
                            QString::number(m_rng.range(1, 60)), QString::number(m_rng.range(1, 12)),
                            QString::number(m_rng.range(1, 200)), QString::number(m_rng.range(1, 6)),
                            QString::number(m_rng.range(1, 150)), QStringLiteral("%1 dönüm").arg(m_rng.range(1, 40))});
            break;
        case 2:
            exec(m_vergili, {parcel, o.person->id, mevki, m_rng.range(1955, 1985), area,
                             QString::number(m_rng.range(1, 900))});
            break;
        case 3:
            exec(m_emlak, {parcel, o.person->id, mevki, m_rng.range(1, 20), m_rng.range(1, 200), m_rng.range(1, 40),
                           m_rng.range(1972, 1998), area});
            break;
        default:
            exec(m_belgesiz, {parcel, o.person->id, o.pay});
            break;
        }
        ++m_sum.records;
    }

    // Documents, rights, pledges, objections, disputes, witnesses and buildings.
    if (m_rng.chance(0.35)) {
        const int n = m_rng.range(1, 2);
        for (int i = 0; i < n; ++i) {
            // The first document of a documented parcel (tespit 1–3) takes KOD_BELGE's kind at
            // index tespit − 1, clamped to the list; the others are random, so KOD_BELGE must not
            // be empty.
            const QString kind = tespit <= 3 && i == 0
                                     ? m_documentKinds[static_cast<std::size_t>(std::min<int>(
                                           tespit - 1, static_cast<int>(m_documentKinds.size()) - 1))]
                                     : m_rng.pick(m_documentKinds);
            exec(m_ek, {parcel, kind, typed(QDate(m_rng.range(1950, 2024), m_rng.range(1, 12), m_rng.range(1, 28))),
                        QString::number(m_rng.range(1, 5000)), m_rng.range(1, 3)});
            ++m_sum.records;
        }
    }
    // About 5% of parcels get one HAKLAR row: a right of way toward the next parcel number, a
    // lease annotation or a declaration.
    if (m_rng.chance(0.05)) {
        switch (m_rng.range(0, 2)) {
        case 0:
            exec(m_hak, {parcel, QStringLiteral("%1 ada %2 parsel lehine 3 metre genişliğinde geçit hakkı vardır.")
                                     .arg(ada)
                                     .arg(parselNo + 1),
                         QVariant(), QVariant()});
            break;
        case 1:
            exec(m_hak, {parcel, QVariant(),
                         QStringLiteral("%1 %2 lehine 10 yıl süreli kira şerhi vardır.").arg(livingOwner().ad, livingOwner().soyad),
                         QVariant()});
            break;
        default:
            exec(m_hak, {parcel, QVariant(), QVariant(),
                         QStringLiteral("Parsel üzerindeki ahır %1 %2'e aittir.").arg(livingOwner().ad, livingOwner().soyad)});
            break;
        }
        ++m_sum.records;
    }
    // Pledges need a creditor; the debt runs from 25,000 to 500,000 in steps of 2,500.
    if (m_rng.chance(0.02) && !m_creditors.empty()) {
        exec(m_rehin, {parcel, QStringLiteral("A"), m_rng.pick(m_creditors), m_rng.range(10, 200) * 2500.0,
                       static_cast<double>(m_rng.range(9, 36)), 1, QStringLiteral("%1 yıl").arg(m_rng.range(1, 10)),
                       QStringLiteral("Tarımsal kredi karşılığı birinci derece ipotek."),
                       iso(QDate(m_rng.range(1995, 2023), m_rng.range(1, 12), m_rng.range(1, 28))),
                       m_rng.range(100, 9999), QStringLiteral("%1 Tapu Müdürlüğü").arg(m_district)});
        ++m_sum.records;
    }
    // Objections are dated 30 to 120 days after the minutes and name a living person as objector.
    if (m_rng.chance(0.03)) {
        static const char* const kinds[] = {"Mülkiyet", "Sınır", "Yüzölçüm", "Nitelik"};
        const QString kind = QString::fromUtf8(kinds[m_rng.range(0, 3)]);
        exec(m_itiraz, {parcel, livingOwner().id, kind,
                        QStringLiteral("Askı ilanına %1 yönünden itiraz edilmiş, itiraz dilekçesi dosyasındadır.")
                            .arg(kind.toLower()),
                        iso(minutes.addDays(m_rng.range(30, 120)))});
        ++m_sum.records;
    }
    if (m_rng.chance(0.01)) {
        // File numbers look like 2021/45; KAD_ONCESI is null half of the time.
        exec(m_dava, {parcel, QStringLiteral("%1/%2").arg(m_rng.range(2019, 2025)).arg(m_rng.range(1, 900)),
                      m_rng.chance(0.5) ? QVariant(QStringLiteral("%1 Asliye Hukuk Mahkemesi").arg(m_district)) : QVariant(),
                      QStringLiteral("%1 Kadastro Mahkemesi").arg(m_district), m_rng.chance(0.3), m_rng.chance(0.8)});
        ++m_sum.records;
    }
    // The witness names the first owner, so parcels without owners are skipped.
    if (m_rng.chance(0.08) && !owners.empty()) {
        exec(m_tanik, {parcel, QStringLiteral("Taşınmazı 20 yılı aşkın süredir %1 %2'in çekişmesiz ve aralıksız "
                                              "kullandığını beyan etti.")
                                   .arg(owners.front().person->ad, owners.front().person->soyad)});
        ++m_sum.records;
    }
    // Only building natures other than Arsa can get a BINA row, and then 60% of the time.
    if (building && !natureName.startsWith(QLatin1String("Arsa")) && m_rng.chance(0.6)) {
        exec(m_bina, {parcel, m_rng.range(1, 10), static_cast<double>(m_rng.range(40, 260)), m_rng.range(1, 80)});
        ++m_sum.records;
    }
}

// A few findings for the consistency checks, so each has something to show: in every twelfth block
// parcel 5 was keyed as 4 (a parcel entered twice and a gap in the numbering), and in every twelfth
// block from the ninth one undocumented parcel's dry amount falls 100 m² short of its area (its total
// stays dry + 2.5 × irrigated). Rows are only changed, never added, so the counts stay as asked.
void Generator::seedCheckFindings(int lastBlock)
{
    Statement twice(m_c, QStringLiteral("UPDATE PARSEL SET PARSEL = 4 WHERE ADA = ? AND PARSEL = 5"));
    // Changes at most one row per block, because the subquery picks the lowest id; a block without
    // a matching undocumented parcel gives a null id and changes nothing.
    Statement shortDry(m_c, QStringLiteral(
        "UPDATE PARSEL SET BELGESIZ_KURU = BELGESIZ_KURU - 100, BELGESIZ_TOPLAM = BELGESIZ_TOPLAM - 100"
        " WHERE ID = (SELECT MIN(ID) FROM PARSEL WHERE ADA = ? AND TESPIT = 4 AND BELGESIZ_KURU > 100)"));
    // Blocks 105, 117, 129 … get the duplicate parcel number, and blocks 109, 121 … get the short
    // dry amount.
    for (int ada = 101; ada <= lastBlock; ++ada) {
        if ((ada - 101) % 12 == 4)
            exec(twice, {ada});
        if ((ada - 101) % 12 == 8)
            exec(shortDry, {ada});
    }
}

SampleSummary Generator::run()
{
    // Negative counts become 0, which still builds officials, localities and at least 10 people,
    // but no blocks.
    const int n = std::max(0, m_opt.parcels);
    ProgressScope scope(m_progress, QStringLiteral("Örnek çalışma alanı oluşturuluyor"), n);
    // Everything from here up to commit() runs in tx; a thrown DbError leaves before the commit.
    Transaction tx(m_c);
    readCodes();

    // Every locality is tied to MAH_KOY_ID 1; their ids are kept with their names for
    // insertParcel.
    Statement locality(m_c, QStringLiteral("INSERT INTO SOKAK_MEVKI (ADI, MAH_KOY_ID) VALUES (?, 1)"));
    for (const QString& name : localities()) {
        exec(locality, {name});
        m_localities.emplace_back(static_cast<int>(m_c.lastInsertRowId()), name);
    }

    createOfficials();
    // About 1.5 people per parcel: 100 parcels give 141, and small counts give at least 10.
    createPersons(std::max(10, (n * 3) / 2 - 9));
    // deceased() needs at least one dead person, so one is added when the draws made none.
    if (m_dead.empty()) {
        Person p = makePerson(true, m_rng.pick(surnames()));
        insertPerson(p, 1920, QDate(1990, 5, 5));
        m_dead.push_back(p);
    }

    static const char* const sheetLetters[] = {"a", "b", "c", "d"};
    // Blocks are numbered from 101, the number seedCheckFindings starts from.
    int ada = 100;
    int done = 0;
    const int days = 600;
    while (done < n) {
        ++ada;
        ++m_sum.blocks;
        // Blocks hold 15 to 70 parcels, except that the last one is cut to what remains.
        const int inBlock = std::min(n - done, m_rng.range(15, 70));
        // Sheet names look like M27-b-07-d, with the middle number padded to two digits.
        const QString pafta = QStringLiteral("M27-%1-%2-%3")
                                  .arg(QString::fromLatin1(sheetLetters[m_rng.range(0, 3)]))
                                  .arg(m_rng.range(1, 25), 2, 10, QLatin1Char('0'))
                                  .arg(QString::fromLatin1(sheetLetters[m_rng.range(0, 3)]));
        const int mainLocality = m_rng.range(0, static_cast<int>(m_localities.size()) - 1);
        for (int k = 1; k <= inBlock; ++k) {
            // 80% of a block's parcels share its main locality.
            const int loc = m_rng.chance(0.8) ? mainLocality : m_rng.range(0, static_cast<int>(m_localities.size()) - 1);
            // The product is taken in 64 bits so done × 600 cannot overflow int; n = 1000 and done
            // = 500 give day 300.
            insertParcel(ada, k, pafta, loc, static_cast<int>(static_cast<qint64>(done) * days / std::max(1, n)));
            ++done;
            // Progress moves only every 500 parcels; run sets the final value after the commit.
            if (done % 500 == 0)
                m_progress.setValue(done);
        }
    }
    // ada now holds the last block number.
    seedCheckFindings(ada);
    // Parcels for the posting: a third posted with their owners (every parcel of a joint ownership
    // among them), a few exempt, a few drawn up as forest minutes (grouped ones too). Set by id so
    // that the random rows above stay as they were.
    m_c.execute(QStringLiteral("UPDATE PARSEL SET INCELENECEK = 1 WHERE ID % 3 = 0 OR "
                               "ID IN (SELECT PARSEL_ID FROM MALIK WHERE PAY = 2)"));
    // Ids 11, 51, 91 … become exempt. Forest minutes go to ids 4, 34, 64 … and to grouped parcels
    // whose id % 4 = 1.
    m_c.execute(QStringLiteral("UPDATE PARSEL SET MUAF = 1 WHERE ID % 40 = 11"));
    m_c.execute(QStringLiteral("UPDATE PARSEL SET ORMAN_TUTANAGI = 1 WHERE ID % 30 = 4 OR "
                               "(ID % 4 = 1 AND ID IN (SELECT PARSEL_ID FROM MALIK WHERE PAY = 2))"));
    tx.commit();
    // Sets the bar to the full count, which the every-500 updates may not have reached.
    m_progress.setValue(n);
    return m_sum;
}

} // namespace

// Each call builds a fresh Generator, so nothing carries over between calls except the database
// rows.
SampleSummary generateSample(Connection& connection, const SampleOptions& options, Progress& progress)
{
    Generator g(connection, options, progress);
    return g.run();
}

} // namespace orv::sample
