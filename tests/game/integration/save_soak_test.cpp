// A soak of the save file on a tiny file system that fills and frees while the bot plays 50 levels and
// buys skins, with a restart every few levels: each restart finds the values of one moment of play,
// coins = rewards - prices, and never less progress than the previous restart found.
//
// It needs a file system of its own: tests/app/save_soak_test.sh makes one (an ext4 loop mount with
// 1 KB blocks as root, a size-limited tmpfs in a user namespace otherwise) and names it in
// QUARRO_SOAK_DIR; without it the test is skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "game/app/play_counters.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/coin_manager.h"
#include "game/session_fixture.h"
#include "game/skins/skin_manager.h"
#include "host/store/save_file.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

// Takes the file system's free space and gives it back.
class Filler {
  public:
    explicit Filler(fs::path file) : file_(std::move(file)) {}
    ~Filler() { Free(); }

    // Leaves about `room` bytes free (none: the disk is full).
    void Fill(std::size_t room) {
        Free();
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << file_;
        static const std::vector<char> block(4096, 'f');
        std::size_t written = 0;
        for (std::size_t chunk = block.size(); chunk > 0;) {
            const ssize_t n = ::write(fd, block.data(), chunk);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == ENOSPC) {
                chunk /= 2;  // the last blocks, down to single bytes
            } else if (n < 0) {
                ADD_FAILURE() << "filling: " << std::strerror(errno);
                break;
            }
        }
        ::fsync(fd);
        if (room > 0) ::ftruncate(fd, static_cast<off_t>(written > room ? written - room : 0));
        ::fsync(fd);
        ::close(fd);
    }
    void Free() {
        std::error_code ignored;
        fs::remove(file_, ignored);
    }

  private:
    fs::path file_;
};

class SaveSoak : public quarro_test::SessionTest {
  protected:
    static constexpr int kLevels = 50;
    static constexpr int kLevelsPerRun = 4;
    static constexpr int kPhaseFrames = 400;  // the disk changes between full and free this often
    // Room left by each phase in turn: full, a few blocks (some commits go in), full, free.
    static constexpr std::size_t kRooms[] = {0, 16 * 1024, 0, std::size_t(-1)};

    void SetUp() override {
        quarro_test::SessionTest::SetUp();
        const char* mount = std::getenv("QUARRO_SOAK_DIR");
        if (!mount) GTEST_SKIP() << "needs a tiny file system of its own: tests/app/save_soak_test.sh";
        mount_ = mount;
        fs::remove_all(dataDir_);
        dataDir_ = mount_ / "data";
        fs::remove_all(dataDir_);
        filler_.emplace(mount_ / "filler");
        host::Log::SetEcho(false);
    }
    void TearDown() override {
        counters_.reset();
        quarro_test::SessionTest::TearDown();
        filler_.reset();
        host::Log::SetEcho(true);
    }

    void Launch() {
        counters_.reset();
        host::Log::Clear();
        Start();
        counters_.emplace(session_->Engine());
        Frames(2);
    }
    // One frame, the disk's phase moving on every kPhaseFrames.
    void Frame() {
        if (++frame_ % kPhaseFrames == 0) {
            const std::size_t room = kRooms[(frame_ / kPhaseFrames) % std::size(kRooms)];
            if (room == std::size_t(-1)) {
                filler_->Free();
            } else {
                filler_->Fill(room);
            }
        }
        session_->Frame();
    }
    // The bot plays until one more level is completed; the success screen then gives way to the start.
    bool PlayOneLevel() {
        Quarro::AutoplayBot bot;
        const int goal = counters_->LevelsCompleted() + 1;
        for (int i = 0; i < 60 * 120 && counters_->LevelsCompleted() < goal; ++i) {
            bot.Play(session_->Engine());
            Frame();
        }
        if (counters_->LevelsCompleted() < goal) return false;
        for (int i = 0; i < 90; ++i) Frame();  // the success screen shows
        Tap();
        for (int i = 0; i < 60; ++i) Frame();
        return true;
    }
    // Buys the cheapest skin not owned yet when the balance allows it, through the store's cells.
    void BuyWhatTheBalanceAllows() {
        struct Offer {
            const char* tab;
            int cell;
            int index;
            int price;
        };
        std::optional<Offer> best;
        const auto consider = [&](const char* tab, const std::vector<Quarro::SkinInfo>& skins) {
            for (int k = 0; k < static_cast<int>(skins.size()); ++k) {
                if (Quarro::SkinManager::IsSkinUnlocked(skins[k].index)) continue;
                if (!best || skins[k].price < best->price)
                    best = Offer{tab, k, skins[k].index, skins[k].price};
            }
        };
        consider("BallTab", Quarro::SkinManager::GetBallSkins());
        consider("HoleTab", Quarro::SkinManager::GetHoleSkins());
        if (!best || !Quarro::CoinManager::IsCoinsEnough(best->price)) return;
        Click("StoreButton");
        for (int i = 0; i < 20; ++i) Frame();
        Click(best->tab);
        Click("Canvas/Store/Cells/Cell" + std::to_string(best->cell));
        EXPECT_TRUE(Quarro::SkinManager::IsSkinUnlocked(best->index)) << "bought skin " << best->index;
        ++purchases_;
        Click("CloseButton");
        for (int i = 0; i < 40; ++i) Frame();
    }

