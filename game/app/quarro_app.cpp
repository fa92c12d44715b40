#include "game/app/quarro_app.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "framework/events/i_event.h"
#include "framework/events/trace_line.h"
#include "game/app/runners.h"
#include "host/app/command_line.h"
#include "host/app/input_script.h"
#include "host/core/random.h"
#include "host/platform/data_dir.h"
#include "host/platform/platform_trace.h"

namespace quarro {
namespace {

// Event and platform lines share stdout's buffer, so they come out in the order they were made.
void PrintTraceLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void PrintTrace(const Tessel::IEvent& event, std::string_view payload) {
    PrintTraceLine(Tessel::TraceLine(event, payload));
}

}  // namespace

int RunApp(int argc, char** argv) {
    host::CommandLine cl;
    std::optional<host::InputScript> script;
    try {
        cl = host::CommandLine::Parse(argc, argv);
        if (cl.help) {
            std::cout << host::CommandLine::Usage();
            return 0;
        }
        if (cl.input) script = host::InputScript::Load(*cl.input);
    } catch (const std::exception& e) {
        std::cerr << "quarro: " << e.what() << "\n" << host::CommandLine::Usage();
        return Quarro::ExitBadInput;
    }

    if (cl.seed) host::RandomSeed::Set(*cl.seed);
    if (cl.trace) {
        Tessel::IEvent::SetTraceSink(&PrintTrace);
        host::SetPlatformTraceSink(&PrintTraceLine);
    }

    const Quarro::RunRequest request{cl, script ? &*script : nullptr, host::ResolveDataDir(cl.dataDir)};
    const int code = cl.headless ? Quarro::RunHeadless(request) : Quarro::RunWindowed(request);
    host::SetPlatformTraceSink(nullptr);
    Tessel::IEvent::SetTraceSink(nullptr);
    return code;
}

}  // namespace quarro
