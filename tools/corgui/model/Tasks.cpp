#include "Tasks.h"

#include <filesystem>
#include <system_error>

#include "LibraryList.h"
#include "PlayerWords.h"
#include "StatusWords.h"
#include "UrlName.h"

namespace {

const char* UserOrDefault(const std::string& user)
{
    return user.empty() ? nullptr : user.c_str();
}

TaskResult Failed(const char* function, int status, const std::string& what)
{
    TaskResult result;
    result.status = status;
    result.text = what + ": " + FailureWords(function, status);
    return result;
}

TaskResult Done(const std::string& text)
{
    TaskResult result;
    result.text = text;
    return result;
}

// A task the player stopped: no failure to show, but not a success either.
TaskResult Cancelled(const std::string& text)
{
    TaskResult result = Done(text);
    result.status = COR_CANCELLED;
    return result;
}

CorInstallationOptions InstallationOptions(const std::string& installed, const std::string& user)
{
    CorInstallationOptions options{};
    options.size = sizeof options;
    options.installed = installed.c_str();
    options.user = UserOrDefault(user);
    return options;
}

std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::u8path(utf8);
}

} // namespace

bool Stoppable(TaskKind kind, int phase)
{
    return kind == TaskKind::kInstall && phase != COR_PHASE_FINISHING;
}

bool NeedsPassword(int status)
{
    return status == COR_PASSWORD_NEEDED || status == COR_HEADERS_ENCRYPTED || status == COR_WRONG_PASSWORD;
}

TaskResult InstallArchive(const std::string& archive, const std::string& user, TaskWatch& watch,
                          const std::string& password)
{
    CorInstallOptions options{};
    options.size = sizeof options;
    options.archive = archive.c_str();
    options.user = UserOrDefault(user);
    options.password = password.empty() ? nullptr : password.c_str();
    options.progress = &TaskWatch::Callback;
    options.context = &watch;
    char* installed = nullptr;
    const int status = CorInstall(&options, &installed);
    const std::string name = installed ? installed : "";
    CorFree(installed);
    // A name handed back with the stop: it had begun to replace an earlier
    // installation, which stays listed.
    if (status == COR_CANCELLED && name.empty())
        return Cancelled("The install of " + FileNameOf(archive) + " was cancelled; what it had placed was removed "
                         "and nothing of it is listed.");
    if (status == COR_CANCELLED) {
        TaskResult result = Cancelled("The install of " + FileNameOf(archive) + " was cancelled; " + name +
                                      " stays listed: see its state, and install it again or uninstall it.");
        result.installed = name;
        return result;
    }
    TaskResult result = status == COR_OK ? Done("Installed " + name + ".")
                                         : Failed("CorInstall", status, "Could not install " + FileNameOf(archive));
    result.installed = name;
    return result;
}

TaskResult InstallFromAddress(const std::string& address, const std::string& downloadFolder, const std::string& user,
                              TaskWatch& watch, const std::string& password)
{
    const std::string name = FileNameFromWebAddress(address);
    if (name.empty()) {
        TaskResult result;
        result.status = COR_MISSING_ARGUMENT;
        result.text = "Could not download " + address +
                      ": the address must be http:// or https:// and end in the archive's file name.";
        return result;
    }
    std::error_code ignored;
    std::filesystem::create_directories(PathOf(downloadFolder), ignored);
    const std::string archive = downloadFolder + "\\" + name;
    CorDownloadOptions options{};
    options.size = sizeof options;
    options.url = address.c_str();
    options.path = archive.c_str();
    options.progress = &TaskWatch::Callback;
    options.context = &watch;
    const int status = CorDownload(&options);
    // The library keeps the part only when the server named a version that a later download can continue.
    if (status == COR_CANCELLED && std::filesystem::exists(PathOf(archive + ".part"), ignored))
        return Cancelled("The download of " + name + " was cancelled; what arrived is kept in " + downloadFolder +
                         ", and installing the same address again resumes it.");
    if (status == COR_CANCELLED)
        return Cancelled("The download of " + name + " was cancelled; nothing of it is kept, and a later one "
                         "starts again from the beginning.");
    if (status != COR_OK)
        return Failed("CorDownload", status, "Could not download " + name);
    TaskResult result = InstallArchive(archive, user, watch, password);
    if (result.Succeeded())
        std::filesystem::remove(PathOf(archive), ignored);
    return result;
}

