/*
 * Runs the workbook reader as a limited child process, turns its keyed results into rows and a
 * message, and writes the rows into KISI. readPersonWorkbook keeps rows only when the child
 * succeeded, so a crash or a refusal never yields part of a sheet. importPersons converts every
 * row before it opens the transaction, then inserts each row whose identity number no stored
 * person has, filling in the default address where none is given. importPersonWorkbook chains the
 * two and shows a refused sheet through the messenger.
 */
#include "import/PersonWorkbook.h"

#include "db/Connection.h"
#include "db/Persons.h"
#include "db/TypedInput.h"
#include "common/ChildRun.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace orv::importer {

PersonSheet readPersonWorkbook(const QString& path)
{
    PersonSheet sheet;
    const QString name = QFileInfo(path).fileName();
    // Checked before any child is started, so a missing path or a directory gets the plain
    // unreadable message at once.
    if (!QFileInfo(path).isFile()) {
        sheet.message = QStringLiteral("Excel dosyası okunamadı: ") + name;
        return sheet;
    }
    // A workbook is small: a gigabyte and a minute are far more than any sound one needs.
    ChildLimits limits;
    limits.memoryBytes = qint64(1) << 30;
    limits.cpuSeconds = 60;
    limits.wallSeconds = 120;
    // These are local and not read afterwards; what the child reports is taken from
    // outcome.results alone.
    RecordingMessenger quiet;
    NullProgress none;
    const ChildOutcome outcome = runChild(companionProgram(), {QStringLiteral("xls-read"), QFileInfo(path).absoluteFilePath()},
                                          limits, quiet, none);
    // Each "row" value is a JSON array of texts; a value that is not an array gives an empty row,
    // and a non-string element gives an empty text. A later "message" replaces an earlier one.
    for (const auto& [key, value] : outcome.results) {
        if (key == QLatin1String("row")) {
            QStringList row;
            for (const QJsonValue v : QJsonDocument::fromJson(value.toUtf8()).array())
                row << v.toString();
            sheet.rows.push_back(row);
        } else if (key == QLatin1String("message")) {
            sheet.message = value;
        }
    }
    if (outcome.succeeded()) {
        sheet.ok = true;
        return sheet;
    }
    // Rows from a child that stopped partway are dropped, so the caller never imports part of a
    // sheet.
    sheet.rows.clear();
    // The child's own message is kept only when it finished normally and gave one; any other
    // outcome kind gets the damaged-file message.
    if (outcome.kind != ChildOutcome::Kind::Finished || sheet.message.isEmpty())
        sheet.message = QStringLiteral("Excel dosyası okunamadı: %1 (okuma işlemi yarıda kaldı, dosya bozuk olabilir)").arg(name);
    return sheet;
}

PersonImportResult importPersons(db::Connection& connection, const std::vector<QStringList>& rows, Messenger& messenger,
                                 Progress& progress)
{
    PersonImportResult out;
    const QStringList& columns = personWorkbookColumns();
    // Index 12 with the list of personWorkbookColumns; only this column is parsed as a date, and
    // the others go in as text.
    const int deathDate = static_cast<int>(columns.indexOf(QStringLiteral("OLM_TRH")));
    // Every value converted first: a bad one changes nothing.
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        QVariantList v;
        for (int c = 0; c < columns.size(); ++c) {
            // Short rows are padded with null strings, so each list has exactly columns.size()
            // values to match the INSERT placeholders.
            const QString text = c < rows[r].size() ? rows[r][c] : QString();
            if (c == deathDate) {
                const db::TypedInput typed = db::parseTyped(text, QStringLiteral("DATETIME"), columns[c]);
                if (!typed.ok) {
                    // r + 2 is the sheet row, because rows[0] is workbook row 2 under the
                    // headings; for example, r = 0 reports "Satır 2". Nothing has been written
                    // yet.
                    messenger.error(QStringLiteral("Satır %1: %2").arg(r + 2).arg(typed.message));
                    return out;
                }
                v << typed.value;
            } else {
                v << text;
            }
        }
        values.push_back(v);
    }

    ProgressScope scope(progress, QStringLiteral("Kişiler aktarılıyor..."), static_cast<int>(rows.size()));
    const int tc = 0, address = static_cast<int>(columns.indexOf(QStringLiteral("ADRES")));
    const QString insert = QStringLiteral("INSERT INTO KISI (%1) VALUES (%2)")
                               .arg(columns.join(QLatin1Char(',')), QStringLiteral("?,").repeated(columns.size() - 1) + QLatin1Char('?'));
    db::Transaction tx(connection);
    const QString defaultAddress = db::defaultPersonAddress(connection);
    for (QVariantList& v : values) {
        // A cancel returns a result with ok false, without reaching the commit.
        if (progress.cancelled())
            return {};
        const QString number = v[tc].toString().trimmed();
        // An empty identity number skips the check, so any number of persons without one are
        // added.
        if (!number.isEmpty()) {
            const QString owner = db::personNameWithTc(connection, number);
            if (!owner.isNull()) {
                const QString message = db::tcTakenMessage(owner);
                messenger.error(message);
                out.refused << message;
                // A refused person still steps the progress, so the count reaches the row total.
                progress.step();
                continue;
            }
        }
        // An address of spaces only counts as empty; a null default means there is none to fill
        // in.
        if (v[address].toString().trimmed().isEmpty() && !defaultAddress.isNull())
            v[address] = defaultAddress;
        connection.execute(insert, v);
        ++out.added;
        progress.step();
    }
    tx.commit();
    out.ok = true;
    return out;
}

PersonImportResult importPersonWorkbook(db::Connection& connection, const QString& path, Messenger& messenger,
                                        Progress& progress)
{
    const PersonSheet sheet = readPersonWorkbook(path);
    if (!sheet.ok) {
        messenger.error(sheet.message);
        return {};
    }
    return importPersons(connection, sheet.rows, messenger, progress);
}

} // namespace orv::importer
