#include "framework/ui/canvas_manager.h"

#include "host/core/game_object.h"
#include "host/core/log.h"

namespace Tessel::UI {

void CanvasManager::Awake() {
    canvasElements.clear();
    for (CanvasElement* screen : Object().GetComponentsInChildren<CanvasElement>(true))
        canvasElements.emplace_back(screen);
    for (const host::Handle<CanvasElement>& handle : canvasElements) {
        CanvasElement* screen = handle.Get();
        if (!screen) continue;  // an earlier screen's steps destroyed it
        host::GameObject& object = screen->Object();
        // A screen that comes up together with the registry (both built from one scene) has its flags
        // set but its own steps not run yet; switching it off first makes the activation below run
        // them, so that the screen is created before it subscribes.
        if (object.ActiveSelf()) object.SetActive(false);
        screen->Activate();
        host::Guarded("ui", [&] { screen->SubscribeOnce(); });
        if (handle) screen->Deactivate();
    }
}

void CanvasManager::OnDestroy() {
    Base::OnDestroy();
    for (const host::Handle<CanvasElement>& handle : canvasElements) {
        if (CanvasElement* screen = handle.Get()) host::Guarded("ui", [&] { screen->UnsubscribeOnce(); });
    }
}

}  // namespace Tessel::UI
