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

bool RewriteInNewLayout(const char* path, const char* const* lines, int count, const UpgradeRequest& request)
{
    const std::string text = UpgradedRecordText(lines, count, request.previousLineCount, request.addedText);
    return RewriteTextFile(path, text.data(), text.size()) == 0;
}

// The file is replaced in one step, so that a crash or a full disk leaves
// either the old records or the new ones; one that cannot be read whole or
// replaced stays as it was and is named on standard error. False then.
bool UpgradeInstallation(const char* installedName, const char* user, const UpgradeRequest& request)
{
    char** lines = nullptr;
    char* filesPath = nullptr;
    const int count = GetLinesForInstalledArchiveFromFile(installedName, &lines, nullptr, &filesPath, user);
    bool upgraded = true;
    if (count > 0 && filesPath) {
        upgraded = LinesHoldWholeFile(filesPath, lines, count) && RewriteInNewLayout(filesPath, lines, count, request);
        if (!upgraded)
            std::fprintf(stderr, "Not upgraded, left as it was: %s\n", filesPath);
    }
    FreeCorLineList(lines);
    FreeCorInstalledFile(reinterpret_cast<void**>(&filesPath));
    return upgraded;
}

// The number of record files left as they were.
int UpgradeUser(const char* user, const UpgradeRequest& request)
{
    char** installedNames = nullptr;
    const int count = GetListOfInstalledArchives(&installedNames, user);
    int skipped = 0;
    for (int i = 0; i < count; ++i)
        skipped += UpgradeInstallation(installedNames[i], user, request) ? 0 : 1;
    FreeCorLineList(installedNames);
    return skipped;
}

int UpgradeEveryUser(const UpgradeRequest& request)
{
    int count = 0;
    char** users = CorStorePrefs::GetListOfUsers(&count);
    if (!users)
        return 0;
    int skipped = 0;
    for (int i = 0; i < count; ++i) {
        skipped += UpgradeUser(users[i], request);
        delete[] users[i];
    }
    delete[] users;
    return skipped;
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
    return UpgradeEveryUser(request) == 0 ? 0 : kFilesSkipped;
}
