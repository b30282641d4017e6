/*
 * Filters text by whole code points, so a surrogate pair is kept or dropped as one.
 */
#include "base/QuotedText.h"

QString quotedText(QStringView text, qsizetype maxLength)
{
    QString kept;
    kept.reserve(qMin(text.size(), maxLength + 1));
    for (const char32_t code : text.toUcs4()) {
        switch (QChar::category(code)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Surrogate:
        case QChar::Other_NotAssigned:
            continue;
        default:
            break;
        }
        // Checked before appending, so the ellipsis needs a further kept character: at maxLength
        // 3, "abc" stays and "abcd" becomes "abc…".
        if (kept.size() >= maxLength) {
            kept += QChar(0x2026);
            break;
        }
        kept += QString::fromUcs4(&code, 1);
    }
    return kept;
}
