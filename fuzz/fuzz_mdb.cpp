// The old Access (.mdb) reader: the bytes become a file, which is read into a new database in this
// process (the read a child runs for the program), so a fault in the checks or in libmdb shows here.
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/LegacyMdbReader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <unistd.h>

namespace {

class QuietMessenger : public orv::Messenger {
public:
    void info(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    bool ask(const QString&) override { return false; }
};

QString scratch(const char* name)
{
    return QDir::temp().filePath(QStringLiteral("orvanta-fuzz-%1-%2").arg(::getpid()).arg(QLatin1String(name)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString source = scratch("kaynak.mdb");
    static const QString target = scratch("hedef.tkdb");
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QFile::remove(target);
    QuietMessenger messenger;
    orv::NullProgress progress;
    orv::db::LegacyMdbReader::copyInto(source, target, messenger, progress);
    QFile::remove(target);
    return 0;
}
