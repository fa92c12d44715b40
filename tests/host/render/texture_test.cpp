// Which rows of a texture a backend has to send again after a change; the smaller levels made on the
// CPU; textures loaded from files, decoded when first read.
#include "host/render/texture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "asset_dir_fixture.h"
#include "host/core/asset_error.h"
#include "host/core/log.h"
#include "host/render/texture_levels.h"

namespace {

using host::Color;
using host::Texture;

TEST(TextureTest, WrittenBlocksLandClippedAndReportTheirRows) {
    Texture t(8, 8, Color(0.0f));
    const auto start = t.Version();
    // 3 columns by 2 rows at 4 bytes a pixel, all zero at first; the loop sets red and alpha,
    // which gives opaque red.
    std::vector<std::uint8_t> block(3 * 2 * 4);
    for (std::size_t i = 0; i < block.size(); i += 4) block[i] = block[i + 3] = 255;
    // Covers columns 6 to 8 and rows 3 to 4. Column 8 lies outside the 8-wide texture, so only
    // columns 6 and 7 are written.
    t.WriteBlock(6, 3, 3, 2, block);  // one column hangs off the right edge
    EXPECT_EQ(t.GetPixel(6, 3), Color(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(7, 4), Color(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(5, 3), Color(0.0f));
    EXPECT_EQ(t.GetPixel(6, 5), Color(0.0f));

    const auto rows = t.ChangedRowsSince(start);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->first, 3);
    // The end is one past the last changed row: rows 3 and 4 give 3 to 5.
    EXPECT_EQ(rows->end, 5);

    t.SetPixel(0, 7, Color(1.0f));
    // One range has to cover both changes, so rows 5 and 6 are included although nothing wrote to
    // them.
    const auto both = t.ChangedRowsSince(start);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->first, 3);
    EXPECT_EQ(both->end, 8) << "every row changed since then";
    const auto last = t.ChangedRowsSince(t.Version() - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->first, 7);
    // A caller that is up to date gets a range ending at 0, not an empty result; the empty result
    // means that everything must be sent.
    EXPECT_EQ(t.ChangedRowsSince(t.Version())->end, 0) << "nothing new";
}

TEST(TextureTest, WholeChangesAndLongHistoriesSendEverythingAgain) {
    Texture t(4, 4);
    const auto start = t.Version();
    t.SetFilter(host::TextureFilter::Linear);
    EXPECT_FALSE(t.ChangedRowsSince(start)) << "sampling changes need a full upload";
    const auto afterFilter = t.Version();
    // Forty writes put afterFilter 40 versions back, beyond what the history holds, while three
    // versions back can still be answered. The modulo keeps the row within 0 to 3.
    for (int i = 0; i < 40; ++i) t.SetPixel(0, i % 4, Color(0.5f));
    EXPECT_FALSE(t.ChangedRowsSince(afterFilter)) << "older than the kept history";
    EXPECT_TRUE(t.ChangedRowsSince(t.Version() - 3));
    // Fill counts as a whole change, so even one version back has no row range.
    t.Fill(Color(0.0f));
    EXPECT_FALSE(t.ChangedRowsSince(t.Version() - 1));
}

TEST(TextureLevelsTest, EachTexelIsTheRoundedMeanOfTheBlockItCovers) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<int> red;  // one channel; the others follow it
        int halfWidth, halfHeight;
        std::vector<int> expected;
    };
    // Sums behind the expected values: 10+20+30+41 is 101, a quarter of which is 25.25, giving 25;
    // 0+0+1+1 gives 0.5, which rounds to 1. In the 4x2 case the left block is 0+4+8+4, mean 4, and
    // the right 100+100+200+0, mean 100. The 1x4 case reads its only column twice, so 0 and 8 give
    // 4, and 100 and 200 give 150.
    const Case cases[] = {
        {"2x2", 2, 2, {10, 20, 30, 41}, 1, 1, {25}},
        {"rounds half up", 2, 2, {0, 0, 1, 1}, 1, 1, {1}},
        {"4x2", 4, 2, {0, 4, 100, 100, 8, 4, 200, 0}, 2, 1, {4, 100}},
        {"odd width drops the last column", 3, 2, {10, 10, 255, 30, 30, 255}, 1, 1, {20}},
        {"a side of one is read twice", 1, 4, {0, 8, 100, 200}, 1, 2, {4, 150}},
        {"1x1 stays", 1, 1, {77}, 1, 1, {77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> rgba;
        // Red is repeated in alpha while green stays 0 and blue 255, so a mix-up between channels
        // would show.
        for (int r : c.red)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(r), 0, 255, static_cast<std::uint8_t>(r)});
        std::vector<std::uint8_t> half;
        host::HalveRgba(rgba, c.width, c.height, half);
        // Halving rounds down but stops at 1: a side of 3 becomes 1, and a side of 1 stays 1.
        EXPECT_EQ(host::HalfSide(c.width), c.halfWidth);
        EXPECT_EQ(host::HalfSide(c.height), c.halfHeight);
        ASSERT_EQ(half.size(), c.expected.size() * 4);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(half[i * 4], c.expected[i]) << "texel " << i;
            EXPECT_EQ(half[i * 4 + 1], 0);
            EXPECT_EQ(half[i * 4 + 2], 255);
            EXPECT_EQ(half[i * 4 + 3], c.expected[i]) << "alpha averages alike";
        }
    }
}

