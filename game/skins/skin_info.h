// One skin of the catalogue: its index (unique across ball and hole skins), price, store picture and
// the texture it puts on the ball's or the hole's material.
#pragma once

#include <string>

#include "host/core/fields.h"
#include "host/render/texture.h"

namespace Quarro {

struct SkinInfo {
    int index = 0;
    int price = 0;                         // coins
    std::string storeIcon;                 // UI sprite path under the assets
    host::Texture* skinTexture = nullptr;  // shared by path

    static void Describe(host::Fields<SkinInfo>& f) {
        f.Add("index", &SkinInfo::index)
            .Add("price", &SkinInfo::price)
            .Add("storeIcon", &SkinInfo::storeIcon)
            .Add("skinTexture", &SkinInfo::skinTexture);
    }
};

}  // namespace Quarro
