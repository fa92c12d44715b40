#include "game/generation/random_generator.h"

#include <algorithm>
#include <charconv>

#include "game/flow/levels_manager.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/random.h"
#include "host/store/prefs.h"

namespace {

const std::vector<const host::Template*>& Pool() {
    static const std::vector<const host::Template*> empty;
    const auto* pool = RandomGenerator::Current().AllLevelInfo;
    return pool ? *pool : empty;
}

}  // namespace

RandomGenerator::State& RandomGenerator::Current() {
    return host::Engine::Current().State<State>();
}

void RandomGenerator::Describe(host::Fields<RandomGenerator>& f) {
    f.Add("allLevelInfo", &RandomGenerator::allLevelInfo);
    // A null entry would be drawn into a level and instantiated: refuse it when the scene loads.
    f.Check([](RandomGenerator& generator, host::LoadContext& ctx) {
        for (std::size_t i = 0; i < generator.allLevelInfo.size(); ++i) {
            if (!generator.allLevelInfo[i]) {
                host::FieldScope scope(ctx, "allLevelInfo[" + std::to_string(i) + "]");
                ctx.Fail("a pooled group template must not be null");
            }
        }
    });
}

void RandomGenerator::Awake() {
    Current().AllLevelInfo = &allLevelInfo;
    Current().cache = {};
}

void RandomGenerator::OnDestroy() {
    if (Current().AllLevelInfo == &allLevelInfo) Current().AllLevelInfo = nullptr;
    Current().cache = {};
}

std::vector<const host::Template*> RandomGenerator::GetRandomItemsFromList(
    const std::vector<const host::Template*>& list, int number) {
    std::vector<const host::Template*> work = list;
    std::vector<const host::Template*> result;
    while (static_cast<int>(result.size()) < number && !work.empty()) {
        const int i = host::Random::Range(0, static_cast<int>(work.size()));
        result.push_back(work[static_cast<std::size_t>(i)]);
        work.erase(work.begin() + i);
    }
    return result;
}

bool RandomGenerator::Parse(const std::string& text, const std::vector<const host::Template*>& pool,
                            std::vector<const host::Template*>& out, std::string& problem) {
    out.clear();
    if (text.empty()) {
        problem = "the stored composition is empty";
        return false;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const char* first = text.data() + start;
        const char* last = text.data() + comma;
        int position = 0;
        auto [ptr, ec] = std::from_chars(first, last, position);
        if (first == last || ec != std::errc() || ptr != last) {
            problem.assign(1, '"');
            problem.append(first, last);
            problem += "\" is not a decimal integer";
            return false;
        }
        if (position < 0 || position >= static_cast<int>(pool.size())) {
            problem = "position " + std::to_string(position) + " is outside the pool of " +
                      std::to_string(pool.size()) + " templates";
            return false;
        }
        out.push_back(pool[static_cast<std::size_t>(position)]);
        if (comma == text.size()) break;
        start = comma + 1;
    }
    return true;
}

void RandomGenerator::Compose(const std::string& key, std::vector<const host::Template*>& out) {
    const auto& pool = Pool();
    const int n = host::Random::Range(3, 7);
    out = GetRandomItemsFromList(pool, n);
    std::string text;
    for (const host::Template* t : out) {
        const auto first = std::find(pool.begin(), pool.end(), t) - pool.begin();
        if (!text.empty()) text += ',';
        text += std::to_string(first);
    }
    // An empty pool would store an empty text that can never be read back: store nothing then.
    if (!text.empty()) host::Prefs::Get().SetString(key, text);
}

const std::vector<const host::Template*>& RandomGenerator::GetRandomLevelInfo() {
    // Called several times a frame: the key is rebuilt only when the level changes, and the stored text
    // is read into a reused buffer, so a steady frame neither allocates nor parses.
    State& state = Current();
    std::string& key = state.key;
    std::string& text = state.text;
    const int index = Quarro::LevelsManager::GetCurrentLevelIndex();
    if (index != state.keyIndex) {
        key = StoreKey(index);
        state.keyIndex = index;
    }
    auto& store = host::Prefs::Get();
    Cache& cache = state.cache;
    text.clear();
    // A key that holds no readable text (an integer) counts as a damaged composition, not as none.
    const bool stored = store.ReadString(key, text) || store.HasKey(key);
    if (cache.pool == &Pool() && key == cache.key && stored == cache.stored && text == cache.text) {
        return cache.templates;
    }

    std::string problem;
    if (!stored) {
        Compose(key, cache.templates);
    } else if (!Parse(text, Pool(), cache.templates, problem)) {
        host::Log::Error("generation", "stored level " + key + " = \"" + text + "\" cannot be read (" +
                                           problem + "); composing the level anew");
        Compose(key, cache.templates);
    }
    // Remember the store as it is now: a composition that could not be stored (an empty pool) is then
    // not drawn, and a damaged text not reported, again on every call.
    cache.key = key;
    cache.stored = store.HasKey(key);
    cache.text = cache.stored ? store.GetString(key) : std::string();
    cache.pool = &Pool();
    return cache.templates;
}