// Files put under Root() are found by Textures::Load through their relative names.
class TextureFileTest : public AssetDirTest {};

TEST_F(TextureFileTest, ALoadReadsTheHeaderAndThePixelsComeWhenFirstRead) {
    Texture picture(3, 2, Color(0, 0, 1, 1));
    // Only the far corner is red, so swapped or flipped rows and columns would be noticed.
    picture.SetPixel(2, 1, Color(1, 0, 0, 1));
    ASSERT_TRUE(host::SavePng(picture, Root() / "skin.png"));
    Texture& loaded = host::Textures::Load("skin.png");
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Height(), 2);
    EXPECT_EQ(&host::Textures::Load("skin.png"), &loaded) << "shared by path";
    EXPECT_EQ(loaded.GetPixel(2, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(loaded.GetPixel(0, 0), Color(0, 0, 1, 1));
    // Decoding again must leave the version alone, since a new version tells a backend that the
    // content changed.
    const auto version = loaded.Version();
    loaded.ReleasePixels();  // as a backend does once it holds them
    EXPECT_EQ(loaded.GetPixel(2, 1), Color(1, 0, 0, 1)) << "decoded again";
    EXPECT_EQ(loaded.Version(), version);
    // After this write the file no longer matches the texture, so dropping the pixels would lose
    // the change.
    loaded.SetPixel(0, 0, Color(0, 1, 0, 1));
    loaded.ReleasePixels();
    EXPECT_EQ(loaded.GetPixel(0, 0), Color(0, 1, 0, 1)) << "a changed texture keeps its pixels";
    picture.ReleasePixels();
    EXPECT_EQ(picture.GetPixel(2, 1), Color(1, 0, 0, 1)) << "and so does one made in code";

    Write("text.png", "not a picture");
    EXPECT_THROW(host::Textures::Load("text.png"), host::AssetError) << "the header is checked at once";
    EXPECT_THROW(host::Textures::Load("missing.png"), host::AssetError);
}

TEST_F(TextureFileTest, APictureDamagedPastItsHeaderIsLoggedAndDrawnTransparent) {
    ASSERT_TRUE(host::SavePng(Texture(16, 16, Color(1.0f)), Root() / "cut.png"));
    std::string bytes;
    {
        // The inner scope closes the file before it is written again below.
        std::ifstream in(Root() / "cut.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The header, and the pixels cut short.
    std::ofstream(Root() / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() - 30);
    // Keeps the expected error off the console and starts the count from zero; echo is turned back
    // on at the end.
    host::Log::SetEcho(false);
    host::Log::Clear();
    // Loading succeeds because the header is whole; the damage only comes to light at the first
    // pixel read.
    Texture& cut = host::Textures::Load("cut.png");
    EXPECT_EQ(cut.Width(), 16);
    EXPECT_EQ(cut.GetPixel(3, 3), Color(0.0f));
    // The buffer has its full size, 1024 bytes, even though decoding failed, so code that indexes
    // by width and height stays in range.
    EXPECT_EQ(cut.Pixels().size(), 16u * 16u * 4u);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "cut.png"), 1);
    cut.GetPixel(4, 4);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "cut.png"), 1) << "once";
    host::Log::SetEcho(true);
}

}  // namespace
