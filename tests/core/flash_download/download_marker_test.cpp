/*
 * Feeds text lines to DownloadMarker one at a time and checks when push_line reports the
 * download-start marker, which is matched in any ASCII case even when it is split over several
 * lines. It also checks that the text kept between lines stays short and begins on a whole
 * character.
 */
#include "core/flash_download/download_marker.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

TEST(DownloadMarker, FindsTheMarkerAcrossLinesIgnoringAsciiCase)
{
    struct Case {
        const char* what;
        std::vector<const char*> lines;
        int seen_at; // index of the line that completes the marker, -1 for none
    };
    const Case cases[] = {
        {"one line", {"boot", "== Flash Download Start =="}, 1},
        {"split across lines", {"... Flash Down", "load Start ..."}, 1},
        {"split in three", {"fla", "sh download st", "ART"}, 2},
        {"lines join without a blank", {"flash download", "start"}, -1},
        {"long text between pieces", {"flash down", "xxxxxxxxxxxxxxxxxxxxxxxx", "load start"}, -1},
        {"unrelated", {"download finished"}, -1},
    };
    for (const Case& c : cases) {
        DownloadMarker marker;
        // Only the first line that reports the marker is recorded; later true results are ignored,
        // so seen_at names the line that completes the marker.
        int seen = -1;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            if (marker.push_line(c.lines[i]) && seen < 0)
                seen = static_cast<int>(i);
        EXPECT_EQ(seen, c.seen_at) << c.what;
    }
}

TEST(DownloadMarker, TailStaysShortAndStartsOnACharacter)
{
    DownloadMarker marker;
    EXPECT_FALSE(marker.push_line("some very long line of text before \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));
    // The kept tail holds at most 19 bytes, one fewer than the 20 characters of "flash download
    // start".
    EXPECT_LE(marker.tail().size(), 19U);
    // The first kept byte must not be a UTF-8 continuation byte (top bits 10), so trimming the
    // tail never starts in the middle of a character.
    EXPECT_NE(static_cast<unsigned char>(marker.tail()[0]) & 0xC0, 0x80);
    EXPECT_TRUE(marker.push_line("\xC3\xA9"
                                 "flash download start"));
    // A match empties the tail, so the same text cannot complete a second marker.
    EXPECT_TRUE(marker.tail().empty());
}

} // namespace
} // namespace kelvo
