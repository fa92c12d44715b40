// A page is its own instance: no other launch can reach it.
#include "host/platform/instance_channel.h"

namespace host {

RaiseRequests::RaiseRequests(const std::filesystem::path&) {}

RaiseRequests::~RaiseRequests() = default;

bool RaiseRequests::Take() {
    return false;
}

RaiseAnswer AskToRaise(const std::filesystem::path&, std::chrono::milliseconds) {
    return RaiseAnswer::NoAnswer;
}

std::string InstanceSocketName(const std::filesystem::path& dataDir) {
    return dataDir.string();
}

}  // namespace host
