// Two games in one process, on two data folders, their frames interleaved and each with its own input:
// neither sees the other's level, coins, screens, services or events.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/events/events.h"
#include "framework/ui/canvas_element.h"
#include "game/app/game_session.h"
#include "game/ball/player.h"
#include "game/flow/coin_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/levels_manager.h"
#include "host/app/input_script.h"
#include "host/app/script_player.h"
#include "host/core/log.h"
#include "host/physics/box_collider.h"
#include "host/platform/analytics.h"
#include "host/platform/recording_analytics.h"
#include "host/store/sqlite_store.h"

namespace gametest {
namespace {

// Runs two sessions in one process with their frames taking turns, and checks after a tap, and
// again after a broken ball, that only the first one changed. Each Game stores its level and coins
// in a folder of its own before its session is built, so the two start from different values. The
// static accessors are read inside blocks that hold a Use() guard, so each group of checks speaks
// for one session. The counters here belong to the whole process, which lets them show a start
// event that reached the wrong session's handler.
int g_starts[2] = {0, 0};
void StartedFirst() {
    ++g_starts[0];
}
void StartedSecond() {
    ++g_starts[1];
}

// One game on a data folder of its own, with the level and coins it starts from.
struct Game {
    Game(int level, int coins) {
        // The level is part of the name, so the two games of the test (levels 2 and 0) get
        // different folders even if the random numbers are equal.
        dir = std::filesystem::temp_directory_path() /
              ("quarro-two-" + std::to_string(std::random_device{}()) + "-" + std::to_string(level));
        std::filesystem::create_directories(dir);
        auto store = host::SqliteStore::Open(dir);
        store->SetInt(Quarro::LevelsManager::levelIndexKey, level);
        store->SetInt(Quarro::CoinManager::CoinKey, coins);
        // Lets go of the store before the session is built on the same folder, so the starting
        // values are in place first.
        store.reset();
        session = std::make_unique<Quarro::GameSession>(
            Quarro::SessionOptions{.dataDir = dir, .analytics = &analytics});
    }
    ~Game() {
        // The session goes before its folder does. Removal takes an error code so that a file that
        // cannot be deleted does not throw out of the destructor.
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::vector<std::string> Screens() {
        std::vector<std::string> names;
        for (auto* s : session->Engine().FindComponents<Tessel::UI::CanvasElement>())
            names.push_back(s->Object().Name());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir;
    host::RecordingAnalytics analytics;
    // Declared after the analytics it is given a pointer to, so the recorder is built first and
    // outlives it.
    std::unique_ptr<Quarro::GameSession> session;
};

TEST(TwoSessions, InterleavedFramesWithTheirOwnInputDoNotCross) {
    host::Log::SetEcho(false);
    // The counters are globals and would carry over when the test is repeated in one process.
    g_starts[0] = g_starts[1] = 0;
    Game first(2, 300);
    Game second(0, 40);
    std::size_t sceneSubscribers = 0;
    {
        const auto use = first.session->Use();
        // The count before the test adds its own handler. It is taken from the first game but
        // serves as the baseline for both.
        sceneSubscribers = Tessel::Events::GameStart.SubscriberCount();
    }
    {
        const auto use = first.session->Use();
        Tessel::Events::GameStart + Tessel::Bind<&StartedFirst>();
    }
    {
        const auto use = second.session->Use();
        Tessel::Events::GameStart + Tessel::Bind<&StartedSecond>();
    }

    // Only the first game is touched; the second waits on its title screen.
    const host::InputScript tap = host::InputScript::Parse("5 down 270 800\n6 up\n", "tap.txt");
    host::ScriptPlayer player(tap);
    for (int frame = 0; frame < 120; ++frame) {
        // Input goes in before the frame that is to see it: down at frame 5, up at frame 6.
        player.Apply(first.session->Engine(), frame);
        first.session->Frame();
        second.session->Frame();
    }

    {
        const auto use = first.session->Use();
        EXPECT_TRUE(Quarro::GameManager::IsGameStarted());
        EXPECT_EQ(Quarro::LevelsManager::GetCurrentLevelIndex(), 2);
        EXPECT_EQ(Quarro::CoinManager::GetCoinsCount(), 300);
        EXPECT_GT(Quarro::Player::BallZ(), 1.0f) << "its ball rolls";
        EXPECT_EQ(&host::Analytics::Get(), &first.analytics);
        // One handler was added per session, so a shared subscriber list would give two more than
        // the baseline.
        EXPECT_EQ(Tessel::Events::GameStart.SubscriberCount(), sceneSubscribers + 1);
    }
    {
        const auto use = second.session->Use();
        EXPECT_FALSE(Quarro::GameManager::IsGameStarted());
        EXPECT_EQ(Quarro::LevelsManager::GetCurrentLevelIndex(), 0);
        EXPECT_EQ(Quarro::CoinManager::GetCoinsCount(), 40);
        EXPECT_EQ(Quarro::Player::BallZ(), 0.0f) << "its ball waits";
        EXPECT_EQ(&host::Analytics::Get(), &second.analytics);
        EXPECT_EQ(Tessel::Events::GameStart.SubscriberCount(), sceneSubscribers + 1);
    }
    EXPECT_EQ(g_starts[0], 1);
    EXPECT_EQ(g_starts[1], 0);
    EXPECT_EQ(first.Screens(), (std::vector<std::string>{"Game"}));
    EXPECT_EQ(second.Screens(), (std::vector<std::string>{"Start"}));

    // The first game's ball breaks: its failure reaches its own screens and analytics only.
    {
        const auto use = first.session->Use();
        auto& rock = host::CreateObject("Rock");
        // Calls the trigger handler directly, so the failure does not depend on steering the ball
        // into a rock.
        Quarro::Player::GetInstance()->OnTriggerEnter(rock.AddComponent<host::BoxCollider>());
    }
    for (int frame = 0; frame < 30; ++frame) {
        first.session->Frame();
        second.session->Frame();
    }
    EXPECT_EQ(first.Screens(), (std::vector<std::string>{"Fail", "Game"}));
    EXPECT_EQ(second.Screens(), (std::vector<std::string>{"Start"}));
    ASSERT_EQ(first.analytics.Events().size(), 1u);
    EXPECT_EQ(first.analytics.Events()[0].name, "Lose");
    EXPECT_TRUE(second.analytics.Events().empty());
    host::Log::SetEcho(true);
}

}  // namespace
}  // namespace gametest
