// The persistent application object: turns the engine's scene-loaded, focus and pause
// notifications into the framework's events.
#pragma once

#include <string>

#include "framework/core/i_auto_loadable.h"
#include "host/core/component.h"
#include "host/core/signal.h"

namespace Tessel::Core {

class ApplicationManager : public host::Component {
  public:
    void OnSceneLoaded(const std::string& scene);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

  private:
    host::Signal<const std::string&>::Id sceneLoadedId_ = 0;
};

class ApplicationManagerLoader : public IAutoLoadable {
  public:
    // Creates the "ApplicationManager" object; its creation step runs inside this call.
    static void Setup();
};

}  // namespace Tessel::Core
