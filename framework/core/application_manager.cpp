/*
 * Connects to the scene-loaded signal in Awake and disconnects in OnDestroy, while focus and pause
 * changes arrive through overrides. Focus and pause end in the same two events, so listeners must
 * accept ApplicationPaused or ApplicationResumed twice in a row.
 */
#include "framework/core/application_manager.h"

#include "framework/events/events.h"
#include "host/core/engine.h"

namespace Tessel::Core {

void ApplicationManager::Awake() {
    Object().DontDestroyOnLoad();
    // The slot holds a handle instead of `this`, so a call that finds the component gone does
    // nothing.
    sceneLoadedId_ = Object().GetEngine().SceneLoaded().Connect(
        [handle = host::Handle<ApplicationManager>(this)](const std::string& scene) {
            if (auto* self = handle.Get()) self->OnSceneLoaded(scene);
        });
}

void ApplicationManager::OnDestroy() {
    Object().GetEngine().SceneLoaded().Disconnect(sceneLoadedId_);
}

void ApplicationManager::OnSceneLoaded(const std::string& /*scene*/) {
    Events::SceneLoaded.Call();
}

void ApplicationManager::OnApplicationFocus(bool focused) {
    if (focused) {
        Events::ApplicationResumed.Call();
    } else {
        Events::ApplicationPaused.Call();
    }
}

void ApplicationManager::OnApplicationPause(bool paused) {
    if (paused) {
        Events::ApplicationPaused.Call();
    } else {
        Events::ApplicationResumed.Call();
    }
}

void ApplicationManagerLoader::Setup() {
    host::CreateObject("ApplicationManager").AddComponent<ApplicationManager>();
}

}  // namespace Tessel::Core
