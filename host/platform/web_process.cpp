// The page starts no programs.
#include "host/platform/process.h"

namespace host {

bool OnPath(const char*) {
    return false;
}

int RunProcess(const std::vector<std::string>&, const std::filesystem::path&) {
    return -1;
}

}  // namespace host
