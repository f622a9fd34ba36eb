/*
 * Builds, on each call, a fixed list of keyword definitions in the order written. Each pairs a
 * $-prefixed keyword with a tip word, a table name and a column name. The list gives the caller
 * the table and column each keyword refers to; the tip words are kept exactly as written, in mixed
 * case.
 */
#include "db/KeywordRows.h"

namespace orv::db {

QList<KeywordDef> standardKeywordRows()
{
    // Each text goes through QString::fromUtf8, so non-ASCII text in an entry stays intact.
    auto row = [](const char* key, const char* tip, const char* table, const char* field) {
        return KeywordDef{QString::fromUtf8(key), QString::fromUtf8(tip), QString::fromUtf8(table),
                          QString::fromUtf8(field)};
    };
    // A keyword's prefix need not be its table's name: $TAPU refers to TAPULU and $VERGI to
    // VERGILI, and $MIRASCILAR has no column part.
    return {
        row("$MIRASCILAR", "Mkisi", "MIRASCILAR", "KISI_ID"),
        row("$OLU.KISI_ID", "Kisi", "OLU", "KISI_ID"),
        row("$OLU.OLUM_TRH", "Tarih", "OLU", "OLUM_TRH"),
        row("$TAPU.KISI_ID", "Kisi", "TAPULU", "KISI_ID"),
        row("$TAPU.TARIH", "string", "TAPULU", "TARIH"),
        row("$TAPU.SIRA", "string", "TAPULU", "SIRA"),
        row("$TAPU.CILT", "string", "TAPULU", "ZABIT_CILT"),
        row("$ZABIT_SAYFA", "string", "TAPULU", "ZABIT_SAHIFE"),
        row("$VERGI.KISI_ID", "Kisi", "VERGILI", "KISI_ID"),
        row("$VERGI.YILI", "Integer", "VERGILI", "YILI"),
        row("$VERGI.SIRA_NO", "string", "VERGILI", "TAHRIR_SIRA_NO"),
        row("$EMLAK_BEYANI.KISI_ID", "Kisi", "EMLAK_BEYANI", "KISI_ID"),
        row("$EMLAK_BEYANI.YILI", "Integer", "EMLAK_BEYANI", "YILI"),
        row("$BELGESIZ.KISI_ID", "Kisi", "BELGESIZ", "KISI_ID"),
        row("$SATIS.SATAN", "Kisi", "SATIS", "SATAN_KISI_ID"),
        row("$SATIS.ALAN", "Kisi", "SATIS", "ALAN_KISI_ID"),
        row("$SATIS.TARIH", "Tarih", "SATIS", "TARIH"),
        row("$SATIS.BEDELI", "string", "SATIS", "BEDELI"),
        row("$HIBE.EDEN", "Kisi", "HIBE", "EDEN_KISI_ID"),
        row("$HIBE.ALAN", "Kisi", "HIBE", "ALAN_KISI_ID"),
        row("$HIBE.TARIH", "Tarih", "HIBE", "TARIH"),
        row("$INTIKAL_ISTIRAK.BELGE", "Memo", "INTIKAL_ISTIRAK_BELGE", "BELGE"),
        row("$INTIKAL_MUSTEREK.BELGE", "Memo", "INTIKAL_MUSTEREK_BELGE", "BELGE"),
        row("$INTIKAL_TAKSIM.BELGE", "Memo", "INTIKAL_TAKSIM_BELGE", "BELGE"),
        row("$INTIKAL_TAKSIM.TARIH", "Tarih", "INTIKAL_TAKSIM_BELGE", "TAKSIM_TRH"),
        row("$BEYANLAR", "beyan", "HAKLAR", "BEYANLAR"),
        // The parcel's locality (street or named place): "$PARSEL.MEVKII" is the nature name.
        row("$PARSEL.SOKAK_MEVKI", "string", "PARSEL", "SOKAKAD"),
    };
}

} // namespace orv::db
