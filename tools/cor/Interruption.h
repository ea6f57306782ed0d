#pragma once

// Ctrl-C (or Ctrl-Break, or the console closing) while an install, an
// uninstall or a download runs: the first press asks the work to stop at its next safe
// point, so that nothing half-done stays listed; a second press ends cor at
// once. Outside such work Ctrl-C ends cor as usual.
class InterruptibleWork {
public:
    InterruptibleWork();
    ~InterruptibleWork();
    InterruptibleWork(const InterruptibleWork&) = delete;
    InterruptibleWork& operator=(const InterruptibleWork&) = delete;
};

// True once Ctrl-C was pressed during interruptible work.
bool WasInterrupted();
