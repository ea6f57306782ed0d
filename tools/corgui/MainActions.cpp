// The actions of the main window: what each button does with the tasks, and
// how a long task's progress and end reach the controls.
#include "MainWindow.h"

#include <windows.h>

#include <commctrl.h>

#include "StatusWords.h"
#include "TextCodes.h"
#include "UrlName.h"
#include "WindowParts.h"

void MainWindow::Install()
{
    const std::string archive = PickFile(mWindow, L"Install a map or mod",
                                         L"Archives (*.7z, *.zip, *.rar)\0*.7z;*.zip;*.rar\0All files\0*.*\0");
    if (!archive.empty())
        Enqueue(archive);
}

void MainWindow::InstallFromField()
{
    const std::string address = TextOf(mWindow, kAddress);
    if (address.empty())
        return;
    Enqueue(address);
    SetText(mWindow, kAddress, "");
}

void MainWindow::Enqueue(const std::string& archiveOrAddress)
{
    mPendingInstalls.push_back(archiveOrAddress);
    if (mWorker->Busy())
        SetText(mWindow, kStatus, "Waiting to install " + archiveOrAddress + " next.");
    else
        StartNextInstall();
}

void MainWindow::StartNextInstall()
{
    if (mPendingInstalls.empty() || mWorker->Busy())
        return;
    const std::string next = mPendingInstalls.front();
    mPendingInstalls.pop_front();
    const std::string user = mModel.UserName();
    mRunningAddress = IsWebAddress(next) ? next : "";
    if (IsWebAddress(next)) {
        const std::string folder = DownloadFolder();
        mWorker->Start([next, folder, user](TaskWatch& watch) { return InstallFromAddress(next, folder, user, watch); });
    } else {
        mWorker->Start([next, user](TaskWatch& watch) { return InstallArchive(next, user, watch); });
    }
    SetText(mWindow, kStatus, "Installing " + next.substr(next.find_last_of("\\/") + 1) + "\u2026");
    EnableActions();
}

void MainWindow::Uninstall()
{
    const InstallationRow* chosen = mModel.Installation();
    if (!chosen || !Confirmed(mWindow, mModel.UninstallQuestion()))
        return;
    const std::string installed = chosen->name;
    const std::string user = mModel.UserName();
    mWorker->Start([installed, user](TaskWatch& watch) { return ::Uninstall(installed, user, watch); });
    SetText(mWindow, kStatus, "Uninstalling " + installed + "\u2026");
    EnableActions();
}

void MainWindow::Play()
{
    const InstallationRow* chosen = mModel.Installation();
    if (!chosen || mWorker->Busy())
        return;
    const TaskResult result = ::Play(chosen->name, ChosenMap(), mModel.UserName());
    if (!result.Succeeded())
        Tell(result.text, true);
    // A play is recorded: the map's last played date changed.
    Reloaded(result);
}

void MainWindow::Verify()
{
    const InstallationRow* chosen = mModel.Installation();
    if (!chosen)
        return;
    const TaskResult result = ::Verify(chosen->name, mModel.UserName());
    Tell(result.text, !result.Succeeded());
    ShowIdle(FirstLine(result.text), result.Succeeded() || result.status == COR_INCOMPLETE ? "" : result.text);
}

void MainWindow::Rate()
{
    const InstallationRow* chosen = mModel.Installation();
    const std::string map = ChosenMap();
    if (!chosen || map.empty())
        return;
    BOOL failed = FALSE;
    const int rating = static_cast<int>(SendMessageW(GetDlgItem(static_cast<HWND>(mWindow), kRatingSpin),
                                                     UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    const TaskResult result = ::Rate(chosen->name, map, rating, mModel.UserName());
    if (!result.Succeeded())
        Tell(result.text, true);
    Reloaded(result);
}

void MainWindow::Backup()
{
    const std::string folder = PickFolder(mWindow, L"The folder that gets the backup of the records");
    if (folder.empty())
        return;
    const TaskResult result = ::Backup(folder, mModel.UserName());
    Tell(result.text, !result.Succeeded());
    ShowIdle(result.Succeeded() ? result.text : "", result.Succeeded() ? "" : result.text);
}

void MainWindow::Restore()
{
    const std::string backup = PickFile(mWindow, L"Restore records from a backup", L"Backups (*.7z)\0*.7z\0");
    if (backup.empty())
        return;
    TaskResult result = ::Restore(backup, mModel.UserName(), false);
    if (result.status == COR_RECORDS_NEWER &&
        Confirmed(mWindow, result.text + "\n\nReplace them with the backup's records anyway?"))
        result = ::Restore(backup, mModel.UserName(), true);
    if (result.status != COR_RECORDS_NEWER || result.Succeeded())
        Tell(result.text, !result.Succeeded());
    Reloaded(result);
}

void MainWindow::ShowProgress()
{
    const CorProgress progress = mWorker->LatestProgress();
    if (mWorker->Cancelled())
        return;
    SetText(mWindow, kPhase, ProgressLine(progress));
    HWND bar = GetDlgItem(static_cast<HWND>(mWindow), kProgress);
    const int percent = ProgressPercent(progress);
    const bool marquee = percent < 0;
    const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
    if (marquee != ((style & PBS_MARQUEE) != 0)) {
        SetWindowLongPtrW(bar, GWL_STYLE, marquee ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
        SendMessageW(bar, PBM_SETMARQUEE, marquee, 0);
    }
    if (!marquee)
        SendMessageW(bar, PBM_SETPOS, percent, 0);
}

void MainWindow::TaskEnded()
{
    const TaskResult result = mWorker->Finish();
    HWND bar = GetDlgItem(static_cast<HWND>(mWindow), kProgress);
    SetWindowLongPtrW(bar, GWL_STYLE, GetWindowLongPtrW(bar, GWL_STYLE) & ~PBS_MARQUEE);
    if (mCloseWhenDone) {
        DestroyWindow(static_cast<HWND>(mWindow));
        return;
    }
    const bool failed = !result.Succeeded() && result.status != COR_CANCELLED;
    if (!result.Succeeded() && !mRunningAddress.empty() && TextOf(mWindow, kAddress).empty())
        SetText(mWindow, kAddress, mRunningAddress);
    // The report is written (by Reloaded) before the box is shown: the box waits for the player.
    Reloaded(result, result.installed);
    if (failed)
        Tell(result.text, true);
    StartNextInstall();
}

void MainWindow::Reloaded(const TaskResult& result, const std::string& choose)
{
    const std::string map = ChosenMap();
    std::string failure = mModel.Reload();
    if (!choose.empty() && failure.empty())
        failure = mModel.ChooseInstallationNamed(choose);
    FillUsers();
    FillInstallations();
    ChooseMapNamed(map);
    const bool failed = !result.Succeeded() && result.status != COR_CANCELLED;
    ShowIdle(failed ? "" : result.text, failed ? result.text : failure);
}

void MainWindow::Closing()
{
    if (!mWorker->Busy()) {
        DestroyWindow(static_cast<HWND>(mWindow));
        return;
    }
    if (Confirmed(mWindow, "A task is still running. Cancel it and close?")) {
        mCloseWhenDone = true;
        mWorker->Cancel();
    }
}
