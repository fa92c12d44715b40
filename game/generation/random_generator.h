// Composes every level after the authored ones from the pool of group templates, and remembers each
// composition in the store ("<index>LvlObstacles") so that every attempt meets the same groups.
#pragma once

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/resources.h"

class RandomGenerator : public host::Component {
  public:
    std::vector<const host::Template*> allLevelInfo;  // authored pool

    // The group templates of the current level index. Cheap to call several times a frame: one store
    // lookup, and the stored text is parsed again only when it differs from the one last seen. A stored
    // text that cannot be read back is logged and replaced by a new composition.
    static const std::vector<const host::Template*>& GetRandomLevelInfo();
    // At most `number` entries of `list`, drawn uniformly without replacement, in the order drawn.
    static std::vector<const host::Template*> GetRandomItemsFromList(
        const std::vector<const host::Template*>& list, int number);
    static std::string StoreKey(int levelIndex) { return std::to_string(levelIndex) + "LvlObstacles"; }

    static void Describe(host::Fields<RandomGenerator>& f);

    // The last composition handed out, with what the store held under its key when it was made: while
    // the store holds the same, the same templates come back without parsing or drawing again.
    struct Cache {
        std::string key;
        bool stored = false;
        std::string text;
        std::vector<const host::Template*> templates;
        const std::vector<const host::Template*>* pool = nullptr;
    };
    // The current engine's: the pool its RandomGenerator authors, and what was last composed from it.
    struct State {
        const std::vector<const host::Template*>* AllLevelInfo = nullptr;
        Cache cache;
        // The store key of `keyIndex`, and a buffer for the stored text, kept so that a steady frame
        // does not allocate.
        int keyIndex = -1;
        std::string key;
        std::string text;
    };
    static State& Current();

    // Reads a stored composition (pool positions joined by ",") into `out`. False, with `problem`
    // saying why, for text that is not one.
    static bool Parse(const std::string& text, const std::vector<const host::Template*>& pool,
                      std::vector<const host::Template*>& out, std::string& problem);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Draws a new composition into `out` and stores it under `key`.
    static void Compose(const std::string& key, std::vector<const host::Template*>& out);
};
