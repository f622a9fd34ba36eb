/*
 * Reads settings text into sections that keep every raw line, so that saving writes untouched
 * lines back as they were and rewrites only changed entries. Section 0 holds the lines before the
 * first header and has no name; each later section begins with its header line. Lookups go through
 * findSection and findLine, which compare names after fold. Setters edit the stored lines in
 * place, and toText joins all lines with the line ending found when the text was parsed.
 */
#include "common/IniFile.h"

#include "common/ProgramFolder.h"
#include "common/RtfCodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace orv {
namespace {

// Used only when the bytes are not valid UTF-8; each byte is decoded on its own through the code
// page 1254 table of rtf::decodeWindowsByte.
QString decodeCp1254(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes)
        out.append(rtf::decodeWindowsByte(static_cast<unsigned char>(ch), 1254));
    return out;
}

// Folds case the way a Turkish user expects: I, ı, İ and i are one letter here, so a key written
// on a Turkish machine ("TESİS") and one written elsewhere ("TESIS", "tesis") meet.
QString fold(const QString& s)
{
    // Surrounding spaces are dropped first, and I, İ and ı are mapped to 'i' before folding, so
    // "TESİS", "TESIS" and "tesis" all become "tesis".
    QString out = s.trimmed();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u == u'I' || u == 0x0130 || u == 0x0131)
            c = QLatin1Char('i');
    }
    return out.toCaseFolded();
}

bool sameName(const QString& a, const QString& b)
{
    return fold(a) == fold(b);
}

QString unquote(const QString& v)
{
    // Only a value that both starts and ends with a quote loses them; a lone `"` and inner quotes
    // are kept.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        return v.mid(1, v.size() - 2);
    return v;
}

// A value must stay on its one line, or the next read would take part of it as a new key.
QString oneLine(const QString& v)
{
    QString out = v;
    // CRLF is replaced first so that it becomes one space rather than two.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

} // namespace

IniFile::IniFile(const QString& path)
{
    // A failed load is ignored here, which leaves no sections and the path still bound for a later
    // save.
    load(path);
    m_path = path;
}

bool IniFile::load(const QString& path)
{
    // The state is reset before the open, so a file that cannot be read leaves empty content bound
    // to the path.
    m_path = path;
    m_sections.clear();
    m_legacyEncoding = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    parse(f.readAll());
    return true;
}

void IniFile::parse(const QByteArray& input)
{
    m_sections.clear();
    QByteArray bytes = input;
    // A UTF-8 byte order mark is dropped, and save never writes one back.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A single invalid sequence anywhere sends the whole text to code page 1254; a save then
    // writes it back as UTF-8.
    m_legacyEncoding = utf8.hasError();
    if (m_legacyEncoding)
        text = decodeCp1254(bytes);

    // Any CRLF in the file makes every line end in CRLF on save.
    m_eol = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line break is not an empty line
    // Section 0 always exists after a parse, even for empty input, so the loop can append to
    // m_sections.back().
    m_sections.push_back(Section{});
    for (QString raw : lines) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString t = raw.trimmed();
        // A header is any line starting with '[' that contains ']'; the name lies between '[' and
        // the first ']', trimmed, so "[ Tema ] ; x" names "Tema". The header's own line is kept as
        // the section's first line, which setValue relies on.
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            Section s;
            s.name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
            s.lines.push_back(Line{raw, {}, {}});
            m_sections.push_back(std::move(s));
            continue;
        }
        Line line{raw, {}, {}};
        const int eq = t.indexOf(QLatin1Char('='));
        // A line needs '=' after at least one character and must not start with ';' or '#': "=x"
        // and "; a=b" are kept as text with no key.
        if (!t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#')) && eq > 0) {
            line.key = t.left(eq).trimmed();
            line.value = unquote(t.mid(eq + 1).trimmed());
        }
        m_sections.back().lines.push_back(std::move(line));
    }
}

