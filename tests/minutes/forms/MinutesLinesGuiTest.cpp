/*
 * Checks that fontWrapper splits a paragraph into line lengths that each fit the width when drawn
 * and add up to the whole text, and that textLines gives one more line for a hard break.
 */
#include "minutes/MinutesPages.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace orv::minutes;

// The editing box counts lines as drawn: Arial 13 px in a box about 663 px wide.
TEST(MinutesFontWrapper, WrapsAsDrawnAndCoversTheWholeParagraph)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    const qreal width = 663;
    QString para;
    for (int i = 0; i < 40; ++i)
        para += QStringLiteral("Çekişmesiz ve aralıksız olarak malik sıfatıyla zilyet %1 ").arg(i);
    const QList<int> lengths = fontWrapper(font, width)(para);
    ASSERT_GT(lengths.size(), 10);
    int total = 0;
    const QFontMetricsF fm(font);
    for (int len : lengths) {
        // Trimmed so the space a break leaves at a line's end is not measured; one pixel allows
        // for rounding.
        EXPECT_LE(fm.horizontalAdvance(para.mid(total, len).trimmed()), width + 1);
        total += len;
    }
    EXPECT_EQ(total, para.size());

    const QString text = para + QStringLiteral("\nİmza");
    const QList<TextLine> lines = textLines(text, fontWrapper(font, width));
    EXPECT_EQ(lines.size(), lengths.size() + 1);
    // The last line starts one past the paragraph, just after the newline.
    EXPECT_EQ(lines.last().start, para.size() + 1);
}
