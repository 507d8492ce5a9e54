/*
 * Collects text pieces in call order, each marked as markup or data, for Translate to flatten
 * later. Empty pieces add no segment, and the returned reference lets calls be chained.
 */
#include "reports/posprinter/PosText.h"

TPosText& TPosText::Markup(const QString& text)
{
    if (!text.isEmpty())
        segments_.push_back({text, false});
    return *this;
}

TPosText& TPosText::Data(const QString& text)
{
    if (!text.isEmpty())
        segments_.push_back({text, true});
    return *this;
}

TPosText& TPosText::Append(const TPosText& other)
{
    segments_.insert(segments_.end(), other.segments_.begin(), other.segments_.end());
    return *this;
}

QString TPosText::Joined() const
{
    QString text;
    for (const Segment& segment : segments_)
        text += segment.Text;
    return text;
}
