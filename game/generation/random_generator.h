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

    static inline const std::vector<const host::Template*>* AllLevelInfo = nullptr;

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
