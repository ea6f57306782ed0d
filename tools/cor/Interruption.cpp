#include "Interruption.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "Console.h"

namespace {

std::atomic<bool> sInterrupted(false);

BOOL WINAPI AskToStop(DWORD)
{
    if (sInterrupted.exchange(true)) {
        // The second press: cor ends now, on a line of its own, with the
        // status of a stop. Ending the process closes the library's jobs,
        // which ends every process it started; the installation is left in
        // the state its manifest last named, which the list shows.
        std::fputs("\n", stderr);
        TerminateProcess(GetCurrentProcess(), eEXIT_INTERRUPTED);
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
