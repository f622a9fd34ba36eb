/*
 * Writes register page rows and owner lines into the large or the small page tables, and rebuilds
 * the rights and pledges side tables from HAKLAR and REHINLER. PageWriter and OwnerLineWriter each
 * prepare one INSERT when built, then bind, run and reset it for every row; insertPages and
 * insertOwnerLines only loop over vectors with them. pageColumns, readPage and PageWriter share
 * one column order, so they must change together. The side tables are dropped and created again
 * from the declared schema, with some column types replaced by finalShape, before any filling.
 */
#include "register/RegisterTables.h"

#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"

namespace orv::reg {
namespace {

// Gives 64-bit ids as integer QVariants so bindAll gets them next to the plain field values.
QVariant key(qint64 v)
{
    return QVariant(v);
}

// MALIK_K keeps the group's first and last line as numbers.
QVariant asNumber(const QVariant& v)
{
    // A null stays null. Otherwise the text is trimmed and parsed as a whole, so " 12 " gives 12,
    // while text like "12a" gives an empty QVariant rather than a failure.
    if (v.isNull())
        return {};
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The declared side table with the types its rows are printed from.
db::TableDef finalShape(const QString& name, const std::initializer_list<std::pair<const char*, const char*>>& types)
{
    // The name must be declared in the schema. Q_ASSERT checks this only in debug builds.
    const db::TableDef* declared = db::schema::table(name);
    Q_ASSERT(declared);
    db::TableDef t = *declared;
    // A declared column takes a listed type when the names match without regard to case. Columns
    // that are not listed keep their declared type, and listed names with no column are ignored.
    for (db::ColumnDef& c : t.columns)
        for (const auto& [column, type] : types)
            if (c.name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0) {
                c.declType = QString::fromLatin1(type);
                c.typeChangedInStep = 0;
            }
    return t;
}

void recreate(db::Connection& conn, const db::TableDef& t)
{
    // The table is dropped under the name stored by the connection, which drops its indexes with
    // it. Each declared index is then created again on the new table.
    if (const auto stored = conn.findTable(t.name))
        conn.execute(QStringLiteral("DROP TABLE %1").arg(db::schema::quoted(*stored)));
    conn.execute(t.createSql());
    for (const db::IndexDef& ix : t.indexes) {
        QStringList cols;
        for (const QString& c : ix.columns)
            cols << db::schema::quoted(c);
        conn.execute(
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                .arg(db::schema::quoted(ix.name), db::schema::quoted(t.name), cols.join(QStringLiteral(", "))));
    }
}

} // namespace

QString pageTable(RegisterKind kind)
{
    return kind == RegisterKind::Large ? QStringLiteral("KUTUK_B") : QStringLiteral("K_KUTUK");
}

QString lineTable(RegisterKind kind)
{
    return kind == RegisterKind::Large ? QStringLiteral("MALIK_B") : QStringLiteral("MALIK_K");
}

QString pageColumns()
{
    // These 22 names match the 22 placeholders of PageWriter's insert and the order readPage reads
    // in.
    return QStringLiteral("ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, MEVKII, NITELIK, NEVI, "
                          "M_SAYFA, MABAAT, K_PARSEL_ID, KOY, MAH, EDN_TRH, EDINIM, SOKAK");
}

RegisterPage readPage(db::Statement& st)
{
    RegisterPage p;
    // Columns 0 and 1 are the ids. The fourteen fields CILT…MABAAT come from columns 2–15,
    // K_PARSEL_ID is read as int64 from 16, and KOY…SOKAK come from 17–21.
    p.id = st.int64(0);
    p.parcelKey = st.int64(1);
    QVariant* fields[] = {&p.cilt, &p.sayfa, &p.ada, &p.parsel, &p.pafta, &p.yuzolcum, &p.ha, &p.m, &p.dm, &p.mevkii,
                          &p.nitelik, &p.nevi, &p.mSayfa, &p.mabaat};
    int column = 2;
    for (QVariant* f : fields)
        *f = st.value(column++);
    p.linkKey = st.int64(column++);
    for (QVariant* f : {&p.koy, &p.mah, &p.ednTrh, &p.edinim, &p.sokak})
        *f = st.value(column++);
    return p;
}

PageWriter::PageWriter(db::Connection& conn, RegisterKind kind)
    : m_insert(std::make_unique<db::Statement>(
          conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                    .arg(pageTable(kind), pageColumns())))
{
}

PageWriter::~PageWriter() = default;

void PageWriter::write(const RegisterPage& p)
{
    m_insert->bindAll({key(p.id), key(p.parcelKey), p.cilt,   p.sayfa,  p.ada,          p.parsel,
                       p.pafta,   p.yuzolcum,       p.ha,     p.m,      p.dm,           p.mevkii,
                       p.nitelik, p.nevi,           p.mSayfa, p.mabaat, key(p.linkKey), p.koy,
                       p.mah,     p.ednTrh,         p.edinim, p.sokak});
    m_insert->exec();
    // The reset lets the same prepared statement be bound again for the next row.
    m_insert->reset();
}

OwnerLineWriter::OwnerLineWriter(db::Connection& conn, RegisterKind kind)
    : m_kind(kind),
      m_insert(std::make_unique<db::Statement>(
          conn,
          kind == RegisterKind::Large
              ? QStringLiteral("INSERT INTO MALIK_B (KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK, NUF_KAY_YER, "
                               "DOGUM_TRH, UYRUK, CINSIYET, HANEKUTUK, ISTGRUBU, ISTPAY, ISTILK, ISTSON) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
              : QStringLiteral("INSERT INTO MALIK_K (KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK, ISTGRUBU, "
                               "ISTPAY, ISTILK, ISTSON) VALUES (?,?,?,?,?,?,?,?,?,?,?)")))
{
}

OwnerLineWriter::~OwnerLineWriter() = default;

void OwnerLineWriter::write(const OwnerLine& l)
{
    // The large table takes 16 values. MALIK_K has no columns from NUF_KAY_YER to HANEKUTUK, so it
    // takes 11, with ISTILK and ISTSON turned into numbers.
    if (m_kind == RegisterKind::Large)
        m_insert->bindAll({key(l.pageKey), l.ad, l.soyad, l.babaad, l.yakinlik, l.pay, l.malik, l.nufKayYer, l.dogumTrh,
                           l.uyruk, l.cinsiyet, l.haneKutuk, l.istGrubu, l.istPay, l.istIlk, l.istSon});
    else
        m_insert->bindAll({key(l.pageKey), l.ad, l.soyad, l.babaad, l.yakinlik, l.pay, l.malik, l.istGrubu, l.istPay,
                           asNumber(l.istIlk), asNumber(l.istSon)});
    m_insert->exec();
    m_insert->reset();
}

void insertPages(db::Connection& conn, RegisterKind kind, const std::vector<RegisterPage>& pages, Progress* progress)
{
    PageWriter writer(conn, kind);
    for (const RegisterPage& p : pages) {
        // Cancellation is checked before each row and the step is counted after it. Rows already
        // written stay for the caller to roll back.
        if (progress && progress->cancelled())
            return;
        writer.write(p);
        if (progress)
            progress->step();
    }
}

void insertOwnerLines(db::Connection& conn, RegisterKind kind, const std::vector<OwnerLine>& lines)
{
    OwnerLineWriter writer(conn, kind);
    for (const OwnerLine& l : lines)
        writer.write(l);
}

void recreateEmptyRightsAndPledges(db::Connection& conn, PledgeAmounts amounts)
{
    // Texts keeps every rights text and the pledge amounts, rank and record number as text.
    // Numbers makes only BEYANLAR a memo and the pledgee, record number and date text, while the
    // other columns keep their declared types.
    if (amounts == PledgeAmounts::Texts) {
        recreate(conn, finalShape(QStringLiteral("KUTUK_HAKLAR"),
                                  {{"BEYANLAR", "LONGTEXT"}, {"SERH", "LONGTEXT"}, {"HAKLAR", "LONGTEXT"}}));
        recreate(conn, finalShape(QStringLiteral("KUTUK_REHINLER"),
                                  {{"KISI_ID", "VARCHAR(250)"},
                                   {"BORC", "VARCHAR(250)"},
                                   {"FAIZ", "VARCHAR(250)"},
                                   {"DERECE", "VARCHAR(250)"},
                                   {"KAYIT_NO", "VARCHAR(250)"},
                                   {"KAYIT_TRH", "VARCHAR(20)"}}));
        return;
    }
    recreate(conn, finalShape(QStringLiteral("KUTUK_HAKLAR"), {{"BEYANLAR", "LONGTEXT"}}));
    recreate(conn,
             finalShape(QStringLiteral("KUTUK_REHINLER"),
                        {{"KISI_ID", "VARCHAR(250)"}, {"KAYIT_NO", "VARCHAR(20)"}, {"KAYIT_TRH", "VARCHAR(20)"}}));
}

void rebuildRightsAndPledges(db::Connection& conn)
{
    // The Numbers shape is used. Rights rows are copied unchanged, leaving out every parcel that
    // has at least one DAVA row.
    recreateEmptyRightsAndPledges(conn);
    // When no KISI row matches, the pledgee keeps its id as text. A missing first name or surname
    // becomes an empty string, so only the space remains between the parts. The dates are
    // formatted day/month/year by strftime.
    conn.execute(
        QStringLiteral("INSERT INTO KUTUK_HAKLAR (ID, PARSEL_ID, HAKLAR, SERH, BEYANLAR) "
                       "SELECT H.ID, H.PARSEL_ID, H.HAKLAR, H.SERH, H.BEYANLAR FROM HAKLAR H "
                       "WHERE NOT EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = H.PARSEL_ID) ORDER BY H.ID"));
    // The pledgee becomes "AD SOYAD" where the id names a person; record dates are written the
    // way the program shows dates (the legacy empty date stays empty).
    conn.execute(QStringLiteral(
        "INSERT INTO KUTUK_REHINLER (ID, PARSEL_ID, HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, "
        "KAYIT_NO, DUSUNCELER) "
        "SELECT R.ID, R.PARSEL_ID, R.HARF, R.REHIN_MAH, "
        "CASE WHEN K.KISI_ID IS NULL THEN CAST(R.KISI_ID AS TEXT) "
        "ELSE COALESCE(K.AD, '') || ' ' || COALESCE(K.SOYAD, '') END, "
        "R.BORC, R.FAIZ, R.DERECE, R.MUDDET, "
        "CASE WHEN date(R.KAYIT_TRH) IS NULL OR date(R.KAYIT_TRH) = '1899-12-30' THEN NULL "
        "ELSE strftime('%d/%m/%Y', R.KAYIT_TRH) END, "
        "CAST(R.KAYIT_NO AS TEXT), R.DUSUNCELER "
        "FROM REHINLER R LEFT JOIN KISI K ON K.KISI_ID = R.KISI_ID "
        "WHERE NOT EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = R.PARSEL_ID) ORDER BY R.ID"));
}

} // namespace orv::reg
