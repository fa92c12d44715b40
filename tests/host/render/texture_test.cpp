// Which rows of a texture a backend has to send again after a change.
#include "host/render/texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::Color;
using host::Texture;

TEST(TextureTest, WrittenBlocksLandClippedAndReportTheirRows) {
    Texture t(8, 8, Color(0.0f));
    const auto start = t.Version();
    // Three pixels wide, two high, four bytes each. Setting bytes 0 and 3 of a pixel to 255 makes
    // it opaque red.
    std::vector<std::uint8_t> block(3 * 2 * 4);
    for (std::size_t i = 0; i < block.size(); i += 4) block[i] = block[i + 3] = 255;
    // Columns 6 and 7 of rows 3 and 4 are written; column 8 lies outside the 8-wide texture.
    t.WriteBlock(6, 3, 3, 2, block);  // one column hangs off the right edge
    EXPECT_EQ(t.GetPixel(6, 3), Color(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(7, 4), Color(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(5, 3), Color(0.0f));
    EXPECT_EQ(t.GetPixel(6, 5), Color(0.0f));

    const auto rows = t.ChangedRowsSince(start);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->first, 3);
    // The end is exclusive: rows 3 and 4 give 3 to 5.
    EXPECT_EQ(rows->end, 5);

    t.SetPixel(0, 7, Color(1.0f));
    const auto both = t.ChangedRowsSince(start);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->first, 3);
    // The ranges 3 to 5 and 7 to 8 merge into one span, which also covers the untouched rows 5 and
    // 6.
    EXPECT_EQ(both->end, 8) << "every row changed since then";
    const auto last = t.ChangedRowsSince(t.Version() - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->first, 7);
    // No change gives a range ending at 0, whereas an empty result asks for a full upload.
    EXPECT_EQ(t.ChangedRowsSince(t.Version())->end, 0) << "nothing new";
}

TEST(TextureTest, WholeChangesAndLongHistoriesSendEverythingAgain) {
    Texture t(4, 4);
    const auto start = t.Version();
    t.SetFilter(host::TextureFilter::Linear);
    EXPECT_FALSE(t.ChangedRowsSince(start)) << "sampling changes need a full upload";
    const auto afterFilter = t.Version();
    for (int i = 0; i < 40; ++i) t.SetPixel(0, i % 4, Color(0.5f));
    EXPECT_FALSE(t.ChangedRowsSince(afterFilter)) << "older than the kept history";
    EXPECT_TRUE(t.ChangedRowsSince(t.Version() - 3));
    t.Fill(Color(0.0f));
    EXPECT_FALSE(t.ChangedRowsSince(t.Version() - 1));
}

}  // namespace