    // What the save holds adds up: every completed level paid its reward, every owned skin its price.
    void ExpectConsistent(int restart) {
        host::KeyValueStore& store = session_->Store();
        const int level = store.GetInt("level", 0);
        int prices = 0;
        for (int index : Quarro::SkinManager::GetUnlockedSkinIndexes()) {
            const bool ball = Quarro::SkinManager::BallSkinsContains(index);
            prices +=
                (ball ? Quarro::SkinManager::GetBallSkin(index) : Quarro::SkinManager::GetHoleSkin(index))
                    .price;
        }
        EXPECT_EQ(store.GetInt("Coins", 0), level * Quarro::CoinManager::GetLevelReward() - prices)
            << "restart " << restart << " at level " << level << ", skins "
            << store.GetString(Quarro::SkinManager::UnlockedSkinsKey, "(defaults)");
        EXPECT_GE(level, lastLevel_) << "restart " << restart << ": progress found before is gone"
                                     << StoreLog();
        lastLevel_ = level;
    }

    static std::string StoreLog() {
        std::string text;
        for (const host::LogEntry& e : host::Log::Entries())
            if (e.module == "store") text += "\n  " + e.message;
        return text;
    }

    fs::path mount_;
    std::optional<Filler> filler_;
    std::optional<Quarro::PlayCounters> counters_;
    long frame_ = 0;
    int lastLevel_ = 0;
    int purchases_ = 0;
};

TEST_F(SaveSoak, EveryRestartFindsCoinsEqualToRewardsLessPricesWhileTheDiskFillsAndFrees) {
    int played = 0;
    int unsaved = 0;  // runs whose last writes could not be saved at exit
    int restarts = 0;
    while (played < kLevels) {
        Launch();
        ExpectConsistent(restarts);
        for (int k = 0; k < kLevelsPerRun && played < kLevels; ++k) {
            ASSERT_TRUE(PlayOneLevel()) << "level " << played;
            ++played;
            BuyWhatTheBalanceAllows();
        }
        if (!session_->FinishSaving()) ++unsaved;
        counters_.reset();
        session_.reset();
        ++restarts;
    }
    // With room again, the last run's values all go in.
    filler_->Free();
    Launch();
    ExpectConsistent(restarts);
    EXPECT_TRUE(session_->FinishSaving());
    std::cout << "soak: " << played << " levels, " << purchases_ << " purchases, " << restarts
              << " restarts (" << unsaved << " ended on a full disk), last level found " << lastLevel_
              << "\n";
    EXPECT_GT(purchases_, 5);
}

// A save file on a disk with no room left for the log's shared index (the first thing SQLite maps)
// opens with its values, instead of a store in memory that starts from nothing, and its writes wait
// for room and then go in.
TEST_F(SaveSoak, ASaveOnAFullDiskOpensWithItsValuesAndSavesOnceThereIsRoom) {
    {
        host::SaveFile seed(host::SqliteStore::Open(dataDir_));
        seed.SetInt("level", 12);
        seed.SetInt("Coins", 650);
        ASSERT_TRUE(seed.Close());
    }
    filler_->Fill(0);
    auto store = std::make_unique<host::SaveFile>(host::SqliteStore::Open(dataDir_));
    EXPECT_EQ(store->GetInt("level"), 12) << StoreLog();
    EXPECT_EQ(store->GetInt("Coins"), 650);
    store->SetInt("level", 13);
    store->SetInt("Coins", 750);
    EXPECT_FALSE(store->Flush()) << "no room yet";
    EXPECT_EQ(store->State(), host::SaveState::Retrying);
    filler_->Free();
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->Close());
    store.reset();
    auto found = host::SqliteStore::Open(dataDir_);
    EXPECT_EQ(found->GetInt("level"), 13);
    EXPECT_EQ(found->GetInt("Coins"), 750);
}

}  // namespace
}  // namespace gametest
