// The actions of the main window: what each button does with the tasks, and
// how a long task's progress and end reach the controls.
#include "MainWindow.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <filesystem>
#include <system_error>

#include "FieldSource.h"
#include "PlayerWords.h"
#include "StatusWords.h"
#include "TextCodes.h"
#include "UrlName.h"
#include "WindowParts.h"

namespace {

HWND Control(void* window, int id)
{
    return GetDlgItem(static_cast<HWND>(window), id);
}

// The search starts before the first row, so row 0 is found too; -1 when no row is selected.
int ChosenRow(void* window, int id)
{
    return static_cast<int>(SendMessageW(Control(window, id), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The error_code overload keeps a path that cannot be looked up from throwing: it counts as no
// file.
bool FileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), ignored);
}

} // namespace

void MainWindow::Install()
{
    const std::string archive =
        PickFile(mWindow, L"Install a map or mod",
                 L"Archives and maps (*.7z, *.zip, *.rar, *.bsp)\0*.7z;*.zip;*.rar;*.bsp\0All files\0*.*\0");
    if (!archive.empty())
        Enqueue(archive);
}

void MainWindow::InstallFromField()
{
    // A refused text stays in the field for the player to mend.
    const FieldSource field = SourceOfField(TextOf(mWindow, kAddress));
    if (!field.refusal.empty())
        Tell(mWindow, field.refusal, true);
    // An empty source is what ends the method, not the refusal: a text that yields both is told
    // about and still queued.
    if (field.source.empty())
        return;
    Enqueue(field.source);
    // Emptied only once the source is queued. TaskEnded puts a web address back when its install
    // does not succeed and the field is still empty.
    SetText(mWindow, kAddress, "");
}

// Works during a running task too: the item is then only listed, and the StartNextInstall at the
// end of TaskEnded comes to it later.
void MainWindow::Enqueue(const std::string& archiveOrAddress)
{
    mQueue.Add(archiveOrAddress);
    FillQueue();
    StartNextInstall();
}

// Keeps installs to one at a time. It does nothing while the worker is busy or when no item waits,
// so callers may call it whenever something may have changed.
void MainWindow::StartNextInstall()
{
    if (mWorker->Busy())
        return;
    const QueueItem* next = mQueue.StartNext();
    if (!next)
        return;
    // The task runs on after this method has returned, so its lambda captures copies of these
    // strings and nothing that points into the queue or the model.
    const std::string source = next->source, password = next->password, game = next->game, user = mModel.UserName();
    mRunningAddress = IsWebAddress(source) ? source : "";
    // The address test comes first, so an address is downloaded whatever its name ends in; only
    // other sources are asked whether they are a single map, which takes no password.
    if (IsWebAddress(source)) {
        const std::string folder = DownloadFolder();
        mWorker->Start(TaskKind::kInstall, [source, folder, user, password, game](TaskWatch& watch) {
            return InstallFromAddress(source, folder, user, watch, password, game);
        });
    } else if (IsSingleMap(source)) {
        mWorker->Start(TaskKind::kInstall,
                       [source, user, game](TaskWatch& watch) { return InstallMap(source, game, user, watch); });
    } else {
        mWorker->Start(TaskKind::kInstall, [source, user, password, game](TaskWatch& watch) {
            return InstallArchive(source, user, watch, password, game);
        });
    }
    Running("Installing " + InstallQueue::NameOf(*mQueue.Running()));
    FillQueue();
}

void MainWindow::DropQueued()
{
    const int row = ChosenRow(mWindow, kQueue);
    if (mQueue.Drop(row))
        FillQueue();
}

void MainWindow::ShowQueuedResult()
{
    // The queue shows a result's first line; the whole of it (a list of files left out, say) is one Enter away.
    const int row = ChosenRow(mWindow, kQueue);
    // Row is -1 without a selection, and the list control's rows are checked against the queue
    // before one is used as an index.
    if (row < 0 || row >= static_cast<int>(mQueue.Items().size()))
        return;
    const QueueItem& item = mQueue.Items()[row];
    // Only an ended item has a result to show. A cancelled one is told plainly, not as an error.
    if (item.state == QueueItem::kEnded)
        Tell(mWindow, item.result.text, !item.result.Succeeded() && item.result.status != COR_CANCELLED);
}

void MainWindow::Uninstall()
{
    const InstallationRow* chosen = mModel.Installation();
    // The question comes last in the condition, so the player is not asked about something that a
    // running task would prevent anyway.
    if (!chosen || mWorker->Busy() || !Confirmed(mWindow, mModel.UninstallQuestion()))
        return;
    const std::string installed = chosen->name;
    const std::string user = mModel.UserName();
    // The leading :: calls the free function; without it the name would find this method. Play,
    // Verify, Rate, Backup and Restore do the same.
    mWorker->Start(TaskKind::kUninstall,
                   [installed, user](TaskWatch& watch) { return ::Uninstall(installed, user, watch); });
    Running("Uninstalling " + installed);
}

