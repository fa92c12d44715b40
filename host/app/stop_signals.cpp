/*
 * Keeps the latest stop signal in one process-wide flag: the handler only stores it, and the
 * program has to ask for it.
 */
#include "host/app/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace host {
namespace {

volatile sig_atomic_t g_received = 0;

void OnStopSignal(int signal) {
    g_received = signal;
}

}  // namespace

void StopSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int StopSignals::Received() {
    return g_received;
}

void StopSignals::Reset() {
    g_received = 0;
}

}  // namespace host
