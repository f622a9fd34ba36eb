#pragma once
// How one grid cell is written, decided once for every output format: by the column's type first,
// then by the value (a text in a number column that is not a number stays a text).

#include "grid/GridTable.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>

namespace orv::grid {

struct GridCell {
    enum class Kind { Empty, Text, Integer, Float, Date, Boolean };
    Kind kind = Kind::Empty;
    QString text;        // Text
    qint64 integer = 0;  // Integer, Boolean (0/1)
    double number = 0;   // Float
    QDateTime dateTime;  // Date (time 00:00 for a plain date)

    static GridCell of(const QVariant& value, ColumnType type);

    // dd/MM/yyyy, with HH:mm when the value has a time of day.
    QString dateText() const;
    // The number with a dot and no grouping, shortest exact form, never in exponent form.
    QString numberText() const;
    void appendNumberText(QByteArray& out) const;
    // Texts shown for a boolean cell.
    QString booleanText() const { return integer ? QStringLiteral("Evet") : QStringLiteral("Hayır"); }
};

// Whether a stored UTF-8 text reaches a text cell unchanged, so that a writer may copy its bytes:
// valid UTF-8 that reads into a QString and back as the same bytes (no leading byte order mark,
// which that reading drops), without control characters and without any byte of `escaped`.
class PlainUtf8Text {
public:
    explicit constexpr PlainUtf8Text(const char* escaped = "")
    {
        for (int u = 0; u < 0x20; ++u)
            m_stops[u] = true;
        for (const char* e = escaped; *e; ++e)
            m_stops[static_cast<unsigned char>(*e)] = true;
    }
    bool accepts(QByteArrayView bytes) const;

private:
    std::array<bool, 256> m_stops{}; // the bytes that rule a text out
};

} // namespace orv::grid