void MainWindow::Play()
{
    const InstallationRow* chosen = mModel.Installation();
    if (!chosen || mWorker->Busy())
        return;
    // Having no map chosen is allowed: map is then empty, and the phase line names the
    // installation instead.
    const std::string installed = chosen->name, map = ChosenMap(), user = mModel.UserName();
    // Starting Steam is a process start, which may take a second.
    mWorker->Start(TaskKind::kPlay, [installed, map, user](TaskWatch&) { return ::Play(installed, map, user); });
    Running("Starting " + (map.empty() ? installed : map));
}

void MainWindow::Verify()
{
    const InstallationRow* chosen = mModel.Installation();
    if (!chosen || mWorker->Busy())
        return;
    const std::string installed = chosen->name;
    const std::string user = mModel.UserName();
    // Every placed file is read whole: thousands of them take longer than the window may stand still.
    mWorker->Start(TaskKind::kVerify,
                   [installed, user](TaskWatch& watch) { return ::Verify(installed, user, watch); });
    Running("Verifying " + installed);
}

void MainWindow::OpenFolder()
{
    // Starts no task, so it does not ask whether the worker is busy.
    const InstallationRow* chosen = mModel.Installation();
    if (!chosen)
        return;
    // Maps placed among the game's own have no folder of their own: their maps folder is where they are.
    std::string folder = chosen->folder;
    if (folder.empty() && !mModel.Maps().empty()) {
        const std::string& map = mModel.Maps().front().path;
        // Cuts the file name off: "C:\game\maps\a.bsp" gives "C:\game\maps". The first map listed
        // decides which folder is shown.
        folder = map.substr(0, map.find_last_of("\\/"));
    }
    if (folder.empty()) {
        Tell(mWindow, chosen->name + " has no folder of its own to open.", false);
        return;
    }
    const std::wstring wide = WideFromUtf8(folder);
    // ShellExecuteW returns a number dressed as a handle: above 32 is success, anything else an
    // error code.
    const auto opened = reinterpret_cast<INT_PTR>(
        ShellExecuteW(static_cast<HWND>(mWindow), L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (opened <= 32)
        Tell(mWindow, "Could not open " + folder + ": Windows found no way to show the folder.", true);
}

void MainWindow::Rate()
{
    // The index in the combo box is the number of stars, so 0 is a valid rating; CB_GETCURSEL
    // gives -1 when nothing is chosen.
    const int stars = static_cast<int>(SendMessageW(Control(mWindow, kRating), CB_GETCURSEL, 0, 0));
    if (stars >= 0)
        RateChosenMap(stars);
}

// The Rate button, clicks on stars, digit keys and the context menu all end here. The rating is
// written directly and not by the worker, so it is refused while a task runs.
void MainWindow::RateChosenMap(int stars)
{
    const InstallationRow* chosen = mModel.Installation();
    const std::string map = ChosenMap();
    if (!chosen || map.empty() || mWorker->Busy())
        return;
    const TaskResult result = ::Rate(chosen->name, map, stars, mModel.UserName());
    if (!result.Succeeded())
        Tell(mWindow, result.text, true);
    // Runs after a failure too, so the lists are filled again from what the model loads and the
    // failure reaches the status.
    Reloaded(result);
}

void MainWindow::Backup()
{
    if (mWorker->Busy())
        return;
    const std::string folder = PickFolder(mWindow, L"The folder that gets the backup of the records");
    if (folder.empty())
        return;
    const std::string user = mModel.UserName();
    // The file's name is worked out before the task starts, because a running task has no way here
    // to ask about replacing an older backup.
    const std::string file = BackupFile(folder, user);
    if (FileExists(file) &&
        !Confirmed(mWindow, file + " already holds a backup of the records of " + user +
                                ".\n\nReplace it with a backup of the records as they are now?"))
        return;
    // The backup is an archive that 7-Zip makes, in a process of its own.
    mWorker->Start(TaskKind::kBackup, [folder, user](TaskWatch&) { return ::Backup(folder, user); });
    Running("Backing up the records of " + user);
}

void MainWindow::Restore()
{
    if (mWorker->Busy())
        return;
    const std::string backup = PickFile(mWindow, L"Restore records from a backup", L"Backups (*.7z)\0*.7z\0");
    if (!backup.empty())
        StartRestore(backup, false);
}

// The first try goes without force. When it ends with COR_RECORDS_NEWER, TaskEnded asks the player
// and calls this again with force, taking the path from mRestoring.
void MainWindow::StartRestore(const std::string& backup, bool force)
{
    const std::string user = mModel.UserName();
    mRestoring = backup;
    mWorker->Start(TaskKind::kRestore, [backup, user, force](TaskWatch&) { return ::Restore(backup, user, force); });
    // A path without a separator works too: find_last_of gives npos, npos + 1 wraps to 0, and the
    // whole text is the name.
    Running("Restoring the records of " + backup.substr(backup.find_last_of("\\/") + 1));
}

// Called right after a task is started. mRunningWhat stays as the start of the later phase lines,
// so "Installing x" becomes "Installing x: " and the progress.
void MainWindow::Running(const std::string& what)
{
    mRunningWhat = what;
    SetText(mWindow, kPhase, what + "\u2026");
    EnableActions();
}

void MainWindow::ShowProgress()
{
    const CorProgress progress = mWorker->LatestProgress();
    // Whether a task can be stopped may change while it runs, so Cancel is set anew at each
    // report. Disabling a button that has the focus would leave the keyboard without a target,
    // hence KeepFocus.
    EnableWindow(Control(mWindow, kCancel), mWorker->Stoppable());
    KeepFocus();
    // Leaves the "cancelling" text that Command wrote in place until the task ends.
    if (mWorker->Cancelled())
        return;
    SetText(mWindow, kPhase, mRunningWhat + ": " + ProgressLine(progress));
    HWND bar = Control(mWindow, kProgress);
    const int percent = ProgressPercent(progress);
    const bool marquee = percent < 0;
    const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
    // The style is changed only when the kind of bar changes. For reports of -1, -1 and 40 percent
    // the marquee is started once, left alone, then stopped before position 40 is set.
    if (marquee != ((style & PBS_MARQUEE) != 0)) {
        SetWindowLongPtrW(bar, GWL_STYLE, marquee ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
        SendMessageW(bar, PBM_SETMARQUEE, marquee, 0);
    }
    if (!marquee)
        SendMessageW(bar, PBM_SETPOS, percent, 0);
}

// True means the item was queued again with a password and TaskEnded should start the next
// install. False means the result needs no password or the player gave none, and the item then
// ends with that result.
bool MainWindow::AskedAgain(const TaskResult& result)
{
    const QueueItem* running = mQueue.Running();
    if (!running || !NeedsPassword(result.status))
        return false;
    const std::string name = InstallQueue::NameOf(*running);
    // Nothing runs while the question waits: the window says so, and Cancel is off.
    ShowIdle(name + " waits for its password.", "");
    mQueue.Asking("Waits for its password");
    FillQueue();
    const std::string question = result.status == COR_WRONG_PASSWORD
                                     ? "The password is wrong for " + name + ". Give it again:"
                                     : name + " is locked by a password. Give its password to install it:";
    std::string password;
    if (!AskPassword(mWindow, question, password))
        return false;
    mQueue.RunAgain(password);
    // Wipes this copy once the queue has been given the password; unlike a plain memset,
    // SecureZeroMemory is not optimised away.
    SecureZeroMemory(password.data(), password.size());
    return true;
}

bool MainWindow::AskedForGame(const TaskResult& result)
{
    const QueueItem* running = mQueue.Running();
    // An item that already has a game is not asked about again, so a second failure of this kind
    // ends it instead of looping.
    if (!running || !NeedsGame(result.status) || !running->game.empty() || result.games.empty())
        return false;
    const std::string name = InstallQueue::NameOf(*running);
    ShowIdle(name + " waits for its game.", "");
    mQueue.Asking("Waits for its game");
    FillQueue();
    std::string question =
        IsSingleMap(running->source) ? name + " is a single map. Choose the game it is a map for:"
        : result.status == COR_GAME_UNDECIDED
            ? "The name of " + name + " tells no game, and its content points at more than one game, or only at "
              "games Steam has not installed. Choose the game to install it for:"
            : "Neither the name of " + name + " nor its content tells its game. Choose the game to install it for:";
    if (!result.games.front().evidence.empty())
        question += "\n(the games its content points at come first)";
    std::vector<std::string> choices;
    for (const GameChoice& game : result.games)
        choices.push_back(game.title + " (" + game.name + ")" +
                          (game.evidence.empty() ? "" : " \u2013 " + game.evidence));
    const int chosen = AskChoice(mWindow, L"Game", question, choices);
    // The choices were added in the order of result.games, so the answer is an index into both. A
    // negative one means the player declined.
    if (chosen < 0)
        return false;
    mQueue.RunAgainForGame(result.games[chosen].name);
    return true;
}

// Takes the worker's result, then settles it in a fixed order: a wish to close, questions that
// lead to another try, the queue, the reload, the message boxes, and last the next install.
void MainWindow::TaskEnded()
{
    const TaskKind kind = mWorker->Kind();
    const TaskResult result = mWorker->Finish();
    HWND bar = Control(mWindow, kProgress);
    SetWindowLongPtrW(bar, GWL_STYLE, GetWindowLongPtrW(bar, GWL_STYLE) & ~PBS_MARQUEE);
    SendMessageW(bar, PBM_SETMARQUEE, FALSE, 0);
    // Tested before anything that asks or starts, so a closing window neither shows a question nor
    // begins the next queued install.
    if (mCloseWhenDone) {
        SaveSettings();
        DestroyWindow(static_cast<HWND>(mWindow));
        return;
    }
    // The game question is reached only when no password was given, so one result leads to one new
    // try at most.
    if (kind == TaskKind::kInstall && (AskedAgain(result) || AskedForGame(result))) {
        StartNextInstall();
        return;
    }
    if (kind == TaskKind::kInstall)
        mQueue.Finish(result);
    FillQueue();
    const bool failed = !result.Succeeded() && result.status != COR_CANCELLED;
    // The address comes back for another try, after a cancel too, but not over something the
    // player has typed in the meantime.
    if (kind == TaskKind::kInstall && !result.Succeeded() && !mRunningAddress.empty() &&
        TextOf(mWindow, kAddress).empty())
        SetText(mWindow, kAddress, mRunningAddress);
    if (kind == TaskKind::kRestore && result.status == COR_RECORDS_NEWER) {
        if (Confirmed(mWindow, result.text + "\n\nReplace them with the backup's records anyway?")) {
            // Returns without starting an install, because the forced restore now has the worker;
            // its own end moves the queue on.
            StartRestore(mRestoring, true);
            return;
        }
        Reloaded(TaskResult{});
        StartNextInstall();
        return;
    }
    // Files found changed are what a check answers, not a failure of it.
    TaskResult shown = result;
    // Only the copy for the status line is changed. The box below still goes by the real result,
    // so changed files keep their warning there.
    if (kind == TaskKind::kVerify && result.status == COR_INCOMPLETE)
        shown.status = COR_OK;
    // The report is written (by Reloaded) before the box is shown: the box waits for the player.
    Reloaded(shown, result.installed);
    // These three tasks report in a box even when they succeed; the others do so only when they
    // fail.
    const bool told = kind == TaskKind::kVerify || kind == TaskKind::kBackup || kind == TaskKind::kRestore;
    if (told || failed)
        Tell(mWindow, result.text, !result.Succeeded());
    // The library says it after the first install that needs it, so it shows once.
    if (!result.note.empty())
        Tell(mWindow, result.installed + " is installed. " + result.note + ".", false);
    StartNextInstall();
}

// The model is loaded first, then the lists are filled from it, and the map chosen before is found
// again by name, since its row may have moved. A failed load is shown only when the task itself
// did not fail.
void MainWindow::Reloaded(const TaskResult& result, const std::string& choose)
{
    // Refilling the lists disables the map's controls for a moment, which drops their focus: it comes back.
    HWND focus = GetFocus();
    const std::string map = ChosenMap();
    std::string failure = mModel.Reload();
    if (!choose.empty() && failure.empty())
        failure = mModel.ChooseInstallationNamed(choose);
    FillUsers();
    FillInstallations();
    ChooseMapNamed(map);
    if (focus && IsChild(static_cast<HWND>(mWindow), focus) && IsWindowEnabled(focus) && IsWindowVisible(focus))
        SetFocus(focus);
    const bool failed = !result.Succeeded() && result.status != COR_CANCELLED;
    ShowIdle(failed ? "" : FirstLine(result.text), failed ? result.text : failure);
}

void MainWindow::Closing()
{
    if (!mWorker->Busy()) {
        SaveSettings();
        DestroyWindow(static_cast<HWND>(mWindow));
        return;
    }
    if (!mWorker->Stoppable()) {
        Tell(mWindow, "A task is still running that cannot stop half-way. The window closes when you close it "
                      "again after the task ended.",
             false);
        return;
    }
    if (Confirmed(mWindow, "A task is still running. Cancel it and close?")) {
        // The window stays until the task has really ended: Cancel only asks for that, and
        // TaskEnded sees this flag, saves the settings and destroys the window.
        mCloseWhenDone = true;
        mWorker->Cancel();
    }
}
