#pragma once
// Rich text of the minutes templates and of stored formatted texts: our own RTF 1.x reader into a
// QTextDocument and writer from one. The reader draws text, character formatting (font, size, bold,
// italic, underline, strike, colour, super/subscript) and paragraph formatting (alignment, indents,
// spacing, tab stops); it skips what it does not draw (pictures, field instructions, style sheet,
// document info, headers and footers, unknown \* destinations) without losing the text around it.
// Neither side needs a QGuiApplication: only format properties are set, no QFont is resolved.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace orv::rtf {

struct ReadResult {
    bool ok = false;
    // Turkish, for the user: "RTF dosyası okunamadı: …". Empty when ok.
    QString error;
};

// Replaces the content of doc by the RTF text. On a damaged file (truncated, unbalanced braces)
// the document keeps what could be read and the result carries the message; input that is not RTF
// at all leaves the document empty.
ReadResult read(const QByteArray& rtf, QTextDocument& doc);
ReadResult readFile(const QString& path, QTextDocument& doc);

// RTF 1.x: \ansi\ansicpg1254, a font and a colour table, \'hh for code page 1254 characters and
// \uN? for the others.
QByteArray write(const QTextDocument& doc);
// Writes atomically (temporary file, then rename); false with a Turkish message on failure.
bool writeFile(const QTextDocument& doc, const QString& path, QString* error = nullptr);

// Paragraphs joined with "\n"; line breaks inside a paragraph become "\n" as well.
QString plainText(const QTextDocument& doc);

// True when the bytes look like RTF ("{\rtf" after optional white space).
bool looksLikeRtf(const QByteArray& data);

} // namespace orv::rtf
