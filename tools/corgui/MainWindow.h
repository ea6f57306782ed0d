#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "InstallQueue.h"
#include "PlayerModel.h"
#include "WindowSettings.h"
#include "Worker.h"

// The player's window: the Steam user, the user's installations, the maps
// of the chosen one, the actions, the queue of installs, and the progress
// of a long task with its Cancel button. What is listed and what each
// action calls is the model's and the tasks'; this class lays out controls,
// runs the long tasks on its worker and shows their results. Handles are
// void* here so that the header stays free of the OS.
class MainWindow {
public:
    struct Startup {
        std::vector<std::string> installs; // archives or addresses of the command line, in order
        std::wstring reportFile;           // where the window's state goes once idle ("" for nowhere)
    };

    // The window class; once, before Create.
    static bool Register(void* instance);
    // The running window of this class, for a second start to hand over to; null when none.
    static void* Running();
    // Hands archives or addresses to the running window (as WM_COPYDATA) and brings it forward.
    static bool HandOver(void* running, const std::vector<std::string>& installs);
    // Creates and shows the window; false when Windows refused.
    bool Create(void* instance, int show, Startup startup);
    void* Handle() const { return mWindow; }
    void Attach(void* window) { mWindow = window; }
    // Processes a message of the window; true when it was handled here.
    bool Handle(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result);
    // Keys the window handles before the dialog manager: Alt with a label's
    // letter, and plain letters that must not press a focused button.
    bool PreTranslate(void* message);

private:
    void CreateControls();
    void LayOut();
    void MinimumClient(int& width, int& height) const;
    // Fills the MINMAXINFO of WM_GETMINMAXINFO.
    void Limit(void* minMaxInfo) const;
    void PlaceFirst(int show);
    void UpdateFont();
    void FillUsers();
    void FillInstallations();
    void FillMaps();
    void FillQueue();
    void ShowNotes();
    void ShowSortArrows();
    void EnableActions();
    void KeepFocus();
    void ShowIdle(const std::string& status, const std::string& error);

    void Command(int id, int notification);
    void Notified(void* header);
    void ListKey(int list, unsigned key);
    // x and y: where the click was, in the list's client area.
    void ClickedStars(void* list, int x, int y);
    void ContextMenu(void* control, int x, int y);
    bool Mnemonic(wchar_t letter);
    void Install();
    void InstallFromField();
    void Enqueue(const std::string& archiveOrAddress);
    void StartNextInstall();
    void DropQueued();
    void ShowQueuedResult();
    void Play();
    void Verify();
    void Uninstall();
    void OpenFolder();
    void Rate();
    void RateChosenMap(int stars);
    void Backup();
    void Restore();
    void StartRestore(const std::string& backup, bool force);
    // Shows what the task just started does, in the row of its progress.
    void Running(const std::string& what);
    void ShowProgress();
    void TaskEnded();
    // Asks for the password of the running install's archive and queues it
    // again with it; false when the player gave none.
    bool AskedAgain(const TaskResult& result);
    // Asks for the game of the running install, offering what result names,
    // and queues it again for that game; false when the player chose none.
    bool AskedForGame(const TaskResult& result);
    // Reads the lists again, chooses the installation named (if any) and
    // shows how the task went.
    void Reloaded(const TaskResult& result, const std::string& choose = "");
    void Closing();
    void SaveSettings() const;

    int Scaled(int pixels) const;
    std::string ChosenMap() const;
    void ChooseMapNamed(const std::string& name);
    void WriteReport() const;

    void* mWindow = nullptr;
    void* mFont = nullptr;
    int mDpi = 96;
    PlayerModel mModel;
    std::unique_ptr<Worker> mWorker;
    InstallQueue mQueue;
    WindowSettings mSettings;
    // The address of the install that runs: given back to the empty field
    // when it did not end installed, so that one click resumes the download.
    std::string mRunningAddress;
    std::string mRunningWhat; // "Installing hl1-x.7z", while a task runs
    // The backup a restore reads, for the second try with force.
    std::string mRestoring;
    std::wstring mReportFile;
    std::string mStatus;
    std::string mError;
    bool mCloseWhenDone = false;
};
