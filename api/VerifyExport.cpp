// CorVerify: whether the files an installation placed are still as placed.
#include <memory>
#include <string>

#include "CallInstallation.h"
#include "CallLog.h"
#include "CallProgress.h"
#include "CorList.h"
#include "ExportCall.h"
#include "InstallLog.h"
#include "InstallRecords.h"
#include "PlacedFileCheck.h"
#include "StatusDetail.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// Adds a row of path and kind for each file, and writes the same to the install log, there with
// the path still in the code page.
void AddProblemRows(CorList& list, const std::vector<std::string>& paths, const char* kind)
{
    for (const std::string& path : paths) {
        LogInstallNote(std::string(kind) + ": " + path);
        list.AddRow();
        list.AddText(AnsiToUtf8(AnsiText(path)));
        list.AddText(Utf8Text::OfAscii(kind));
    }
}

// COR_OK says that the check ran to its end, not that the files are intact: problems are told only
// by the rows of the list, which is empty when there are none.
int Verify(const CorInstallationOptions& options, CorList** problems)
{
    CallInstallation installation;
    const int status = FindCallInstallation(options.user, options.installed, installation);
    if (status != COR_OK)
        return status;
    PlacedFileCheck check;
    const CallProgress progress(options.progress, options.context);
    if (!CheckPlacedFiles(installation.installed.Text(), installation.user.Text(), check, progress.Observer()))
        return COR_NOT_INSTALLED;
    // A stopped check hands out neither a list nor a count, as its findings would be partial.
    if (check.stopped)
        return COR_CANCELLED;
    LogInstallNote("Checked " + std::to_string(check.checked) + " placed files of " + installation.installed.Text());
    std::unique_ptr<CorList> list(new CorList);
    AddProblemRows(*list, check.missing, "missing");
    AddProblemRows(*list, check.changed, "changed");
    // checked is optional and counts the files looked at, not the problems.
    if (options.checked)
        *options.checked = static_cast<CorCount>(check.checked);
    *problems = list.release();
    // Its files may all be there, but what finishing writes is not.
    if (StandingOf(installation.installed.Text(), installation.user.Text()) == InstallationStanding::kIncomplete) {
        // The list is already handed out here, so the caller gets it together with COR_INCOMPLETE
        // and must not take that status to mean a null pointer.
        SetStatusDetail(COR_INCOMPLETE, options.installed);
        return COR_INCOMPLETE;
    }
    return COR_OK;
}

} // namespace

// *problems is null after a call that ended before the check was complete.
int CorVerify(const CorInstallationOptions* options, CorList** problems)
{
    return GuardedCall([&]() -> int {
        if (!problems)
            return COR_MISSING_ARGUMENT;
        *problems = nullptr;
        return LoggedCall(options, kFirstInstallationOptionsSize,
                          [&](const CorInstallationOptions& read) { return Verify(read, problems); });
    });
}
