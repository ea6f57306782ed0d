// corlines: run once after a release that grew the map record, so that old
// record files keep lining up with the new reader.
#include <cstdio>
#include <string>

#include "CorStorePrefs.h"
#include "LineList.h"
#include "RecordLayoutUpgrade.h"
#include "TextFileRewrite.h"
#include "UpgradeRequest.h"
#include "corworks.h"

namespace {

// The line reader stops at a line it cannot hold whole and cuts a line at a
// NUL; a rewrite from what it read would drop every record after that point.
bool LinesHoldWholeFile(const char* path, const char* const* lines, int count)
{
    std::string text;
    if (!ReadTextFile(path, text))
        return false;
    std::string joined;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return joined == text;
}

// The file is replaced in one step, so that a crash or a full disk leaves
// either the old records or the new ones; one that cannot be replaced stays
// as it was.
void UpgradeInstallation(const char* installedName, const char* user, const UpgradeRequest& request)
{
    char** lines = nullptr;
    char* filesPath = nullptr;
    const int count = GetLinesForInstalledArchiveFromFile(installedName, &lines, nullptr, &filesPath, user);
    if (count > 0 && filesPath && LinesHoldWholeFile(filesPath, lines, count)) {
        const std::string text = UpgradedRecordText(lines, count, request.previousLineCount, request.addedText);
        RewriteTextFile(filesPath, text.data(), text.size());
    }
    FreeCorLineList(lines);
    FreeCorInstalledFile(reinterpret_cast<void**>(&filesPath));
}

void UpgradeUser(const char* user, const UpgradeRequest& request)
{
    char** installedNames = nullptr;
    const int count = GetListOfInstalledArchives(&installedNames, user);
    for (int i = 0; i < count; ++i)
        UpgradeInstallation(installedNames[i], user, request);
    FreeCorLineList(installedNames);
}

void UpgradeEveryUser(const UpgradeRequest& request)
{
    int count = 0;
    char** users = CorStorePrefs::GetListOfUsers(&count);
    if (!users)
        return;
    for (int i = 0; i < count; ++i) {
        UpgradeUser(users[i], request);
        delete[] users[i];
    }
    delete[] users;
}

} // namespace

int main(int argc, char** argv)
{
    const UpgradeRequest request = ReadUpgradeRequest(argc, argv);
    if (request.status != kRequestAccepted) {
        std::fputs(request.message.c_str(), stdout);
        std::fputs(kUsageText, stdout);
        return request.status;
    }
    UpgradeEveryUser(request);
    return 0;
}
