#pragma once
// The settings file beside the program, read and written by our own small class.
//
// Sections and keys are matched without case (Turkish letters included: "TESİS", "tesis" and "Tesis"
// name the same key). The file is read as UTF-8; a file that is not valid UTF-8 is read as code page
// 1254, which is what older Windows copies of the file hold. Writing keeps every line it does not
// change (comments, unknown sections and keys, their order and spelling) and writes UTF-8.
//
// Several screens and commands read their own sections ("Tema", "TUTANAK", "KUTUK", "BTAPU", …)
// through this class; each opens the file, reads or changes what it needs and saves.

#include <QString>
#include <QStringList>
#include <vector>

namespace orv {

class IniFile {
public:
    IniFile() = default;
    // Reads the file when it exists; a missing file gives an empty settings file bound to the path.
    explicit IniFile(const QString& path);

    // Replaces the content with the file's; false (and empty content) when it cannot be read.
    bool load(const QString& path);
    // Parses text that was read some other way; encoding rules as for files.
    void parse(const QByteArray& bytes);
    // Writes atomically to the bound path (the folder is created when missing).
    bool save() const;
    bool saveAs(const QString& path);
    QString path() const { return m_path; }
    // True when the last load found code page 1254 rather than UTF-8.
    bool wasLegacyEncoding() const { return m_legacyEncoding; }

    bool hasSection(const QString& section) const;
    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    int intValue(const QString& section, const QString& key, int defaultValue) const;
    // Accepts a comma or a dot as the decimal mark; writes with a dot.
    double doubleValue(const QString& section, const QString& key, double defaultValue) const;
    // "1", "true", "evet" are true; "0", "false", "hayır" false; anything else gives the default.
    bool boolValue(const QString& section, const QString& key, bool defaultValue) const;

    void setValue(const QString& section, const QString& key, const QString& value);
    void setInt(const QString& section, const QString& key, int value);
    void setDouble(const QString& section, const QString& key, double value);
    void setBool(const QString& section, const QString& key, bool value);
    void remove(const QString& section, const QString& key);
    void removeSection(const QString& section);

    // Section names and the keys of one section as spelt in the file, in file order.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // The file's text as it would be saved.
    QString toText() const;

private:
    struct Line {
        QString text;      // the line as read, or as written for a changed entry
        QString key;       // empty for comments, blank lines and junk
        QString value;
    };
    struct Section {
        QString name;      // as spelt in the file; empty for lines before the first section
        std::vector<Line> lines;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    const Line* findLine(const QString& section, const QString& key) const;

    QString m_path;
    std::vector<Section> m_sections;
    QString m_eol = QStringLiteral("\n");
    bool m_legacyEncoding = false;
};

// The program's settings file: "<program folder>/orvanta.INI", shared by orvanta and orvanta-cli.
QString settingsFilePath();

} // namespace orv
