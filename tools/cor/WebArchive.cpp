/*
 * Makes the folder that fetched files go to, and runs one library download with a console progress
 * bar.
 */
#include "WebArchive.h"

#include <cstdlib>

#include "Console.h"
#include "Files.h"
#include "ProgressBar.h"
#include "TextCodes.h"
#include "corworks.h"

std::string DownloadFolder()
{
    const wchar_t* appData = _wgetenv(L"LOCALAPPDATA");
    std::string folder;
    if (appData && *appData)
        folder = JoinPath(JoinPath(Utf8FromWide(appData), "corworks"), "downloads");
    // An unset or empty LOCALAPPDATA leaves folder empty, which ends here too.
    if (folder.empty() || !MakeFolders(folder)) {
        Fail("cannot make the download folder " + folder);
        return "";
    }
    return folder;
}

int DownloadWithBar(const std::string& url, const std::string& path, const ParsedCommandLine& line)
{
    // The options hold bare pointers, so this string and the bar must live until CorDownload
    // returns.
    const std::string log = line.Option("log");
    ProgressBar bar;
    CorDownloadOptions options = {};
    options.size = sizeof options;
    options.url = url.c_str();
    options.path = path.c_str();
    options.progress = ProgressBar::OnProgress;
    options.context = &bar;
    options.logFile = line.Has("log") ? log.c_str() : nullptr;
    return CorDownload(&options);
}
