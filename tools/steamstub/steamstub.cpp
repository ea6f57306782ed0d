// Stands in for the Steam client: appends the command line it was started
// with, exactly as Windows hands it over, to steam-commandlines.txt beside
// itself, one line per start.
#include <windows.h>

#include <string>

namespace {

std::string LogPathBesideThisProgram()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string log(path, length);
    return log.substr(0, log.find_last_of('\\') + 1) + "steam-commandlines.txt";
}

} // namespace

int main()
{
    const std::string log = LogPathBesideThisProgram();
    const std::string line = std::string(GetCommandLineA()) + "\r\n";
    // Launches are not waited for, so two stand-ins may append at once.
    for (int attempt = 0; attempt < 200; ++attempt) {
        HANDLE file = CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            const BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
            CloseHandle(file);
            return ok && written == line.size() ? 0 : 1;
        }
        Sleep(10);
    }
    return 1;
}
