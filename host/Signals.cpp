/*
 * Routes SIGINT and SIGTERM through a self-pipe. The handler keeps the first signal's number and
 * writes one byte to a nonblocking pipe, which wakes a poll on Descriptor() until Drain() empties
 * it. Install() must run first; before that, Descriptor() is -1.
 */
#include "Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace refhost {

namespace {

volatile std::sig_atomic_t g_received = 0;
int g_pipe[2] = {-1, -1};

extern "C" void OnSignal(int number)
{
    if (!g_received)
        g_received = number;
    // The write may change errno, and the interrupted code may still be about to read it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void Signals::Install()
{
    if (g_pipe[0] >= 0)
        return;
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read of the prompt returns, so the session can end.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Signals::Received() { return g_received; }
const char* Signals::Description()
{
    return g_received == SIGINT ? "interrupted (SIGINT)" : g_received == SIGTERM ? "terminated (SIGTERM)" : "";
}

int Signals::Descriptor() { return g_pipe[0]; }

void Signals::Drain()
{
    char bytes[64];
    while (g_pipe[0] >= 0 && read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace refhost