TaskResult Uninstall(const std::string& installed, const std::string& user, TaskWatch& watch)
{
    CorInstallationOptions options = InstallationOptions(installed, user);
    options.progress = &TaskWatch::Callback;
    options.context = &watch;
    const int status = CorUninstall(&options);
    if (status == COR_CANCELLED)
        return Cancelled("The uninstall of " + installed + " was cancelled; it stays installed.");
    return status == COR_OK ? Done("Uninstalled " + installed + ".")
                            : Failed("CorUninstall", status, "Could not uninstall " + installed);
}

TaskResult Play(const std::string& installed, const std::string& map, const std::string& user)
{
    CorInstallationOptions options = InstallationOptions(installed, user);
    options.map = map.empty() ? nullptr : map.c_str();
    const int status = CorPlay(&options);
    if (status != COR_OK)
        return Failed("CorPlay", status, "Could not start " + (map.empty() ? installed : map));
    if (map.empty())
        return Done("Steam starts " + installed + ".");
    // The map list shows when each map was last played.
    const int recorded = CorSetPlayed(UserOrDefault(user), installed.c_str(), map.c_str());
    if (recorded != COR_OK)
        return Failed("CorSetPlayed", recorded, "Steam starts " + map + ", but the play is not recorded");
    return Done("Steam starts " + map + " of " + installed + ".");
}

TaskResult Verify(const std::string& installed, const std::string& user)
{
    const CorInstallationOptions options = InstallationOptions(installed, user);
    LibraryList problems;
    const int status = CorVerify(&options, problems.Out());
    if (status != COR_OK)
        return Failed("CorVerify", status, "Could not check " + installed);
    const int count = problems.Count();
    TaskResult result;
    if (count == 0) {
        result.text = "Every file of " + installed + " is as it was installed.";
    } else {
        result.status = COR_INCOMPLETE;
        result.text = std::to_string(count) + (count == 1 ? " file" : " files") + " of " + installed +
                      " not as installed (install it again to mend):";
        for (int row = 0; row < count; ++row)
            result.text += "\n" + problems.Text(row, COR_PROBLEM_KIND) + ": " + problems.Text(row, COR_PROBLEM_PATH);
    }
    return result;
}

TaskResult Rate(const std::string& installed, const std::string& map, int stars, const std::string& user)
{
    const int rating = RatingOfStars(stars);
    if (rating < 0) {
        TaskResult refused;
        refused.status = COR_MISSING_ARGUMENT;
        refused.text = "Could not rate " + map + ": a rating is 0 (not rated) to " + std::to_string(kMostStars) +
                       " stars, not " + std::to_string(stars) + ".";
        return refused;
    }
    const int status = CorSetRating(UserOrDefault(user), installed.c_str(), map.c_str(), rating);
    if (status != COR_OK)
        return Failed("CorSetRating", status, "Could not rate " + map);
    if (stars == 0)
        return Done(map + " is not rated now.");
    return Done("Rated " + map + " " + std::to_string(stars) + (stars == 1 ? " star." : " stars."));
}

std::string BackupFile(const std::string& folder, const std::string& user)
{
    return folder + "\\" + user + ".7z";
}

TaskResult Backup(const std::string& folder, const std::string& user)
{
    const int status = CorBackup(UserOrDefault(user), folder.c_str());
    if (status != COR_OK)
        return Failed("CorBackup", status, "Could not back up the records");
    if (user.empty())
        return Done("The records are backed up in " + folder + ".");
    return Done("The records of " + user + " are backed up in " + BackupFile(folder, user) + ".");
}

TaskResult Restore(const std::string& backup, const std::string& user, bool force)
{
    const int status = CorRestore(UserOrDefault(user), backup.c_str(), force ? 1 : 0);
    if (status != COR_OK)
        return Failed("CorRestore", status, "Could not restore " + FileNameOf(backup));
    return Done("Restored the records of " + FileNameOf(backup) + ".");
}
