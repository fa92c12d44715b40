/*
 * Enters the component and asset types of the host, the framework and the game in the registries,
 * each under a text key. The session calls this before it runs the startup hooks and loads the
 * main scene, so the types are known by then. Nothing is created here: the calls only tie keys to
 * classes. The host's and the framework's own functions go first, then the game's asset types,
 * then its components, with the obstacle classes taken from a list kept elsewhere.
 */
#include "game/app/registration.h"

#include <string>
#include <type_traits>

#include "framework/ui/register_ui_types.h"
#include "game/audio/sound_manager.h"
#include "game/ball/camera_holder.h"
#include "game/ball/camera_main.h"
#include "game/ball/gradient_background.h"
#include "game/ball/player.h"
#include "game/ball/slow_motion_manager.h"
#include "game/ball/world_theme.h"
#include "game/daily/daily.h"
#include "game/daily/item_daily.h"
#include "game/daily/notifications_manager.h"
#include "game/flow/coin_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/input_manager.h"
#include "game/flow/levels_manager.h"
#include "game/flow/touchpad.h"
#include "game/generation/cleaner_controller.h"
#include "game/generation/finish_generator.h"
#include "game/generation/generation_manager.h"
#include "game/generation/obstacle_generator.h"
#include "game/generation/obstacle_kinds.h"
#include "game/generation/obstacles_holder.h"
#include "game/generation/random_generator.h"
#include "game/generation/road.h"
#include "game/generation/road_generator.h"
#include "game/generation/rotatable_holder.h"
#include "game/hole/hole.h"
#include "game/hole/hole_holder.h"
#include "game/hole/hole_increaser.h"
#include "game/hole/hole_layer_changer.h"
#include "game/hole/hole_material_updater.h"
#include "game/hole/hole_opening_growth.h"
#include "game/hole/hole_rotator.h"
#include "game/hole/magnet.h"
#include "game/hole/non_poolable_obstacle.h"
#include "game/hole/swallow_burst.h"
#include "game/skins/skin_changer.h"
#include "game/skins/skin_manager.h"
#include "game/skins/skins_settings.h"
#include "game/ui/burst.h"
#include "game/ui/coin_counter.h"
#include "game/ui/continue_countdown.h"
#include "game/ui/fail.h"
#include "game/ui/fps_display.h"
#include "game/ui/game.h"
#include "game/ui/growth_meter.h"
#include "game/ui/localized_text.h"
#include "game/ui/save_notice.h"
#include "game/ui/settings_manager.h"
#include "game/ui/start.h"
#include "game/ui/store.h"
#include "game/ui/store_button.h"
#include "game/ui/succeed.h"
#include "game/ui/text_holder.h"
#include "game/ui/toast.h"
#include "host/audio/audio_source.h"
#include "host/core/registry.h"
#include "host/physics/register_physics.h"
#include "host/render/render_types.h"
#include "host/ui/register_ui.h"

