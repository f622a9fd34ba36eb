/*
 * Builds one shared set of named datasets over a single connection and wires them together. The
 * constructor creates a Dataset for each kTables entry and then for each query from
 * dataModuleQueries(). It then links details to masters and adds lookup and calculated fields, all
 * found by name through ds(). m_owned owns every dataset, and m_order keeps the same pointers in
 * creation order. openAll, saveAll and cancelAll walk that order forwards, while closeAll walks it
 * backwards. Construction needs no open file; connectTo opens one, openAll readies the datasets,
 * and disconnect or the destructor closes them in reverse.
 */
#include "db/DataModule.h"

#include "db/DataModuleQueries.h"
#include "db/DbError.h"

#include <memory>

namespace orv::db {

namespace {


// One table-backed dataset: its dataset name, the table or view it reads, and whether it refuses
// edits. Several names may share one table, as Tutanak and TutanakPrt both read PARSEL_TUTANAK.
struct TableDef {
    const char* name;
    const char* table;
    bool readOnly;
};

// In creation order.
const TableDef kTables[] = {
    {"Parsel", "PARSEL", false},
    {"Tapulu", "TAPULU", false},
    {"Vergili", "VERGILI", false},
    {"Emlak_Beyani", "EMLAK_BEYANI", false},
    {"Belgesiz", "BELGESIZ", false},
    {"Malik", "MALIK", false},
    {"Olu", "OLU", false},
    {"Satis", "SATIS", false},
    {"Hibe", "HIBE", false},
    {"Mirascilar", "MIRASCILAR", false},
    {"Intikal_Istirak", "INTIKAL_ISTIRAK_BELGE", false},
    {"Intikal_Musterek", "INTIKAL_MUSTEREK_BELGE", false},
    {"Intikal_Taksim", "INTIKAL_TAKSIM_BELGE", false},
    {"Ek_Belgeler", "EK_BELGELER", false},
    {"Haklar", "HAKLAR", false},
    {"Rehinler", "REHINLER", false},
    {"Itiraz", "ITIRAZ", false},
    {"Dava", "DAVA", false},
    {"Taniklar", "TANIKLAR", false},
    {"Tutanak", "PARSEL_TUTANAK", false},
    {"TutanakPrt", "PARSEL_TUTANAK", false},
    {"KOMTUT", "KOMISYON_T", false},
    {"BINA", "BINA", false},
    {"Kisi", "KISI", false},
    {"Kad_sbt", "KAD_SBT", false},
    {"Yerlesim", "YERLESIM", false},
    {"Harc", "HARC", false},
    {"Muhtar", "MUHTAR", false},
    {"Bilirkisi", "BILIRKISI", false},
    {"Kad_Tek", "KAD_TEK", false},
    {"Kod_YAKINLIK", "KOD_YAKINLIK", false},
    {"Kod_Birimdeger", "KOD_BIRIMDEGER", false},
    {"Sokak_Mevki", "SOKAK_MEVKI", false},
    {"Kod_Edinim", "KOD_EDINIM", false},
    {"Kod_Tespit", "KOD_TESPIT", false},
    {"Kod_Nitelik", "KOD_NITELIK", false},
    {"Kod_Pay", "KOD_PAY", false},
    {"Kod_Belge", "KOD_BELGE", false},
    {"TblKontrol", "KOD_BELGE", false},
    {"KOD_CINSIYET", "KOD_CINSIYET", false},
    {"Table_Struct", "TABLE_STRUCT", false},
    {"ASINMA", "ASINMA_PAYI", false},
    {"BAYINDIR", "BIRIM_FIYAT", false},
    {"Tapu_Uyg", "TAPU_GELEN", false},
    {"TAPU_HAKLAR", "TAPU_HAKLAR", false},
    {"TAPU_REHINLER", "TAPU_REHINLER", false},
    {"Sumpay", "SumPay", true},
    {"Liste_Malik", "LISTE_MALIK", true},
    {"Liste_parsel", "Liste_parsel", true},
    {"Liste_Belgesiz", "LISTE_BELGESIZ", false},
    {"Liste_Hisse", "LISTE_HISSE", true},
    {"Liste_Hazine", "LISTE_HAZINE", true},
    {"Liste_Pafta", "Liste_Pafta", true},
    {"KOMISYON", "KOMISYON", true},
    {"RPBORDRO", "RPBORDRO1", true},
    {"KADTEK", "KTKISI", true},
    {"RPMALIKLISTE", "MALIKLISTE", true},
    {"Parsel_Geo", "PARSEL_GEO", false},
    {"SHB", "SHB", false},
    {"TESCIL", "TESCIL", false},
    {"TESCIL_SORGU", "TESCIL_SORGU", false},
    {"ASKI", "ASKI", false},
    {"TESLIM", "TESLIM", false},
    {"KUTUK_B", "KUTUK_B", false},
    {"K_KUTUK", "K_KUTUK", false},
    {"MALIK_B", "MALIK_B", false},
    {"MALIK_K", "MALIK_K", false},
    {"K_HAKLAR", "HAKLAR", false},
    {"K_REHINLER", "REHINLER", false},
    {"K_BEYANLAR", "HAKLAR", false},
};

// Data sources whose names do not follow "Ds" + dataset name.
const std::pair<const char*, const char*> kDataSourceNames[] = {
    {"KisiSec", "DsKisiSec"},        {"KisiSecPrm", "DsKisisecPrm"}, {"Kod_Nitelik", "DsNitelik"},
    {"Kod_YAKINLIK", "DsYAKINLIK"}, {"Ek_Belgeler", "Ds_EkBelgeler"}, {"KADTEK", "DSKADTEK"},
    {"Qrexec", "DsExec"},            {"Qrliste_malik", "DsListeMalik"}, {"Qrmaho", "DsMaho"},
    {"RPTAPUTEK", "DsRpTapuTek"},    {"quTutanak", "dsqututanak"},
};

} // namespace

// The order of the three calls matters. Links and lookups resolve names through ds(), which throws
// DbError for an unknown name. Every table and every query must therefore exist before
// createLinksAndFields runs.
TFrmDm::TFrmDm(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FrmDm"));
    createTables();
    createQueries();
    createLinksAndFields();
}

TFrmDm::~TFrmDm()
{
    // Details refer to their masters and lookups: close before any dataset goes.
    closeAll();
}

// The Dataset lives on the heap inside a unique_ptr. The raw pointer kept in m_order therefore
// stays valid when either vector grows. Duplicate names are not rejected; dataset() returns
// whichever was added first.
Dataset* TFrmDm::addTable(const QString& name, const QString& table, bool readOnly)
{
    auto ds = std::make_unique<Dataset>(m_conn, name);
    ds->setTableName(table);
    ds->setReadOnly(readOnly);
    m_order.push_back(ds.get());
    m_owned.push_back(std::move(ds));
    return m_order.back();
}

// Same ownership as addTable, but the dataset runs the given SQL and keeps its default read-only
// setting.
Dataset* TFrmDm::addQuery(const QString& name, const QString& sql)
{
    auto ds = std::make_unique<Dataset>(m_conn, name);
    ds->setSql(sql);
    m_order.push_back(ds.get());
    m_owned.push_back(std::move(ds));
    return m_order.back();
}

// Walks kTables in order, so m_order starts with the tables in the array's creation order, before
// any query.
void TFrmDm::createTables()
{
    for (const auto& t : kTables)
        addTable(QString::fromUtf8(t.name), QString::fromUtf8(t.table), t.readOnly);
    ds(QStringLiteral("Liste_Hisse")).setIndexFieldNames(QStringLiteral("KISI_ID"));
    // The parcels of a whole area open as their keys and order; a parcel is read when shown.
    ds(QStringLiteral("Parsel")).setRowsReadWhenUsed(true);
    // The share total of the current parcel: the SumPay view's sum for that parcel alone. A filter
    // on the view would aggregate every owner row of the work area at each parcel move.
    ds(QStringLiteral("Sumpay")).setSql(sumPayOfParcelSql());
}

// A query's index fields are set only when the definition gives some; an empty list leaves the
// dataset's default.
void TFrmDm::createQueries()
{
    for (const auto& q : dataModuleQueries()) {
        Dataset* d = addQuery(q.name, q.sql);
        if (!q.indexFields.isEmpty())
            d->setIndexFieldNames(q.indexFields);
    }
}

// The detail's detailField follows the master's masterField. Both names go through ds(), so a
// missing name throws during construction.
void TFrmDm::link(const QString& detail, const QString& detailField, const QString& master, const QString& masterField)
{
    ds(detail).setMasterLink(&ds(master), detailField, masterField);
}

// Adds the calculated column field to dsName. It matches dsName's keyField against lookupKey in
// lookupDs and takes that row's result column. The lookup dataset is passed by pointer; it is
// owned by m_owned and lives as long as this module.
void TFrmDm::lookup(const QString& dsName, const QString& field, const QString& keyField, const QString& lookupDs,
                    const QString& lookupKey, const QString& result)
{
    ds(dsName).addLookupField(field, keyField, &ds(lookupDs), lookupKey, result);
}

void TFrmDm::createLinksAndFields()
{
    const QString P = QStringLiteral("Parsel");
    const QString ID = QStringLiteral("ID");
    const QString PID = QStringLiteral("PARSEL_ID");
    // Each of these details follows Parsel by PARSEL_ID = Parsel.ID. Sumpay is included, so its
    // per-parcel SQL from createTables tracks the current parcel.
    for (const char* d : {"Tapulu", "Vergili", "Emlak_Beyani", "Belgesiz", "Malik", "Olu", "Satis", "Hibe", "Intikal_Istirak",
                          "Intikal_Musterek", "Intikal_Taksim", "Ek_Belgeler", "Haklar", "Rehinler", "Itiraz", "Dava",
                          "Taniklar", "Tutanak", "KOMTUT", "BINA", "Sumpay"})
        link(QString::fromUtf8(d), PID, P, ID);
    link(QStringLiteral("Mirascilar"), QStringLiteral("MURIS_ID"), QStringLiteral("Olu"), ID);
    link(QStringLiteral("Sokak_Mevki"), QStringLiteral("MAH_KOY_ID"), QStringLiteral("Yerlesim"), ID);
    link(QStringLiteral("TAPU_HAKLAR"), QStringLiteral("TAPU_ID"), QStringLiteral("Tapu_Uyg"), ID);
    link(QStringLiteral("TAPU_REHINLER"), QStringLiteral("TAPU_ID"), QStringLiteral("Tapu_Uyg"), ID);
    link(QStringLiteral("Liste_parsel"), QStringLiteral("KISI_ID"), QStringLiteral("Liste_Malik"), QStringLiteral("KISI_ID"));
    link(QStringLiteral("Liste_Belgesiz"), QStringLiteral("KISI_ID"), QStringLiteral("Liste_Malik"), QStringLiteral("KISI_ID"));
    // QrTapu is not in kTables, so it must come from dataModuleQueries(); otherwise ds() throws
    // here.
    link(QStringLiteral("RPMALIKLISTE"), ID, QStringLiteral("QrTapu"), ID);
    // MALIK_B matches its KUTUK_ID against the master's PARSEL_ID column, not its ID.
    link(QStringLiteral("MALIK_B"), QStringLiteral("KUTUK_ID"), QStringLiteral("KUTUK_BB"), PID);
    link(QStringLiteral("MALIK_K"), QStringLiteral("KUTUK_ID"), QStringLiteral("K_KUTUKB"), PID);
    link(QStringLiteral("K_HAKLAR"), PID, QStringLiteral("KUTUK_B"), PID);
    // Unlike K_HAKLAR above, the rehin and beyan details match the master's K_PARSEL_ID column.
    link(QStringLiteral("K_REHINLER"), PID, QStringLiteral("KUTUK_B"), QStringLiteral("K_PARSEL_ID"));
    link(QStringLiteral("K_BEYANLAR"), PID, QStringLiteral("KUTUK_B"), QStringLiteral("K_PARSEL_ID"));

    // Parcel names and officials.
    lookup(P, QStringLiteral("NITELIKAD"), QStringLiteral("NITELIK"), QStringLiteral("Kod_Nitelik"), ID, QStringLiteral("ADI"));
    lookup(P, QStringLiteral("SOKAKAD"), QStringLiteral("SOKAK_MEVKI"), QStringLiteral("Sokak_Mevki"), ID, QStringLiteral("ADI"));
    lookup(P, QStringLiteral("TESPITAD"), QStringLiteral("TESPIT"), QStringLiteral("Kod_Tespit"), ID, QStringLiteral("ADI"));
    lookup(P, QStringLiteral("EDINIMAD"), QStringLiteral("EDINIM"), QStringLiteral("Kod_Edinim"), ID, QStringLiteral("ADI"));
    // Here the key and the result are the same column. BIRIM_M2 is matched against BIRIM_DEGER,
    // and that same BIRIM_DEGER value is returned.
    lookup(P, QStringLiteral("BIRIMDEGER"), QStringLiteral("BIRIM_M2"), QStringLiteral("Kod_Birimdeger"),
           QStringLiteral("BIRIM_DEGER"), QStringLiteral("BIRIM_DEGER"));
    lookup(P, QStringLiteral("MUHTARADI"), QStringLiteral("MUHTAR"), QStringLiteral("Muhtar"), QStringLiteral("KISI_ID"),
           QStringLiteral("MUHTAR"));
    lookup(P, QStringLiteral("KADTEK1"), QStringLiteral("KAD_TEK1"), QStringLiteral("Kad_Tek"), QStringLiteral("KISI_ID"),
           QStringLiteral("KAD_TEK"));
    lookup(P, QStringLiteral("KADTEK2"), QStringLiteral("KAD_TEK2"), QStringLiteral("Kad_Tek"), QStringLiteral("KISI_ID"),
           QStringLiteral("KAD_TEK"));
    // For i = 1 this adds BKISI_1 from key BKISI1, and likewise up to BKISI_3. All three read the
    // BKISI column of Bilirkisi.
    for (int i = 1; i <= 3; ++i)
        lookup(P, QStringLiteral("BKISI_%1").arg(i), QStringLiteral("BKISI%1").arg(i), QStringLiteral("Bilirkisi"),
               QStringLiteral("KISI_ID"), QStringLiteral("BKISI"));
    lookup(P, QStringLiteral("KULLANIC_ADI"), QStringLiteral("KULLANICI"), QStringLiteral("KisiSec"), QStringLiteral("KISI_ID"),
           QStringLiteral("KISI"));

    // Person names by KISI_ID (and the other person columns).
    const QString sec = QStringLiteral("KisiSec");
    const QString kid = QStringLiteral("KISI_ID");
    const QString kisi = QStringLiteral("KISI");
    const struct {
        const char* ds;
        const char* field;
        const char* key;
    } names[] = {
        {"Tapulu", "TAPUMALIK", "KISI_ID"},       {"Vergili", "VERGIMALIK", "KISI_ID"},
        {"Emlak_Beyani", "BEYANMALIK", "KISI_ID"}, {"Belgesiz", "BELGESIZMALIK", "KISI_ID"},
        {"Malik", "MALIKAD", "KISI_ID"},           {"Olu", "MURIS", "KISI_ID"},
        {"Satis", "SATANKISI", "SATAN_KISI_ID"},   {"Satis", "ALANKISI", "ALAN_KISI_ID"},
        {"Hibe", "EDENKISI", "EDEN_KISI_ID"},      {"Hibe", "ALANKISI", "ALAN_KISI_ID"},
        {"Rehinler", "KISI", "KISI_ID"},           {"Itiraz", "AD", "KISI_ID"},
        {"Mirascilar", "MIRASCIAD", "KISI_ID"},    {"Bilirkisi", "BKISI", "KISI_ID"},
        {"Muhtar", "MUHTAR", "KISI_ID"},           {"Kad_Tek", "KAD_TEK", "KISI_ID"},
        {"Tapu_Uyg", "MALIKAD", "KISI_ID"},        {"TAPU_REHINLER", "KISI", "KISI_ID"},
        {"K_REHINLER", "KISI", "KISI_ID"},         {"ASKI", "Adsoyad", "KISI_ID"},
        {"SumBelgesiz", "KISIAD", "KISI_ID"},      {"Kad_sbt", "MUDUR", "KAD_MUDURU"},
        {"Kad_sbt", "KONTROLM", "KONTROL_MUH"},    {"Kad_sbt", "MUH", "MUHENDIS"},
        {"Kad_sbt", "KADUYE", "KAD_UYESI"},        {"Kad_sbt", "TASKONTMEM", "TASARRUF_KONT_MEM"},
        {"Kad_sbt", "FENKONTMEM", "FEN_KONT_MEM"},
    };
    // Every entry is a lookup into KisiSec by KISI_ID returning KISI. Only the local key column
    // differs, as Satis uses SATAN_KISI_ID and ALAN_KISI_ID for its two names.
    for (const auto& n : names)
        lookup(QString::fromUtf8(n.ds), QString::fromUtf8(n.field), QString::fromUtf8(n.key), sec, kid, kisi);

    // Share texts.
    const QString pay = QStringLiteral("Kod_Pay");
    // PAY and VIST_PAY both resolve through the same Kod_Pay code list to its ADI text.
    lookup(QStringLiteral("Malik"), QStringLiteral("PAYI"), QStringLiteral("PAY"), pay, ID, QStringLiteral("ADI"));
    lookup(QStringLiteral("Malik"), QStringLiteral("VISTPAY"), QStringLiteral("VIST_PAY"), pay, ID, QStringLiteral("ADI"));
    lookup(QStringLiteral("Belgesiz"), QStringLiteral("HISSE"), QStringLiteral("PAY"), pay, ID, QStringLiteral("ADI"));

    // Person details through Kisi.
    const QString K = QStringLiteral("Kisi");
    const struct {
        const char* ds;
        const char* field;
        const char* source;
    } details[] = {
        {"Malik", "AD", "AD"},
        {"Malik", "SOYAD", "SOYAD"},
        {"Malik", "BABAADI", "BABAAD"},
        {"Malik", "CILT", "CILT"},
        {"Malik", "SAYFA", "SAYFA"},
        {"Malik", "DOGUM_TRH", "DOGUM_TRH"},
        {"Malik", "NUF_KAY_YER", "NUF_KAY_YER"},
        {"Malik", "ADRES", "ADRES"},
        {"Malik", "TC_KIMLIK_NO", "TC_KIMLIK_NO"},
        {"Malik", "UYRUK", "UYRUK"},
        {"Mirascilar", "AD", "AD"},
        {"Mirascilar", "SOYAD", "SOYAD"},
        {"Mirascilar", "BABAAD", "BABAAD"},
        {"Mirascilar", "KISIYAKINLIK", "KISIYAKINLIK"},
        {"Itiraz", "BABAADI", "BABAAD"},
        {"Liste_Malik", "TCKIMLIK", "TC_KIMLIK_NO"},
    };
    // Each detail is matched by KISI_ID on both sides and copies the named Kisi column, so
    // Malik.BABAADI shows Kisi.BABAAD.
    for (const auto& d : details)
        lookup(QString::fromUtf8(d.ds), QString::fromUtf8(d.field), kid, K, kid, QString::fromUtf8(d.source));

    lookup(QStringLiteral("Mirascilar"), QStringLiteral("YAKIN"), QStringLiteral("YAKINLIK"), QStringLiteral("Kod_YAKINLIK"), ID,
           QStringLiteral("ADI"));
    // Mirascilar's KISIYAKINLIK, added in the details above, reads Kisi.KISIYAKINLIK. That column
    // is itself this lookup into KOD_CINSIYET by CINSIYET.
    lookup(K, QStringLiteral("KISIYAKINLIK"), QStringLiteral("CINSIYET"), QStringLiteral("KOD_CINSIYET"),
           QStringLiteral("CINSIYET"), QStringLiteral("YAKINLIK"));
    lookup(QStringLiteral("TESCIL"), QStringLiteral("NITELIKAD"), QStringLiteral("NITELIK"), QStringLiteral("Kod_Nitelik"), ID,
           QStringLiteral("ADI"));
    lookup(QStringLiteral("BINA"), QStringLiteral("CINSI"), QStringLiteral("BIRIM_F_ID"), QStringLiteral("BAYINDIR"), ID,
           QStringLiteral("NEVI"));

    // A declaration is cited by page and order number.
    ds(QStringLiteral("Emlak_Beyani"))
        .addCalculatedField(
            QStringLiteral("SAYSIRA"),
            [](const Dataset& d, int row) {
                // SAHIFE 12 and SIRA 3 give "12/3". A null part converts to an empty string, so
                // both empty give "/".
                return QVariant(d.value(row, QStringLiteral("SAHIFE")).toString() + QLatin1Char('/') +
                                d.value(row, QStringLiteral("SIRA")).toString());
            },
            Dataset::ValueType::Text);
}

// A linear scan in creation order without regard to case. "parsel" finds Parsel, and the first
// match wins.
Dataset* TFrmDm::dataset(const QString& name) const
{
    for (Dataset* d : m_order)
        if (d->name().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

// Throws DbError carrying the requested name instead of returning null, so callers may chain on
// the reference.
Dataset& TFrmDm::ds(const QString& name) const
{
    Dataset* d = dataset(name);
    if (!d)
        throw DbError(QStringLiteral("Veri kümesi bulunamadı: %1").arg(name));
    return *d;
}

// Unlike dataset(), this match is case-sensitive. A name not in the table gets the prefix, so
// "Kisi" gives "DsKisi".
QString TFrmDm::dataSourceName(const QString& datasetName)
{
    for (const auto& [ds, source] : kDataSourceNames)
        if (datasetName == QLatin1String(ds))
            return QString::fromUtf8(source);
    return QStringLiteral("Ds") + datasetName;
}

// Closing first keeps the previous project's datasets from reading through the new file. If open()
// throws, the module is left disconnected.
void TFrmDm::connectTo(const QString& path)
{
    disconnect();
    m_conn.open(path, Connection::Mode::ReadWrite);
}

// closeAll runs, and emits closed(), even when nothing was open.
void TFrmDm::disconnect()
{
    closeAll();
    if (m_conn.isOpen())
        m_conn.close();
}

// With no open connection it returns one message and emits no opened() signal.
QStringList TFrmDm::openAll()
{
    QStringList failures;
    if (!m_conn.isOpen())
        return {QStringLiteral("FrmDm: proje açık değil")};
    for (Dataset* d : m_order) {
        // Datasets already active are left as they are. Queries with empty SQL, the statement
        // runner among them, are never opened.
        if (d->isActive() || (d->isQuery() && d->sql().isEmpty()))
            continue;
        try {
            // The name match here is case-sensitive. The binding must happen before the query
            // opens, because it sets the parameter that the query's first read uses.
            if (d->name() == QLatin1String("quTutanak"))
                bindTutanakToFirstParcel(*d);
            // The share codes open at once: a short list whose opening checks every share value.
            if (d == &Kod_Pay())
                d->open();
            else
                d->openOnUse();
        } catch (const DbError& e) {
            // A failure stops only that dataset; the others still open, and opened() is still
            // emitted.
            failures << d->name() + QStringLiteral(": ") + e.message();
        }
    }
    emit opened();
    return failures;
}

// If Parsel already holds a row, the ID is bound now. Otherwise the binding waits until the query
// is about to open.
void TFrmDm::bindTutanakToFirstParcel(Dataset& tutanak)
{
    // The record of the parcel current when the project opened (the first one).
    if (Parsel().isLoaded()) {
        tutanak.setParam(QStringLiteral("ID"), Parsel().value(QStringLiteral("ID")));
        return;
    }
    // The handler's id is known only after add() returns. It is kept in a shared int that the
    // lambda captures, so the lambda can remove itself on its first run and binds at most once.
    auto handler = std::make_shared<int>(0);
    *handler = tutanak.beforeOpen.add([this, handler](Dataset& d) {
        d.beforeOpen.remove(*handler);
        // If Parsel is still not active when the query opens, the parameter is left unset.
        if (Parsel().isActive())
            d.setParam(QStringLiteral("ID"), Parsel().value(QStringLiteral("ID")));
    });
}

void TFrmDm::closeAll()
{
    // Details first, so none follows a master that is going away.
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
        (*it)->close();
    // Emitted after every dataset is closed, even when none was open.
    emit closed();
}

// True as soon as any dataset is in edit or insert state.
bool TFrmDm::hasPendingEdits() const
{
    for (const Dataset* d : m_order)
        if (d->isEditing())
            return true;
    return false;
}

bool TFrmDm::saveAll()
{
    for (Dataset* d : m_order) {
        if (!d->isEditing())
            continue;
        // Only a refused post stops the walk. Datasets posted before it stay posted and are not
        // rolled back, and later ones stay pending.
        if (d->post() == PostResult::Refused)
            return false;
    }
    return true;
}

// Each dataset is cancelled on its own; a dataset not editing is left untouched.
void TFrmDm::cancelAll()
{
    for (Dataset* d : m_order)
        if (d->isEditing())
            d->cancel();
}

void TFrmDm::refreshKisiSec()
{
    Dataset& sec = KisiSec();
    // Whether the rows were already read is saved before close() clears it, so the reopen mode can
    // match the state before.
    const bool read = sec.isLoaded();
    sec.close();
    // Without a connection the pick-list simply stays closed.
    if (!m_conn.isOpen())
        return;
    // Not read yet: it reads the fresh rows on its first use.
    if (read)
        sec.open();
    else
        sec.openOnUse();
}

} // namespace orv::db
