#include "game/app/quarro_app.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

#include "framework/events/i_event.h"
#include "framework/events/trace_line.h"
#include "game/app/game_session.h"
#include "game/app/runners.h"
#include "host/app/command_line.h"
#include "host/app/input_script.h"
#include "host/app/stop_signals.h"
#include "host/core/asset_root.h"
#include "host/core/random.h"
#include "host/core/resources.h"
#include "host/core/writable_folder.h"
#include "host/platform/data_dir.h"
#include "host/platform/data_dir_lock.h"
#include "host/platform/platform_trace.h"

namespace Quarro {
namespace {

// Event and platform lines share stdout's buffer, so they come out in the order they were made.
void PrintTraceLine(std::string_view line) {
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void PrintTrace(const Tessel::IEvent& event, std::string_view payload) {
    PrintTraceLine(Tessel::TraceLine(event, payload));
}

// What every run does at its end: the signal that stopped it, and the output that did not get out.
int Finished(int code) {
    if (const int signal = host::StopSignals::Received()) {
        std::cerr << "quarro: stopped by signal " << signal << " (" << strsignal(signal) << ")\n";
        code = 128 + signal;
    }
    host::SetPlatformTraceSink(nullptr);
    Tessel::IEvent::SetTraceSink(nullptr);
    // The summary and trace lines are the run's output: lines that never reached their reader fail it.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "quarro: cannot write to standard output\n";
        if (code == 0) code = 1;
    }
    return code;
}

}  // namespace

int RunApp(int argc, char** argv) {
    host::CommandLine cl;
    std::optional<host::InputScript> script;
    try {
        cl = host::CommandLine::Parse(argc, argv);
        if (cl.help || cl.version) return host::CommandLine::Answer(cl) ? 0 : 1;
        if (cl.input) script = host::InputScript::Load(*cl.input);
    } catch (const std::exception& e) {
        std::cerr << "quarro: " << e.what() << "\n" << host::CommandLine::Usage();
        return ExitBadInput;
    }

    const host::AssetRootSearch assets = host::AssetRoot::Find(GameSession::MainScene);
    if (!assets.root) {
        std::cerr << "quarro: " << assets.Failure() << "\n";
        return ExitBadInput;
    }
    host::Resources::SetRoot(*assets.root);

    if (cl.trace) {
        Tessel::IEvent::SetTraceSink(&PrintTrace);
        host::SetPlatformTraceSink(&PrintTraceLine);
    }
    if (cl.replay) {
        host::StopSignals::Install();
        return Finished(RunReplay(cl, *assets.root));
    }

    // A recorded run (every window's, and --record's) plays with a seed the host picks and records.
    std::optional<std::uint64_t> seed = cl.seed;
    if (!seed && (!cl.headless || cl.record)) seed = host::RandomSeed::Pick();
    if (seed) host::RandomSeed::Set(*seed);

    const RunRequest request{cl, script ? &*script : nullptr, host::ResolveDataDir(cl.dataDir), seed,
                             *assets.root};
    // A window says on screen that progress will not be kept; a headless run has no one to tell.
    if (cl.headless) {
        if (const auto problem = host::FolderWriteProblem(request.dataDir)) {
            std::cerr << "quarro: cannot save in the data folder " << request.dataDir.string() << ": "
                      << *problem << "\n";
            return ExitBadInput;
        }
    }
    // Held until the process ends: a second game on the same folder would overwrite this one's saves.
    const host::DataDirLock lock(request.dataDir);
    if (lock.GetState() == host::DataDirLock::State::Busy) {
        std::cerr << "quarro: another quarro is already running on the data folder "
                  << request.dataDir.string() << "; close it first, or give this one another --data-dir\n";
        return 1;
    }
    // A session manager's or a terminal's request to end closes the game as its window would.
    host::StopSignals::Install();
    return Finished(cl.headless ? RunHeadless(request) : RunWindowed(request));
}

}  // namespace Quarro
