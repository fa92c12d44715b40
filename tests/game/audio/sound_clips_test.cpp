// The authored clips: every one the scene names is a short 16-bit PCM file that never reaches full
// scale and starts and ends at silence, so that a cut-off or a new start makes no click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/core/resources.h"

#include "host/core/json.h"

namespace gametest {
namespace {

// Reads the clip names out of the scene's SoundManager components, decodes each named WAV file by
// hand and checks its format, length, loudness and quiet ends. ReadWav walks the file's chunks and
// fills a Pcm, which the test then measures. A file that can't be read or isn't RIFF/WAVE leaves
// Pcm at its zero defaults, so it fails the bit-depth check.
struct Pcm {
    int rate = 0, channels = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// The "fmt " and "data" chunks of a RIFF WAVE file; empty on anything else.
Pcm ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Pcm pcm;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return pcm;
    // WAV numbers are little-endian. Each char goes through uint8_t first, since a negative char
    // would smear its sign bits over the high byte: 0x44, 0xAC gives 0xAC44, or 44100.
    auto u16 = [&](std::size_t at) {
        return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at) | std::uint32_t(u16(at + 2)) << 16); };
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        if (!std::memcmp(bytes.data() + at, "fmt ", 4)) {
            // Offsets count from the chunk's id: 8 bytes of id and size, then a 2-byte format tag,
            // so channels sit at 10, rate at 12 and bits at 22.
            pcm.channels = u16(at + 10);
            pcm.rate = static_cast<int>(u32(at + 12));
            pcm.bits = u16(at + 22);
        } else if (!std::memcmp(bytes.data() + at, "data", 4) && at + 8 + size <= bytes.size()) {
            pcm.samples.resize(size / 2);
            std::memcpy(pcm.samples.data(), bytes.data() + at + 8, size / 2 * 2);
        }
        // RIFF pads chunks of odd size to an even length, so a size of 5 moves on by 8 + 5 + 1 =
        // 14 bytes.
        at += 8 + size + (size & 1);
    }
    return pcm;
}

TEST(SoundClips, TheSceneNamesFiveShortCleanClips) {
    const auto scene = host::Resources::LoadJson("scenes/main.json");
    std::vector<std::string> clips;
    for (const auto& object : scene.at("objects"))
        for (const auto& c : object.value("components", host::Json::array()))
            if (c.value("type", "") == "SoundManager")
                for (const char* field :
                     {"click", "skinUnlocked", "skinUnlockFailed", "obstacle", "levelComplete"})
                    clips.push_back(c.at(field).get<std::string>());
    ASSERT_EQ(clips.size(), 5u);
    for (const std::string& clip : clips) {
        SCOPED_TRACE(clip);
        const Pcm pcm = ReadWav(host::Resources::Root() / clip);
        ASSERT_EQ(pcm.bits, 16);
        EXPECT_EQ(pcm.channels, 1);
        ASSERT_GT(pcm.rate, 0);
        ASSERT_FALSE(pcm.samples.empty());
        // Dividing the sample count by the rate gives seconds only for one channel, which the
        // check above expects.
        const double seconds = double(pcm.samples.size()) / pcm.rate;
        EXPECT_LE(seconds, 1.5);
        int peak = 0;
        // Widened to int before abs, so that -32768 gives 32768.
        for (const std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32767 * 0.8) << "headroom";
        EXPECT_GT(peak, 32767 * 0.3) << "audible";
        EXPECT_LT(std::abs(int(pcm.samples.front())), 200);
        EXPECT_LT(std::abs(int(pcm.samples.back())), 200);
    }
}

}  // namespace
}  // namespace gametest
