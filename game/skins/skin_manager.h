// The skin catalogue at hand, the owned skins (in the order acquired) and the worn ball and hole skins,
// with every change announced through the skin events.
#pragma once

#include <string>
#include <vector>

#include "game/skins/skins_settings.h"
#include "host/core/component.h"
#include "host/core/fields_fwd.h"

namespace Quarro {

class SkinManager : public host::Component {
  public:
    static constexpr const char* BallCurrentSkinKey = "Ball";
    static constexpr const char* HoleCurrentSkinKey = "Hole";
    static constexpr const char* UnlockedSkinsKey = "Skins";
    // A stored owned list that does not read is kept under this prefix plus a timestamp.
    static constexpr const char* DamagedSkinsKeyPrefix = "Skins.damaged-";

    // The shape of the stored owned list: {"array":[0,1,5]}.
    struct ArrayHolder {
        std::vector<int> array;
    };

    const SkinsSettings* skinsSettings = nullptr;  // authored

    static const std::vector<SkinInfo>& GetBallSkins();
    static const std::vector<SkinInfo>& GetHoleSkins();
    // Throw std::out_of_range ("No such ball skin with index 7 found") when none matches.
    static const SkinInfo& GetBallSkin(int index);
    static const SkinInfo& GetHoleSkin(int index);
    // The worn skins; a stored index that names no skin of its kind wears the default one (logged once).
    static const SkinInfo& GetBallCurrentSkin();
    static const SkinInfo& GetHoleCurrentSkin();
    static bool BallSkinsContains(int index);
    static bool HoleSkinsContains(int index);
    static bool IsSkinUnlocked(int skinIndex);
    static const std::vector<int>& GetUnlockedSkinIndexes() { return Current().unlockedSkins; }

    // Wears an owned skin; throws std::runtime_error for one not owned.
    static void SelectSkin(int index);
    // Adds a skin to the owned list and stores the list; throws std::logic_error for one owned already.
    static void UnlockSkin(int index);
    static void AddSkinsToSavedData(const std::vector<int>& skins);
    // The stored owned list, or the two defaults when none is stored. A stored text that is not the
    // document is logged, kept under a key of its own and dropped, so the defaults apply.
    static std::vector<int> GetSkinsFromSavedData();

    // The document as stored: no whitespace, indices in order.
    static std::string WriteDocument(const std::vector<int>& skins);
    // The indices of a document; false for any other text.
    static bool ReadDocument(const std::string& text, std::vector<int>& out);

    static void Describe(host::Fields<SkinManager>& f);

    // The current engine's catalogue and owned skins, as its SkinManager loaded them.
    struct State {
        const SkinsSettings* skins = nullptr;
        std::vector<int> unlockedSkins;
        // Whether a bad stored "Ball" / "Hole" has been reported since the manager was created.
        bool ballReported = false;
        bool holeReported = false;
    };
    static State& Current();

  protected:
    void Awake() override;
    // The asset may be freed with the resources' cache once its scene has gone.
    void OnDestroy() override;

  private:
    static const SkinsSettings& Settings();
    static void KeepDamagedSkins(const std::string& text);
};

}  // namespace Quarro