bool IniFile::save() const
{
    if (m_path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write returns false and leaves the old file in place.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toText().toUtf8();
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

bool IniFile::saveAs(const QString& path)
{
    // The new path stays bound even when the save fails.
    m_path = path;
    return save();
}

QString IniFile::toText() const
{
    QString out;
    for (const Section& s : m_sections)
        for (const Line& l : s.lines)
            out += l.text + m_eol;
    return out;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    // The lines before the first section (index 0) are not a section a caller can name.
    for (size_t i = 1; i < m_sections.size(); ++i)
        if (sameName(m_sections[i].name, name))
            return &m_sections[i];
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    // Both overloads share the const search; the const_cast is on an element of this object's own,
    // non-const vector.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::findLine(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    for (const Line& l : s->lines)
        if (!l.key.isEmpty() && sameName(l.key, key))
            return &l;
    return nullptr;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return findLine(section, key) != nullptr;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Line* l = findLine(section, key);
    return l ? l->value : defaultValue;
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as an empty string, which fails toInt and gives the default.
    const int v = value(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

double IniFile::doubleValue(const QString& section, const QString& key, double defaultValue) const
{
    QString t = value(section, key).trimmed();
    // A comma becomes a dot, so "2,5" reads as 2.5; "1.234,5" turns into "1.234.5", fails and
    // gives the default.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::boolValue(const QString& section, const QString& key, bool defaultValue) const
{
    // Folding makes "EVET" and "Evet" true, and "HAYIR", "hayir" and "hayır" all fold to "hayir";
    // a missing key gives the default.
    const QString t = fold(value(section, key));
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("evet"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("false") || t == fold(QStringLiteral("hayır")))
        return false;
    return defaultValue;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString v = oneLine(value);
    Section* s = findSection(section);
    if (!s) {
        // Only an object that was never loaded or parsed has no sections; index 0 is created so
        // that new sections still start at index 1.
        if (m_sections.empty())
            m_sections.push_back(Section{});
        // A blank line between sections, as people write them by hand.
        Section& last = m_sections.back();
        // A blank separator is added only when the last line is not already blank.
        if (!last.lines.empty() && !last.lines.back().text.trimmed().isEmpty())
            last.lines.push_back(Line{});
        Section fresh;
        fresh.name = section.trimmed();
        fresh.lines.push_back(Line{QLatin1Char('[') + fresh.name + QLatin1Char(']'), {}, {}});
        m_sections.push_back(std::move(fresh));
        s = &m_sections.back();
    }
    for (Line& l : s->lines) {
        // Only the first matching line changes; its text is rebuilt as key=value, which drops the
        // line's spacing, quotes and anything written after the value.
        if (!l.key.isEmpty() && sameName(l.key, key)) {
            l.value = v;
            l.text = l.key + QLatin1Char('=') + v; // keeps the key as the file spells it
            return;
        }
    }
    // After the section's last entry, before the blank lines that separate it from the next one.
    auto at = s->lines.end();
    // Walks back over trailing blank lines but never past the header at index 0. Example: [header,
    // "a=1", "", ""] gets the new entry at index 2.
    while (at != s->lines.begin() + 1 && std::prev(at)->text.trimmed().isEmpty())
        --at;
    const QString k = key.trimmed();
    s->lines.insert(at, Line{k + QLatin1Char('=') + v, k, v});
}

void IniFile::setInt(const QString& section, const QString& key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniFile::setDouble(const QString& section, const QString& key, double value)
{
    // Fifteen significant digits with a dot mark; very large or small values come out in exponent
    // form ("1e+20"), which doubleValue reads back.
    setValue(section, key, QString::number(value, 'g', 15));
}

void IniFile::setBool(const QString& section, const QString& key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::remove(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return;
    // Every matching line in the first matching section goes, duplicates included.
    std::erase_if(s->lines, [&](const Line& l) { return !l.key.isEmpty() && sameName(l.key, key); });
}

void IniFile::removeSection(const QString& section)
{
    // Walks from the end so that erasing does not shift indices still to be visited; every section
    // of that name goes, and section 0 is never touched.
    for (size_t i = m_sections.size(); i-- > 1;)
        if (sameName(m_sections[i].name, section))
            m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(i));
}

QStringList IniFile::sections() const
{
    QStringList out;
    // Names as spelt, duplicates included; section 0 is left out.
    for (size_t i = 1; i < m_sections.size(); ++i)
        out << m_sections[i].name;
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = findSection(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}

QString settingsFilePath()
{
    return programPath(QStringLiteral("orvanta.INI"));
}

} // namespace orv
