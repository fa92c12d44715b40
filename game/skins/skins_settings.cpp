/*
 * Binds the catalogue's fields to their authored names and attaches one check that looks at both
 * lists together. Each list goes through the same duplicate and price test, and then each default
 * is looked up in the list of its own kind. Every failure is raised inside field scopes, which tie
 * the message to the list, entry or field at fault.
 */
#include "game/skins/skins_settings.h"

#include <set>
#include <string>

namespace Quarro {
namespace {

bool Lists(const std::vector<SkinInfo>& skins, int index) {
    for (const SkinInfo& s : skins) {
        if (s.index == index) return true;
    }
    return false;
}

void CheckList(const std::vector<SkinInfo>& skins, const char* name, std::set<int>& seen,
               host::LoadContext& ctx) {
    for (std::size_t i = 0; i < skins.size(); ++i) {
        host::FieldScope list(ctx, name);
        host::FieldScope entry(ctx, host::IndexSegment(i));
        // insert reports false when the index is already in the set, so it is the later of two
        // equal entries that gets the message.
        if (!seen.insert(skins[i].index).second) {
            host::FieldScope field(ctx, "index");
            ctx.Fail("skin index " + std::to_string(skins[i].index) + " is used twice");
        }
        if (skins[i].price < 0) {
            host::FieldScope field(ctx, "price");
            ctx.Fail("must not be negative");
        }
    }
}

}  // namespace

void SkinsSettings::Describe(host::Fields<SkinsSettings>& f) {
    f.Add("defalutBallSkinIndex", &SkinsSettings::defalutBallSkinIndex)
        .Add("defaultHoleSkinIndex", &SkinsSettings::defaultHoleSkinIndex)
        .Add("ballSkins", &SkinsSettings::ballSkins)
        .Add("holeSkins", &SkinsSettings::holeSkins)
        .Check([](SkinsSettings& s, host::LoadContext& ctx) {
            // One set serves both calls, so a hole skin may not reuse a ball skin's index: balls 0
            // and 1 with holes 1 and 2 fail at the first hole. Store cells depend on this, since
            // they unlock and select by index alone.
            std::set<int> seen;
            CheckList(s.ballSkins, "ballSkins", seen, ctx);
            CheckList(s.holeSkins, "holeSkins", seen, ctx);
            // An empty list fails here even with the initial default of 0, so a catalogue needs at
            // least one skin of each kind.
            if (!Lists(s.ballSkins, s.defalutBallSkinIndex)) {
                host::FieldScope field(ctx, "defalutBallSkinIndex");
                ctx.Fail("names no ball skin");
            }
            if (!Lists(s.holeSkins, s.defaultHoleSkinIndex)) {
                host::FieldScope field(ctx, "defaultHoleSkinIndex");
                ctx.Fail("names no hole skin");
            }
        });
}

}  // namespace Quarro
