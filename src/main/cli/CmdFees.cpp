// Fee runs without a screen, with the screens' questions and messages.
#include "Cli.h"
#include "Commands.h"

#include "common/TurkishText.h"
#include "controls/BulkFees.h"
#include "db/TypedInput.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"

#include <QFileInfo>

namespace orv::cli {
namespace {

db::Connection openProjectFile(const QString& path)
{
    // The default connection mode is used because every fee command changes the project.
    if (!QFileInfo::exists(path))
        throw UsageError(QStringLiteral("Proje dosyası bulunamadı: %1").arg(path));
    return db::Connection(path);
}

double parseNumber(const QString& text, const QString& option)
{
    // The unit values are stored as KOD_NITELIK.BIRIM_DEGER, a DOUBLE.
    const db::TypedInput r = db::parseTyped(text, QStringLiteral("DOUBLE"), option);
    // A text that does not parse reports the parser's own message. A text that parses to no value
    // reports that a number was expected for the option.
    if (!r.ok || r.value.isNull())
        throw UsageError(r.ok ? QStringLiteral("%1 için sayı bekleniyor.").arg(option) : r.message);
    return r.value.toDouble();
}

// A code row by its name, compared the Turkish way without regard to case.
qint64 codeIdByName(db::Connection& conn, const QString& table, const QString& name, const QString& what)
{
    // Scans every row and keeps the ID of the first name that matches. Both sides are trimmed and
    // compared in Turkish without regard to case. When no name matches, the command ends with a
    // usage error.
    qint64 found = 0;
    conn.forEach(QStringLiteral("SELECT ID, ADI FROM %1").arg(table), {}, [&](db::Statement& st) {
        if (!found && turkish::equalsIgnoreCase(st.text(1).trimmed(), name.trimmed()))
            found = st.int64(0);
    });
    if (!found)
        throw UsageError(QStringLiteral("%1 bulunamadı: %2").arg(what, name));
    return found;
}

int finish(bool ok)
{
    // Maps a fee routine's bool result to the command's exit code.
    return ok ? Success : Failure;
}

int runFees(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    const QString nature = ctx.takeOption(QStringLiteral("nature"));
    const QString locality = ctx.takeOption(QStringLiteral("locality"));
    const QString unit = ctx.takeOption(QStringLiteral("unit"));
    controls::BulkFeeRequest req;
    req.all = ctx.takeFlag(QStringLiteral("all"));
    req.useNatureUnits = ctx.takeFlag(QStringLiteral("nature-units"));
    const bool present = ctx.takeFlag(QStringLiteral("present"));
    const bool absent = ctx.takeFlag(QStringLiteral("absent"));
    req.exempt = ctx.takeFlag(QStringLiteral("exempt"));
    ctx.expectNoMore();
    // The option rules are checked before the project is opened. The code IDs below need the open
    // connection, so an unknown name is found only after it.
    if (present && absent)
        throw UsageError(QStringLiteral("--present ve --absent birlikte kullanılamaz."));
    if (req.all && (!nature.isEmpty() || !locality.isEmpty()))
        throw UsageError(QStringLiteral("--all, --nature ve --locality ile birlikte kullanılamaz."));
    // ownerPresent is true only with --present, so --absent and neither flag both leave it false.
    req.ownerPresent = present;
    if (!unit.isEmpty())
        req.unitValue = parseNumber(unit, QStringLiteral("--unit"));

    db::Connection conn = openProjectFile(path);
    if (!nature.isEmpty())
        req.natureId = codeIdByName(conn, QStringLiteral("KOD_NITELIK"), nature, QStringLiteral("Nitelik"));
    if (!locality.isEmpty())
        req.localityId = codeIdByName(conn, QStringLiteral("SOKAK_MEVKI"), locality, QStringLiteral("Mevkii"));
    return finish(controls::runBulkFee(conn, req, ctx.state, ctx.messenger, ctx.progress).ok);
}

int runDryIrrigated(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    const QString dry = ctx.takeOption(QStringLiteral("dry"));
    const QString irrigated = ctx.takeOption(QStringLiteral("irrigated"));
    controls::BulkFeeRequest req;
    req.mode = controls::BulkFeeRequest::Mode::DryIrrigated;
    req.ownerPresent = ctx.takeFlag(QStringLiteral("present"));
    // --absent is taken so that expectNoMore accepts it, but it changes nothing in the request.
    ctx.takeFlag(QStringLiteral("absent"));
    req.exempt = ctx.takeFlag(QStringLiteral("exempt"));
    ctx.expectNoMore();
    // An option that is not given sets its unit value to 0.
    req.dryUnitValue = dry.isEmpty() ? 0 : parseNumber(dry, QStringLiteral("--dry"));
    req.irrigatedUnitValue = irrigated.isEmpty() ? 0 : parseNumber(irrigated, QStringLiteral("--irrigated"));
    db::Connection conn = openProjectFile(path);
    return finish(controls::runBulkFee(conn, req, ctx.state, ctx.messenger, ctx.progress).ok);
}

int runExemptOwner(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    const QString id = ctx.takePositional(QStringLiteral("KISI_ID"));
    ctx.expectNoMore();
    bool ok = false;
    // Unlike the checks commands, the id is parsed without trimming, so surrounding spaces make it
    // fail.
    const qint64 kisiId = id.toLongLong(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("KISI_ID bir sayı olmalı: %1").arg(id));
    db::Connection conn = openProjectFile(path);
    return finish(controls::exemptOwnerParcels(conn, kisiId, ctx.messenger));
}

int runRound(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    db::Connection conn = openProjectFile(path);
    return finish(controls::roundAllFeesToOneDecimal(conn, ctx.messenger));
}

int runMarkTitled(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    db::Connection conn = openProjectFile(path);
    // The routine returns nothing here, so the command reports Success unless it throws.
    controls::markTitledFromDetermination(conn, ctx.messenger);
    return Success;
}

} // namespace

void registerFeeCommands(CommandTable& table)
{
    // The usage lines list the options that runFees and runDryIrrigated take. --present and
    // --absent are parsed as flags of the command itself.
    table.add(Command
        {QStringLiteral("fees"),
         QStringLiteral("fees PROJE [--all | --nature AD | --locality AD] [--unit N | --nature-units] [--present|--absent] [--exempt]"),
         QStringLiteral("Toplu harç hesabı (Nitelik/Mevki sekmesi)."), runFees});
    table.add(Command{QStringLiteral("fees-dry-irrigated"),
                      QStringLiteral("fees-dry-irrigated PROJE --dry N --irrigated N [--present|--absent] [--exempt]"),
                      QStringLiteral("Toplu harç hesabı (Sulu/kuru sekmesi)."), runDryIrrigated});
    table.add(Command{QStringLiteral("fees-exempt-owner"), QStringLiteral("fees-exempt-owner PROJE KISI_ID"),
                      QStringLiteral("Kişinin malik olduğu parselleri harçtan muaf bırakır."), runExemptOwner});
    table.add(Command{QStringLiteral("fees-round"), QStringLiteral("fees-round PROJE"),
                      QStringLiteral("Tüm harçları virgülden sonra tek haneye yuvarlar."), runRound});
    table.add(Command{QStringLiteral("fees-mark-titled"), QStringLiteral("fees-mark-titled PROJE"),
                      QStringLiteral("Tespiti tapulu olan parselleri tapulu olarak işaretler."), runMarkTitled});
}

} // namespace orv::cli
