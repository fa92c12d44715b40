// Word that a data folder deleted while the game runs has been made again (by the save file's writer),
// so that what else lived in it (the folder's lock) can be made again too. Listeners run on the thread
// that made the folder again, one at a time.
#pragma once

#include <filesystem>
#include <functional>

namespace host::FolderRemade {

using Listener = std::function<void(const std::filesystem::path& folder)>;

void Listen(const void* owner, Listener listener);
// Once it returns, the owner's listener runs no more.
void Forget(const void* owner);
void Announce(const std::filesystem::path& folder);

}  // namespace host::FolderRemade