namespace Quarro {

// Called from the constructor of GameSession, so a process that makes several sessions runs it
// several times. Whatever is added here must bear being registered again under the same key.
void RegisterAllTypes() {
    // These functions register whole groups, so a component missing from the lists below may have
    // been entered by one of them.
    host::RegisterPhysicsComponents();
    host::RegisterRenderTypes();
    host::RegisterUiComponents();
    host::RegisterAudioComponents();
    Tessel::UI::RegisterUiTypes();

    using host::ComponentRegistry;
    // Asset types go to a registry of their own, apart from the components; a type added to the
    // wrong one is not found in the other.
    host::AssetRegistry::Register<GenerationSettings>("GenerationSettings");
    host::AssetRegistry::Register<SkinsSettings>("SkinsSettings");
    host::AssetRegistry::Register<WorldThemes>("WorldThemes");

    // The key is plain text that the compiler does not compare with the class. A misspelt key
    // still compiles and leaves the class registered under the wrong name, and renaming a class
    // does not change its key.
    ComponentRegistry::Register<GameManager>("GameManager");
    ComponentRegistry::Register<LevelsManager>("LevelsManager");
    ComponentRegistry::Register<CoinManager>("CoinManager");
    ComponentRegistry::Register<Touchpad>("Touchpad");
    ComponentRegistry::Register<InputManager>("InputManager");

    // Classes are not found by themselves: a new component in one of these groups needs its header
    // included above and a line here.
    ComponentRegistry::Register<GenerationManager>("GenerationManager");
    ComponentRegistry::Register<RandomGenerator>("RandomGenerator");
    ComponentRegistry::Register<RoadGenerator>("RoadGenerator");
    ComponentRegistry::Register<Road>("Road");
    ComponentRegistry::Register<FinishGenerator>("FinishGenerator");
    ComponentRegistry::Register<CleanerController>("CleanerController");
    ComponentRegistry::Register<ObstacleGenerator>("ObstacleGenerator");
    ComponentRegistry::Register<ObstaclesHolder>("ObstaclesHolder");
    ComponentRegistry::Register<RotatableHolder>("RotatableHolder");

    ComponentRegistry::Register<Player>("Player");
    ComponentRegistry::Register<CameraHolder>("CameraHolder");
    ComponentRegistry::Register<CameraMain>("CameraMain");
    ComponentRegistry::Register<GradientBackground>("GradientBackground");
    ComponentRegistry::Register<SlowMotionManager>("SlowMotionManager");
    ComponentRegistry::Register<WorldTheme>("WorldTheme");
    ComponentRegistry::Register<HoleHolder>("HoleHolder");
    ComponentRegistry::Register<Hole>("Hole");
    ComponentRegistry::Register<HoleRotator>("HoleRotator");
    ComponentRegistry::Register<SwallowBurst>("SwallowBurst");
    ComponentRegistry::Register<HoleMaterialUpdater>("HoleMaterialUpdater");
    ComponentRegistry::Register<HoleLayerChanger>("HoleLayerChanger");
    ComponentRegistry::Register<HoleIncreaser>("HoleIncreaser");
    ComponentRegistry::Register<HoleOpeningGrowth>("HoleOpeningGrowth");
    ComponentRegistry::Register<SkinManager>("SkinManager");
    ComponentRegistry::Register<SkinChanger>("SkinChanger");
    ComponentRegistry::Register<Magnet>("Magnet");
    ComponentRegistry::Register<NonPoolableObstacle>("NonPoolableObstacle");
    // The lambda is called for the obstacle kinds in turn, so a kind added to that list is
    // registered without a change here. Its key is the kind's own name field, which may differ
    // from the name of its class.
    ForEachObstacleKind([](const auto& kind) {
        // The parameter is a const reference, and a reference type has no members to name. decay_t
        // strips the reference and the const, so that Class can be read from the kind's type;
        // typename is needed because that type depends on the lambda's argument.
        ComponentRegistry::Register<typename std::decay_t<decltype(kind)>::Class>(std::string(kind.name));
    });

    // A screen element that is only moved, scaled or faded.
    ComponentRegistry::Register<Tessel::Core::Base>("Base");
    // The key leaves out the namespace: UI::Start is registered as "Start". A class of the same
    // name in another namespace would therefore ask for the same key and needs a different one.
    ComponentRegistry::Register<UI::Start>("Start");
    ComponentRegistry::Register<UI::Game>("Game");
    ComponentRegistry::Register<UI::Fail>("Fail");
    ComponentRegistry::Register<UI::Succeed>("Succeed");
    ComponentRegistry::Register<UI::Store>("Store");
    ComponentRegistry::Register<UI::StoreButton>("StoreButton");
    // This class and the three after it belong to Quarro itself, not to its UI namespace, though
    // they are listed among the screens.
    ComponentRegistry::Register<TextHolder>("TextHolder");
    ComponentRegistry::Register<FPSDisplay>("FPSDisplay");
    ComponentRegistry::Register<LocalizedText>("LocalizedText");
    ComponentRegistry::Register<SaveNotice>("SaveNotice");
    ComponentRegistry::Register<UI::CoinCounter>("CoinCounter");
    ComponentRegistry::Register<UI::Toast>("Toast");
    ComponentRegistry::Register<UI::Burst>("Burst");
    ComponentRegistry::Register<UI::GrowthMeter>("GrowthMeter");
    ComponentRegistry::Register<UI::ContinueCountdown>("ContinueCountdown");
    ComponentRegistry::Register<UI::SettingsManager>("SettingsManager");

    // Of the daily classes only this one is in the UI namespace; the key gives no hint of that.
    ComponentRegistry::Register<UI::Daily>("Daily");
    ComponentRegistry::Register<ItemDaily>("ItemDaily");
    ComponentRegistry::Register<NotificationsManager>("NotificationsManager");
    ComponentRegistry::Register<SoundManager>("SoundManager");
}

}  // namespace Quarro
