#pragma once

#include <functional>
#include <string>

// Writes line to the install log (when the front end set one): what an
// install decided that no command shows. The sink of the calling thread (see
// below) hears it too.
void LogInstallNote(const std::string& line);

// Hears every line of the install log (without its line feed) that the
// calling thread writes while it is installed, whether or not the front end
// set a log: a call of the second family hands them to its own log.
using InstallLogSink = std::function<void(const std::string& line)>;

// Installs a sink for the calling thread for the life of the object; the
// sink it replaced comes back at its end.
class ScopedInstallLogSink {
public:
    explicit ScopedInstallLogSink(InstallLogSink sink);
    ~ScopedInstallLogSink();
    ScopedInstallLogSink(const ScopedInstallLogSink&) = delete;
    ScopedInstallLogSink& operator=(const ScopedInstallLogSink&) = delete;

private:
    InstallLogSink mSink;
    const InstallLogSink* mOuter;
};
