/*
 * Keeps track of which skins are owned and worn, and stores both in the preferences. Awake
 * publishes the settings into a state held by the current engine and loads the owned list; the
 * static methods all work on that state, so they need a living SkinManager. SelectSkin and
 * UnlockSkin check ownership, update the data and raise an event for the kind of skin concerned. A
 * stored list that cannot be read is set aside under another key and replaced by the defaults.
 */
#include "game/skins/skin_manager.h"

#include <cassert>
#include <chrono>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "framework/events/events.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/platform/clock.h"
#include "host/store/prefs.h"

namespace Quarro {
namespace {

constexpr std::string_view kModule = "skins";

// Null when no skin has the index; if two share it, the first in the list wins.
const SkinInfo* Find(const std::vector<SkinInfo>& list, int index) {
    for (const SkinInfo& s : list) {
        if (s.index == index) return &s;
    }
    return nullptr;
}

// Local time as text for a key name, from the host's clock if one is set and the system's
// otherwise.
std::string Timestamp() {
    const auto now = host::Clock::IsSet() ? host::Clock::Get().Now() : std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The worn skin of one kind: the stored index, or the default when it names no skin of that kind.
const SkinInfo& Worn(const char* key, int fallback, const std::vector<SkinInfo>& list, bool& reported,
                     const char* kind) {
    const int stored = host::Prefs::Get().GetInt(key, fallback);
    if (const SkinInfo* s = Find(list, stored)) return *s;
    // The getters may be called often, so the caller's flag limits this error to one report until
    // the next Awake. The stored value is left as it is.
    if (!reported) {
        host::Log::Error(kModule, std::string("stored \"") + key + "\" = " + std::to_string(stored) +
                                      " names no " + kind + " skin; wearing the default " +
                                      std::to_string(fallback));
        reported = true;
    }
    const SkinInfo* s = Find(list, fallback);
    // The default index is authored too and may be missing from the list; then there is nothing to
    // wear.
    if (!s)
        throw std::out_of_range(std::string("No such ") + kind + " skin with index " +
                                std::to_string(fallback) + " found");
    return *s;
}

}  // namespace

void SkinManager::Describe(host::Fields<SkinManager>& f) {
    f.Add("skinsSettings", &SkinManager::skinsSettings);
}

SkinManager::State& SkinManager::Current() {
    return host::Engine::Current().State<State>();
}

void SkinManager::Awake() {
    State& state = Current();
    // Must come before GetSkinsFromSavedData, which takes the default indices from these settings.
    state.skins = skinsSettings;
    state.ballReported = state.holeReported = false;
    state.unlockedSkins = GetSkinsFromSavedData();
}

void SkinManager::OnDestroy() {
    // Cleared only if the state still points to this object's settings; another manager may have
    // published its own since.
    if (Current().skins == skinsSettings) Current().skins = nullptr;
}

const SkinsSettings& SkinManager::Settings() {
    const SkinsSettings* skins = Current().skins;
    assert(skins && "SkinManager has not been created: the scene needs one with skinsSettings set");
    return *skins;
}

const std::vector<SkinInfo>& SkinManager::GetBallSkins() {
    return Settings().ballSkins;
}

const std::vector<SkinInfo>& SkinManager::GetHoleSkins() {
    return Settings().holeSkins;
}

const SkinInfo& SkinManager::GetBallSkin(int index) {
    if (const SkinInfo* s = Find(GetBallSkins(), index)) return *s;
    throw std::out_of_range("No such ball skin with index " + std::to_string(index) + " found");
}

const SkinInfo& SkinManager::GetHoleSkin(int index) {
    if (const SkinInfo* s = Find(GetHoleSkins(), index)) return *s;
    throw std::out_of_range("No such hole skin with index " + std::to_string(index) + " found");
}

const SkinInfo& SkinManager::GetBallCurrentSkin() {
    return Worn(BallCurrentSkinKey, Settings().defalutBallSkinIndex, GetBallSkins(), Current().ballReported,
                "ball");
}

const SkinInfo& SkinManager::GetHoleCurrentSkin() {
    return Worn(HoleCurrentSkinKey, Settings().defaultHoleSkinIndex, GetHoleSkins(), Current().holeReported,
                "hole");
}

bool SkinManager::BallSkinsContains(int index) {
    return Find(GetBallSkins(), index) != nullptr;
}

bool SkinManager::HoleSkinsContains(int index) {
    return Find(GetHoleSkins(), index) != nullptr;
}

bool SkinManager::IsSkinUnlocked(int skinIndex) {
    for (int owned : Current().unlockedSkins) {
        if (owned == skinIndex) return true;
    }
    return false;
}

// Throws for a skin that is not owned. The ball list is tried first, so an index found in both
// counts as a ball skin; an owned index found in neither changes nothing.
void SkinManager::SelectSkin(int index) {
    if (!IsSkinUnlocked(index))
        throw std::runtime_error("Skin with index " + std::to_string(index) + " in not unlocked.");
    if (BallSkinsContains(index)) {
        // Stored before the event, so a listener asking for the current skin already gets the new
        // one.
        host::Prefs::Get().SetInt(BallCurrentSkinKey, index);
        Tessel::Events::BallSkinSelected.Call(index);
    } else if (HoleSkinsContains(index)) {
        host::Prefs::Get().SetInt(HoleCurrentSkinKey, index);
        Tessel::Events::HoleSkinSelected.Call(index);
    }
}

// Unlocking a skin twice is an error and throws, which keeps the owned list free of repeats from
// here.
void SkinManager::UnlockSkin(int index) {
    if (IsSkinUnlocked(index))
        throw std::logic_error("Skin with " + std::to_string(index) + " index has been unlocked.");
    std::vector<int>& unlockedSkins = Current().unlockedSkins;
    // The longer list is built aside and moved in whole, so the shared one is never half changed.
    std::vector<int> grown;
    grown.reserve(unlockedSkins.size() + 1);
    grown.insert(grown.end(), unlockedSkins.begin(), unlockedSkins.end());
    grown.push_back(index);
    unlockedSkins = std::move(grown);
    if (BallSkinsContains(index)) {
        Tessel::Events::BallSkinUnlocked.Call(index);
    } else if (HoleSkinsContains(index)) {
        Tessel::Events::HoleSkinUnlocked.Call(index);
    }
    // Written after the event: listeners already see the skin as owned in memory, while the store
    // still holds the previous list.
    AddSkinsToSavedData(unlockedSkins);
}

// Skins 3 and 7 give {"array":[3,7]}, and no skins give {"array":[]}, both of which ReadDocument
// accepts.
std::string SkinManager::WriteDocument(const std::vector<int>& skins) {
    std::string text = "{\"array\":[";
    for (std::size_t i = 0; i < skins.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(skins[i]);
    }
    text += "]}";
    return text;
}

// All or nothing: one bad entry rejects the document, and out is written only on success. An empty
// array is valid and means no owned skins.
bool SkinManager::ReadDocument(const std::string& text, std::vector<int>& out) {
    // Without exceptions, malformed text yields a discarded value, which the object test below
    // turns away.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return false;
    const auto it = doc.find("array");
    if (it == doc.end() || !it->is_array()) return false;
    ArrayHolder holder;
    for (const nlohmann::json& entry : *it) {
        // Fractions, strings and even 2.0 are refused, as only JSON integers pass.
        if (!entry.is_number_integer()) return false;
        const long long v = entry.get<long long>();
        // Checked in the wider type before narrowing: 3000000000 is rejected instead of turning
        // into some other index.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        holder.array.push_back(static_cast<int>(v));
    }
    out = std::move(holder.array);
    return true;
}

void SkinManager::AddSkinsToSavedData(const std::vector<int>& skins) {
    host::Prefs::Get().SetString(UnlockedSkinsKey, WriteDocument(skins));
}

std::vector<int> SkinManager::GetSkinsFromSavedData() {
    const std::vector<int> defaults{Settings().defalutBallSkinIndex, Settings().defaultHoleSkinIndex};
    host::KeyValueStore& store = host::Prefs::Get();
    // With nothing stored yet, the defaults come back as a document and go through the same parser
    // as saved data.
    const std::string text = store.GetString(UnlockedSkinsKey, WriteDocument(defaults));
    std::vector<int> owned;
    if (ReadDocument(text, owned)) return owned;
    KeepDamagedSkins(text);
    return defaults;
}

// Moves unreadable text to a key of its own so that it is not lost when a new list is saved.
void SkinManager::KeepDamagedSkins(const std::string& text) {
    host::KeyValueStore& store = host::Prefs::Get();
    const std::string base = DamagedSkinsKeyPrefix + Timestamp();
    std::string key = base;
    // If the second's key is taken, -2, -3 and so on are tried until one is free, so earlier
    // copies are not overwritten.
    for (int attempt = 2; store.HasKey(key); ++attempt) key = base + "-" + std::to_string(attempt);
    store.SetString(key, text);
    // Dropped only once it is kept, so that the next start does not report it again.
    store.DeleteKey(UnlockedSkinsKey);
    // The log shows at most the first 80 characters; the full text is under the new key.
    host::Log::Error(kModule, std::string("stored \"") + UnlockedSkinsKey +
                                  "\" is not a list of owned skins (" + text.substr(0, 80) + "); kept as \"" +
                                  key + "\", starting from the default skins");
}

}  // namespace Quarro
