/*
 * Orders and runs the start-up steps, and sets the program's locale and Qt translations.
 * StartupRegistry collects creators in the order they are added. StartupSequence::addRegistered
 * binds each creator to a StartupEnv and inserts it by its rank in startupOrder. run calls every
 * step and reports each failure without stopping the rest.
 */
#include "app/Startup.h"

#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <exception>

namespace orv::app {

const QStringList& startupOrder()
{
    static const QStringList order = {
        QStringLiteral("FORM1"),         QStringLiteral("FrmDm"),          QStringLiteral("RepUygTapu"),
        QStringLiteral("QuickRepFen1"),  QStringLiteral("RepUygTapuD"),    QStringLiteral("FrmCokTutanak"),
        QStringLiteral("FrmKontrolImza"), QStringLiteral("FrmKomisyon"),   QStringLiteral("QuickRepFen"),
        QStringLiteral("FrmTapuSenet"),
    };
    return order;
}

void StartupRegistry::add(const QString& instanceName, StartupCreator create)
{
    m_entries.push_back({instanceName, std::move(create)});
}

void StartupSequence::add(const QString& instanceName, std::function<void()> create)
{
    // A name missing from startupOrder ranks as the list's size, after every listed name.
    auto rank = [](const QString& name) {
        const auto i = startupOrder().indexOf(name);
        return i < 0 ? startupOrder().size() : i;
    };
    const auto r = rank(instanceName);
    // Inserts before the first step of greater rank, so equal ranks keep the order they were
    // added. For example, adding an unlisted step and then "FrmDm" (rank 1) puts "FrmDm" first.
    const auto at = std::find_if(m_steps.begin(), m_steps.end(), [&](const Step& s) { return rank(s.instanceName) > r; });
    m_steps.insert(at, Step{instanceName, std::move(create)});
}

void StartupSequence::addRegistered(const StartupRegistry& registry, StartupEnv& env)
{
    for (const auto& e : registry.entries()) {
        StartupCreator create = e.create;
        // The creator is copied into the step, but env is captured by reference, so env must
        // outlive every call to run.
        add(e.instanceName, [&env, create] { create(env); });
    }
}

QStringList StartupSequence::names() const
{
    QStringList out;
    for (const Step& s : m_steps)
        out << s.instanceName;
    return out;
}

QStringList StartupSequence::run(Messenger& messenger) const
{
    QStringList failed;
    for (const Step& s : m_steps) {
        QString detail;
        bool ok = true;
        try {
            s.create();
        } catch (const std::exception& e) {
            ok = false;
            detail = QString::fromUtf8(e.what());
        } catch (...) {
            ok = false;
        }
        if (!ok) {
            failed << s.instanceName;
            messenger.error(detail.isEmpty() ? s.instanceName : s.instanceName + QLatin1Char('\n') + detail);
        }
    }
    return failed;
}

void applyProgramLocale()
{
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    // Turkish names and numbers (decimal comma). Qt's Turkish short date is d.MM.yyyy and a locale
    // cannot be given another separator, so every date goes through orv::dates (dd/MM/yyyy) and the
    // GUI sets the date editors' display format to programDateFormat().
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    installQtTranslations();
}

bool installQtTranslations()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Found by its object name, so a second call does not install another translator.
    if (app->findChild<QTranslator*>(QStringLiteral("qtbase_tr"), Qt::FindDirectChildrenOnly))
        return true;
    // Parented to the application so it is deleted with it. If neither folder provides the file,
    // it is deleted below and false is returned.
    auto* translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("qtbase_tr"));
    // Qt's own folder first; Debian's qt6-translations-l10n puts the files there.
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral("/usr/share/qt6/translations")}) {
        if (translator->load(QStringLiteral("qtbase_tr"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

// The default project file lives in the program folder.
QString defaultProjectPath()
{
    return programPath(QStringLiteral("tesis.tkdb"));
}

} // namespace orv::app
