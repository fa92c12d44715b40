// The authored skin catalogue: the ball skins and the hole skins in the store's order, and the two
// skins owned and worn on a fresh install.
#pragma once

#include <vector>

#include "game/skins/skin_info.h"
#include "host/core/registry.h"

namespace Quarro {

class SkinsSettings : public host::DataAsset {
  public:
    int defalutBallSkinIndex = 0;
    int defaultHoleSkinIndex = 0;
    std::vector<SkinInfo> ballSkins;
    std::vector<SkinInfo> holeSkins;

    // Rejects a catalogue whose indices repeat across both lists, whose defaults name no skin of their
    // kind, or whose prices are negative: each would leave a skin that can never be bought or worn.
    static void Describe(host::Fields<SkinsSettings>& f);
};

}  // namespace Quarro
