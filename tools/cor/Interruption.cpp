#include "Interruption.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<bool> sInterrupted(false);

BOOL WINAPI AskToStop(DWORD)
{
    if (sInterrupted.exchange(true)) {
        // The second press: cor ends now, on a line of its own.
        std::fprintf(stderr, "\n");
        return FALSE;
    }
    return TRUE;
}

} // namespace

InterruptibleWork::InterruptibleWork()
{
    SetConsoleCtrlHandler(AskToStop, TRUE);
}

InterruptibleWork::~InterruptibleWork()
{
    SetConsoleCtrlHandler(AskToStop, FALSE);
}

bool WasInterrupted()
{
    return sInterrupted.load();
}
