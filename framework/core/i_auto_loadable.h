// Marks a framework service whose static set-up runs at start-up, before the first scene loads.
#pragma once

namespace Tessel::Core {

class IAutoLoadable {
  public:
    virtual ~IAutoLoadable() = default;
};

}  // namespace Tessel::Core
