#include "host/store/write_ahead_log.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace host {
namespace {

constexpr std::size_t kLogHeader = 32;
constexpr std::size_t kFrameHeader = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit says the checksums read words big-endian
constexpr std::uint32_t kVersion = 3007000;
// The index's header: two copies of 48 bytes; the log's salts are kept in it as the log's bytes.
constexpr std::size_t kIndexHeader = 48;
constexpr std::size_t kIndexIsInit = 12;
constexpr std::size_t kIndexFrames = 16;
constexpr std::size_t kIndexSalts = 32;

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::vector<unsigned char> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The log's running checksum over `size` bytes (a multiple of 8) from `data`.
class Checksum {
  public:
    explicit Checksum(bool bigEndian) : bigEndian_(bigEndian) {}
    void Add(const unsigned char* data, std::size_t size) {
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            s0_ += Word(data + i) + s1_;
            s1_ += Word(data + i + 4) + s0_;
        }
    }
    bool Matches(const unsigned char* stored) const {
        return BigEndian32(stored) == s0_ && BigEndian32(stored + 4) == s1_;
    }

  private:
    std::uint32_t Word(const unsigned char* p) const {
        if (bigEndian_) return BigEndian32(p);
        std::uint32_t w = 0;
        std::memcpy(&w, p, 4);  // the machine's order: SQLite wrote it on this kind of machine
        return w;
    }
    bool bigEndian_;
    std::uint32_t s0_ = 0;
    std::uint32_t s1_ = 0;
};

// Where the database header keeps the save's identity (SQLite's user version).
constexpr std::size_t kIdentity = 60;

struct DatabaseHeader {
    std::uint32_t pageSize;
    std::uint32_t identity;
};

std::optional<DatabaseHeader> ReadDatabaseHeader(const std::filesystem::path& database) {
    std::ifstream in(database, std::ios::binary);
    std::array<unsigned char, 100> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) return std::nullopt;
    const std::uint32_t size = std::uint32_t(header[16]) << 8 | header[17];
    return DatabaseHeader{size == 1 ? 65536u : size, BigEndian32(header.data() + kIdentity)};
}

LogCheck Found(LogCheck::Verdict verdict, std::string reason) {
    return {verdict, std::move(reason)};
}

}  // namespace

LogCheck CheckWriteAheadLog(const std::filesystem::path& database) {
    using Verdict = LogCheck::Verdict;
    std::filesystem::path logPath = database;
    logPath += "-wal";
    std::filesystem::path indexPath = database;
    indexPath += "-shm";
    std::error_code error;
    if (!std::filesystem::is_regular_file(logPath, error) || std::filesystem::file_size(logPath, error) == 0)
        return {};
    // A file that is no database is kept aside whole, log and all, by the open.
    const auto database_ = ReadDatabaseHeader(database);
    if (!database_) return {};
    const auto pageSize = std::optional<std::uint32_t>(database_->pageSize);

    const std::vector<unsigned char> log = ReadAll(logPath);
    if (log.size() < kLogHeader) return Found(Verdict::Damaged, "shorter than a log header");
    const unsigned char* h = log.data();
    const std::uint32_t magic = BigEndian32(h);
    if ((magic & ~1u) != kMagic || BigEndian32(h + 4) != kVersion)
        return Found(Verdict::Damaged, "not a write-ahead log header");
    Checksum headerSum(magic & 1);
    headerSum.Add(h, 24);
    if (!headerSum.Matches(h + 24)) return Found(Verdict::Damaged, "the log header's checksum is wrong");
    if (BigEndian32(h + 8) != *pageSize)
        return Found(Verdict::Foreign, "its page size is not the database's");

    const std::vector<unsigned char> index = ReadAll(indexPath);
    const std::size_t frameSize = kFrameHeader + *pageSize;
    const std::size_t frames = (log.size() - kLogHeader) / frameSize;
    if (index.size() >= 2 * kIndexHeader &&
        std::memcmp(index.data(), index.data() + kIndexHeader, kIndexHeader) == 0 &&
        index[kIndexIsInit] != 0) {
        std::uint32_t indexedFrames = 0;
        std::memcpy(&indexedFrames, index.data() + kIndexFrames, 4);
        if (indexedFrames > 0 && std::memcmp(index.data() + kIndexSalts, h + 16, 8) != 0)
            return Found(Verdict::Foreign, "its salts are not those its index beside it holds");
    } else if (index.empty() && frames > 0) {
        return Found(Verdict::Foreign, "it has frames but no index beside it");
    }

    // The frames SQLite replays: those of this log's salts with a running checksum that holds, up to
    // the last one that ends a commit.
    Checksum sum(magic & 1);
    sum.Add(h, 24);
    std::size_t current = 0;  // frames of this log's salts with a sound checksum
    std::size_t committed = 0;
    bool broken = false;
    for (std::size_t i = 0; i < frames; ++i) {
        const unsigned char* f = h + kLogHeader + i * frameSize;
        if (std::memcmp(f + 8, h + 16, 8) != 0) break;  // left from an earlier log: never replayed
        sum.Add(f, 8);
        sum.Add(f + kFrameHeader, *pageSize);
        if (!sum.Matches(f + 16)) {
            broken = true;
            break;
        }
        current = i + 1;
        if (BigEndian32(f + 4) != 0) committed = current;
        // The first page carries the save's identity: another save's log overwrites it with its own.
        const std::uint32_t identity = BigEndian32(f + kFrameHeader + kIdentity);
        if (BigEndian32(f) == 1 && database_->identity != 0 && identity != database_->identity)
            return Found(Verdict::Foreign, "it was written for another save");
    }
    const std::size_t tail = (log.size() - kLogHeader) % frameSize;
    const unsigned char* partial = h + kLogHeader + frames * frameSize;
    const bool cutFrame =
        current == frames && tail > 0 && (tail < kFrameHeader || std::memcmp(partial + 8, h + 16, 8) == 0);
    if (broken) return Found(Verdict::Cut, "a frame's checksum is wrong");
    if (current > committed) return Found(Verdict::Cut, "its last commit is not whole");
    if (cutFrame) return Found(Verdict::Cut, "it ends inside a frame");
    return {Verdict::Sound, {}};
}

}  // namespace host
