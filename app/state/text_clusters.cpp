/*
 * Counts clusters by stepping past each boundary after the start; empty text counts 0.
 */
#include "app/state/text_clusters.hpp"

#include <QTextBoundaryFinder>

namespace kelvo {

int grapheme_count(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace kelvo
