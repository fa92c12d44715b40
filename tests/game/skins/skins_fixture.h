// A catalogue made in code (ball skins 0, 5, 2 and 3; hole skins 1, 4 and 6; defaults 0 and 1) with a
// texture per skin, and a listener that records the skin events with what the store held at that
// moment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/world_fixture.h"
#include "game/skins/skin_manager.h"
#include "host/render/texture.h"

namespace gametest {

// Sets up a small skin catalogue and records skin events for the tests to compare. SkinsTest
// builds the textures first and then the skins that point at them, and CreateManager spawns a
// manager that works on that catalogue by pointer. A test that changes the catalogue therefore
// does so before creating the manager. A SkinListener spawned by the test subscribes as it wakes,
// and its four handlers all pass through Note, which adds the event's name, its index and the
// owned list stored at that moment.
struct SkinEvent {
    std::string name;
    int index;
    std::string storedSkins;  // "Skins" when the event was called; "-" when absent
    friend bool operator==(const SkinEvent&, const SkinEvent&) = default;
};

class SkinListener : public host::Component {
  public:
    std::vector<SkinEvent> seen;

  protected:
    void Awake() override {
        using Tessel::Bind;
        using Tessel::Events;
        Events::BallSkinUnlocked + Bind<&SkinListener::BallUnlocked>(this);
        Events::HoleSkinUnlocked + Bind<&SkinListener::HoleUnlocked>(this);
        Events::BallSkinSelected + Bind<&SkinListener::BallSelected>(this);
        Events::HoleSkinSelected + Bind<&SkinListener::HoleSelected>(this);
    }
    // Mirrors Awake pair by pair. A binding left behind would let an event call a listener that no
    // longer exists.
    void OnDestroy() override {
        using Tessel::Bind;
        using Tessel::Events;
        Events::BallSkinUnlocked - Bind<&SkinListener::BallUnlocked>(this);
        Events::HoleSkinUnlocked - Bind<&SkinListener::HoleUnlocked>(this);
        Events::BallSkinSelected - Bind<&SkinListener::BallSelected>(this);
        Events::HoleSkinSelected - Bind<&SkinListener::HoleSelected>(this);
    }

  private:
    void Note(const char* name, int index) {
        host::KeyValueStore& store = host::Prefs::Get();
        // The dash tells an absent key from a stored empty text.
        seen.push_back({name, index, store.HasKey("Skins") ? store.GetString("Skins") : "-"});
    }
    void BallUnlocked(int i) { Note("BallSkinUnlocked", i); }
    void HoleUnlocked(int i) { Note("HoleSkinUnlocked", i); }
    void BallSelected(int i) { Note("BallSkinSelected", i); }
    void HoleSelected(int i) { Note("HoleSkinSelected", i); }
};

class SkinsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Eight textures cover indices 0 to 7, one more than the catalogue uses. Holding them by
        // pointer keeps their addresses when the vector grows.
        for (int i = 0; i < 8; ++i) textures.push_back(std::make_unique<host::Texture>(2, 2));
        catalogue.defalutBallSkinIndex = 0;
        catalogue.defaultHoleSkinIndex = 1;
        // The order is not sorted, so an index differs from its position: skin 5 stands second.
        for (int index : {0, 5, 2, 3}) catalogue.ballSkins.push_back(Skin(index));
        for (int index : {1, 4, 6}) catalogue.holeSkins.push_back(Skin(index));
    }

    // Needs the textures to exist already and an index from 0 to 7. The price follows from the
    // index, so skin 0 is free and skin 6 costs 600.
    Quarro::SkinInfo Skin(int index) {
        return {.index = index,
                .price = 100 * index,
                .storeIcon = "icon" + std::to_string(index),
                .skinTexture = textures[static_cast<std::size_t>(index)].get()};
    }
    Quarro::SkinManager& CreateManager() {
        return Spawn<Quarro::SkinManager>("SkinManager",
                                          [this](Quarro::SkinManager& m) { m.skinsSettings = &catalogue; });
    }
    host::Texture* TextureOf(int index) { return textures[static_cast<std::size_t>(index)].get(); }

    std::vector<std::unique_ptr<host::Texture>> textures;
    Quarro::SkinsSettings catalogue;
};

}  // namespace gametest
